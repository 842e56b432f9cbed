/*
 * Paints the well and runs its colour dialog. A click opens the dialog, and a confirmed colour
 * goes through choose(), which updates the well before it emits, so listeners already see the new
 * colour in color().
 */
#include "settings/ColorWell.h"

#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QColorDialog>
#include <QConicalGradient>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kSize = 22;
} // namespace

ColorWell::ColorWell(QWidget* parent)
    : PressableButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kSize, kSize);
    connect(this, &QAbstractButton::clicked, this, [this] { openDialog(); });
}

ColorWell::~ColorWell()
{
    // The dialog has no parent to delete it. The QPointer is null if it was never opened, and
    // deleting null does nothing.
    delete dialog_;
}

void ColorWell::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void ColorWell::choose(const QColor& color)
{
    setColor(color);
    Q_EMIT colorChosen(color);
}

QSize ColorWell::sizeHint() const
{
    return {kSize, kSize};
}

void ColorWell::openDialog()
{
    if (!dialog_) {
        dialog_ = new QColorDialog(color_);
        dialog_->setWindowTitle(accessibleName());
        dialog_->setOption(QColorDialog::ShowAlphaChannel, false);
        connect(dialog_, &QColorDialog::colorSelected, this, [this](const QColor& chosen) { choose(chosen); });
    }
    // The dialog is kept between uses, so it must be given the current colour each time or it
    // would reopen on an old one.
    dialog_->setCurrentColor(color_);
    dialog_->open();
}

void ColorWell::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const QRectF well = bounds.adjusted(1, 1, -1, -1);
    // A rainbow rim tells the well from the swatches beside it.
    QConicalGradient rim(well.center(), 90);
    // Seven stops cover six hues: the last has i % 6 = 0, the same hue as the first, so the rim
    // closes without a seam.
    for (int i = 0; i <= 6; ++i)
        rim.setColorAt(i / 6.0, QColor::fromHsvF(i % 6 / 6.0, 0.8, 1.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawEllipse(well);
    painter.setBrush(color_);
    painter.drawEllipse(well.adjusted(3, 3, -3, -3));
    if (focusRing_.shows(*this))
        settingsStyle::drawFocusRing(painter, bounds, bounds.height() / 2, palette());
}

void ColorWell::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    PressableButton::focusInEvent(event);
}

} // namespace quorvel
