/*
 * Draws the tray icon and puts it into the tray once there is one. show tries at once and
 * otherwise waits for availabilityChanged; showIfTrayAvailable creates the Qt icon, so icon_ being
 * set means it has been shown.
 */
#include "app/TrayIcon.h"

#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "platform/Platform.h"
#include "platform/SystemTrayPresence.h"

#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace quorvel {

namespace {

constexpr int iconSize = 22;

// Two-tone, so it reads on light and dark trays alike: the glyph in white inside a dark outline.
QPixmap trayPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the outline: at side 22 the box spans 1.5 to 20.5, and copies shifted by one
    // pixel stay within 0.5 to 21.5.
    const QRectF box(1.5, 1.5, side - 3, side - 3);
    const QColor outline(0x10, 0x10, 0x14, 220);
    for (const QPointF& offset : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1), QPointF(-1, -1),
                                  QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
        drawSymbol(painter, box.translated(offset), "rectangle.topthird.inset.filled"_sym, outline);
    drawSymbol(painter, box, "rectangle.topthird.inset.filled"_sym, Qt::white);
    return pixmap;
}

QIcon trayImage()
{
    QIcon icon;
    // Supplies 22 and 44 pixels, so a high-density tray need not enlarge the small one.
    for (int side : {iconSize, iconSize * 2})
        icon.addPixmap(trayPixmap(side));
    return icon;
}

} // namespace

TrayIcon::TrayIcon(QObject* parent, platform::SystemTrayPresence* presence)
    : QObject(parent),
      presence_(presence                                                       ? presence
                : platform::isInstalled<platform::SystemTrayPresence>() ? &platform::get<platform::SystemTrayPresence>()
                                                                        : nullptr)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::show()
{
    // Repeated calls neither create a second icon nor connect twice.
    if (icon_ || waiting_ || !presence_)
        return;
    if (showIfTrayAvailable())
        return;
    // The connection ends after the first success; otherwise a later change would replace the icon
    // already shown.
    waiting_ = connect(presence_, &platform::SystemTrayPresence::availabilityChanged, this, [this] {
        if (showIfTrayAvailable())
            disconnect(waiting_);
    });
}

bool TrayIcon::isShown() const
{
    return icon_ != nullptr;
}

QRect TrayIcon::geometry() const
{
    return icon_ ? icon_->geometry() : QRect();
}

bool TrayIcon::showIfTrayAvailable()
{
    if (!presence_->isAvailable())
        return false;
    icon_ = std::make_unique<QSystemTrayIcon>(trayImage());
    icon_->setToolTip(QStringLiteral("Quorvel"));
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this] { Q_EMIT activated(); });
    icon_->show();
    Q_EMIT appeared();
    return true;
}

} // namespace quorvel
