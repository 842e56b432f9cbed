#pragma once

#include "design/AnimatedValue.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace quorvel {

// A number drawn in tabular digits that rolls when it changes: the characters that differ from the
// previous text (compared from the right, where numbers change) slide out while the new ones slide
// in, fading as they go, each within its own cell. Counting up, the old ones leave upwards and the new
// rise from below; counting down, the other way round. Unchanged characters stay put.
class NumericText {
public:
    enum class Direction { countingUp, countingDown };

    NumericText();

    // Called on every animation frame.
    void setOnFrame(std::function<void()> onFrame);

    // Shows `text` at once, without a roll (the first value, or a change that should not animate).
    void setText(const QString& text);
    // Rolls from the current text to `text` with `animation`; the same text changes nothing.
    void rollTo(const QString& text, const Animation& animation, Direction direction = Direction::countingUp);

    const QString& text() const { return text_; }
    // The text being rolled away from (the current text once a roll is over).
    const QString& previousText() const { return previous_; }
    Direction direction() const { return direction_; }
    bool isRolling() const { return progress_.isAnimating(); }
    // How far the roll has come, 0 ... 1 (1 at rest).
    double rollProgress() const { return progress_.value(); }

    // The width `font` needs for the current text.
    double width(const QFont& font) const;
    // Draws the text vertically centred in `rect`, against its left or right edge or centred.
    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
               const QColor& color) const;

private:
    QString text_;
    QString previous_;
    Direction direction_ = Direction::countingUp;
    AnimatedValue progress_;
};

} // namespace quorvel
