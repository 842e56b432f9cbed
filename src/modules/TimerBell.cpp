#include "modules/TimerBell.h"

#include "design/SymbolName.h"

#include <QPainter>

namespace quorvel {

namespace {
const QColor kOrange(0xFF, 0x95, 0x00);
// Room for the bounce's overshoot past the glyph's size.
constexpr double kBoxScale = 1.2;
} // namespace

TimerBell::TimerBell(double size, QWidget* parent)
    : QWidget(parent)
    , size_(size)
    , glyph_("bell.fill"_sym)
{
    glyph_.setOnFrame([this] { update(); });
    setFixedSize(sizeHint());
}

QSize TimerBell::sizeHint() const
{
    const int side = qCeil(size_ * kBoxScale);
    return {side, side};
}

void TimerBell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once per finished face: the face is built anew each time the countdown runs out.
    if (rung_)
        return;
    rung_ = true;
    glyph_.bounce(bounces);
}

void TimerBell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(width() / 2.0 - size_ / 2, height() / 2.0 - size_ / 2, size_, size_);
    glyph_.paint(painter, box, kOrange);
}

} // namespace quorvel
