#include "design/NumericText.h"

#include "design/ColorMix.h"
#include "design/NotchFont.h"
#include "design/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {

// How far, as a share of the line, a rolling character travels.
constexpr double kTravel = 0.6;

double leftFor(const QRectF& rect, double textWidth, Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return rect.right() - textWidth;
    if (alignment & Qt::AlignHCenter)
        return rect.center().x() - textWidth / 2;
    return rect.left();
}

// The character of `other` that sits in the same place as `text[i]` when both are right-aligned.
QChar counterpart(const QString& text, qsizetype i, const QString& other)
{
    // For "100" against "99", i = 0 gives j = -1, a null character that counts as changed, and i =
    // 1 compares "0" with the first "9".
    const qsizetype j = i - (text.size() - other.size());
    return j >= 0 && j < other.size() ? other[j] : QChar();
}

// Draws the characters of `text` that differ from `other` moved by `offset` at `opacity` (times the
// painter's own), and, with `withUnchanged`, the others in place. The fading goes into the pen's
// colour, not the painter's opacity: under an opacity Qt blends large glyphs on its thread pool.
void drawLine(QPainter& painter, const QString& text, const QString& other, double left, double baseline,
              const QFont& font, const QColor& color, double offset, double opacity, bool withUnchanged)
{
    const QFontMetricsF metrics(font);
    const QList<double> edges = tabularDigits::cellEdges(font, text);
    const double base = painter.opacity();
    painter.setOpacity(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool changed = counterpart(text, i, other) != text[i];
        if (!changed && !withUnchanged)
            continue;
        const double cellWidth = edges[i + 1] - edges[i];
        const double x = left + edges[i] + (cellWidth - metrics.horizontalAdvance(text[i])) / 2;
        painter.setPen(withOpacity(color, base * (changed ? opacity : 1.0)));
        painter.drawText(QPointF(x, baseline + (changed ? offset : 0)), QString(text[i]));
    }
    painter.setOpacity(base);
}

} // namespace

NumericText::NumericText()
    : progress_(1)
{
}

void NumericText::setOnFrame(std::function<void()> onFrame)
{
    progress_.setOnFrame(std::move(onFrame));
}

void NumericText::setText(const QString& text)
{
    text_ = text;
    previous_ = text;
    progress_.jumpTo(1);
}

void NumericText::rollTo(const QString& text, const Animation& animation, Direction direction)
{
    if (text == text_)
        return;
    direction_ = direction;
    // Taken before `text_` is overwritten. A roll interrupted midway starts again from 0, with its
    // former target as the old text.
    previous_ = text_;
    text_ = text;
    progress_.jumpTo(0);
    progress_.animateTo(1, animation);
}

double NumericText::width(const QFont& font) const
{
    return tabularDigits::width(font, text_);
}

void NumericText::paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
                        const QColor& color) const
{
    const QFontMetricsF metrics(font);
    const double baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    const double t = std::clamp(progress_.value(), 0.0, 1.0);
    const double newLeft = leftFor(rect, tabularDigits::width(font, text_), alignment);
    painter.save();
    painter.setFont(font);
    if (t >= 1 || previous_ == text_) {
        drawLine(painter, text_, text_, newLeft, baseline, font, color, 0, 1, true);
    } else {
        const double up = direction_ == Direction::countingUp ? 1 : -1;
        const double travel = up * lineHeight(font) * kTravel;
        const double oldLeft = leftFor(rect, tabularDigits::width(font, previous_), alignment);
        drawLine(painter, previous_, text_, oldLeft, baseline, font, color, -travel * t, 1 - t, false);
        drawLine(painter, text_, previous_, newLeft, baseline, font, color, travel * (1 - t), t, true);
    }
    painter.restore();
}

} // namespace quorvel
