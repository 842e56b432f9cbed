#include "app/TrayIcon.h"

#include "design/SymbolName.h"
#include "design/SymbolPainter.h"

#include <QSystemTrayIcon>

namespace quorvel {

namespace {

constexpr int iconSize = 22;

QIcon trayImage()
{
    // Drawn white, and marked as a mask so that trays which tint symbolic icons follow their theme.
    QIcon icon = symbolIcon("rectangle.topthird.inset.filled"_sym, Qt::white, iconSize);
    icon.setIsMask(true);
    return icon;
}

} // namespace

TrayIcon::TrayIcon(QObject* parent, Availability trayAvailable)
    : QObject(parent),
      trayAvailable_(trayAvailable ? std::move(trayAvailable) : &QSystemTrayIcon::isSystemTrayAvailable)
{
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::show()
{
    if (icon_ || trayCheck_)
        return;
    if (showIfTrayAvailable())
        return;
    trayCheck_ = RepeatingTimer::every(trayCheckInterval, this, [this] {
        if (showIfTrayAvailable())
            trayCheck_.stop();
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
    if (!trayAvailable_())
        return false;
    icon_ = std::make_unique<QSystemTrayIcon>(trayImage());
    icon_->setToolTip(QStringLiteral("Quorvel"));
    connect(icon_.get(), &QSystemTrayIcon::activated, this, [this] { Q_EMIT activated(); });
    icon_->show();
    Q_EMIT appeared();
    return true;
}

} // namespace quorvel
