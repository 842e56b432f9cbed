/*
 * Draws equal segments with a highlight that slides to the chosen one, and takes choices from the
 * mouse and the keyboard. current_ is the choice itself and changes at once, while selection_ is
 * the highlight's position, counted in segments, and may lag behind. User input goes through
 * choose(), which animates and emits; setCurrentIndex() makes the highlight jump. Painting and hit
 * testing both use segmentRect(), so a click lands on the segment that is drawn there.
 */
#include "settings/SegmentedPicker.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "settings/SettingsStyle.h"

#include <QFocusEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kHeight = 24;
constexpr double kInset = 2;
constexpr double kRadius = 6;
constexpr double kTextSize = 12;
} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , labels_(labels)
{
    setFocusPolicy(Qt::TabFocus);
    setFont(settingsStyle::font(kTextSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selection_.setOnFrame([this] { update(); });
    updateAccessibleDescription();
}

void SegmentedPicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= labels_.size() || index == current_)
        return;
    current_ = index;
    selection_.jumpTo(index);
    updateAccessibleDescription();
    update();
}

// Callers pass unchecked values and rely on the range test: segmentAt() gives -1 for a miss, and
// an arrow key at either end asks for an index just outside. The selection therefore stops at the
// ends and doesn't wrap.
void SegmentedPicker::choose(int index)
{
    if (index < 0 || index >= labels_.size() || index == current_)
        return;
    // Set before the signal goes out, so a slot sees the new index. If the slot writes the same
    // index back through setCurrentIndex(), that returns early and the animation keeps running.
    current_ = index;
    const bool reduce = AccessibilityPreferences::shared().reduceMotion();
    selection_.animateTo(index, reduce ? Motion::reduced() : Animation::spring(scaled(0.3), 1.0));
    updateAccessibleDescription();
    update();
    Q_EMIT activated(index);
}

void SegmentedPicker::updateAccessibleDescription()
{
    // With no labels current_ is still 0, and at() must not be reached.
    if (current_ < labels_.size())
        setAccessibleDescription(labels_.at(current_));
}

QSize SegmentedPicker::sizeHint() const
{
    int widest = 0;
    for (const QString& label : labels_)
        widest = std::max(widest, fontMetrics().horizontalAdvance(label));
    // Segments are equally wide, so the widest label sets the width of all: three labels, the
    // widest 50, give 3 × (50 + 24) = 222.
    return {static_cast<int>(labels_.size()) * (widest + 24), kHeight};
}

QSize SegmentedPicker::minimumSizeHint() const
{
    return sizeHint();
}

// The position may be fractional, which places the highlight between segments while it moves. At a
// width of 304 three segments are 100 wide each, so position 1.5 starts at 2 + 150 = 152.
QRectF SegmentedPicker::segmentRect(double position) const
{
    // At least 1, so that an empty picker doesn't divide by zero.
    const double count = std::max<qsizetype>(labels_.size(), 1);
    const double width = (this->width() - 2 * kInset) / count;
    return {kInset + position * width, kInset, width, height() - 2 * kInset};
}

int SegmentedPicker::segmentAt(double x) const
{
    // The left edge belongs to a segment and the right edge doesn't, so a shared edge goes to the
    // right-hand one. The insets at both ends hit nothing.
    for (int i = 0; i < labels_.size(); ++i)
        if (segmentRect(i).left() <= x && x < segmentRect(i).right())
            return i;
    return -1;
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        choose(segmentAt(event->position().x()));
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        choose(current_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        choose(current_ + 1);
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(static_cast<int>(labels_.size()) - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SegmentedPicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF track(0, 0, width(), height());
    painter.fillPath(continuousCorners::roundedRect(track, kRadius + kInset), withOpacity(primary(palette()), 0.08));
    // The highlight follows the animated value, but the label colours below follow current_, so
    // the text changes at once while the highlight is still moving. It is painted before the
    // labels to stay beneath them.
    const QRectF selected = segmentRect(selection_.value());
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    painter.setBrush(palette().color(QPalette::Button));
    painter.drawPath(continuousCorners::roundedRect(selected, kRadius));
    painter.setFont(font());
    for (int i = 0; i < labels_.size(); ++i) {
        painter.setPen(i == current_ ? primary(palette()) : secondary(palette()));
        painter.drawText(segmentRect(i), Qt::AlignCenter, labels_.at(i));
    }
    if (focusRing_.shows(*this))
        drawFocusRing(painter, track, kRadius + kInset, palette());
}

void SegmentedPicker::focusInEvent(QFocusEvent* event)
{
    focusRing_.focusIn(event->reason());
    QWidget::focusInEvent(event);
}

} // namespace quorvel
