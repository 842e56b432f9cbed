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
// previous text (compared from the right, where numbers change) slide up and out while the new ones
// rise in from below, fading as they go, as a counter counting up does. Unchanged characters stay put.
class NumericText {
public:
    NumericText();

    // Called on every animation frame.
    void setOnFrame(std::function<void()> onFrame);

    // Shows `text` at once, without a roll (the first value, or a change that should not animate).
    void setText(const QString& text);
    // Rolls from the current text to `text` with `animation`; the same text changes nothing.
    void rollTo(const QString& text, const Animation& animation);

    const QString& text() const { return text_; }
    bool isRolling() const { return progress_.isAnimating(); }

    // The width `font` needs for the current text.
    double width(const QFont& font) const;
    // Draws the text vertically centred in `rect`, against its left or right edge or centred.
    void paint(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
               const QColor& color) const;

private:
    QString text_;
    QString previous_;
    AnimatedValue progress_;
};

} // namespace quorvel
