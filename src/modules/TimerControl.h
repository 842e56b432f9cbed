#pragma once

#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

#include <functional>

namespace quorvel {

// A round control of the running countdown (pause or resume, add a minute); the prominent one is
// larger and always shows its circle.
class TimerControl : public PressableButton {
    Q_OBJECT
public:
    TimerControl(const QString& symbol, bool prominent, std::function<void()> action, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    // Swaps the glyph (play for pause), cross-fading the two.
    void setSymbol(const QString& symbol);
    bool isProminent() const { return prominent_; }
    bool isHovering() const { return hovering_; }

    static double circleOpacity(bool prominent, bool hovering);
    static double frameSide(bool prominent) { return prominent ? 30 : 26; }
    static double symbolSize(bool prominent) { return prominent ? 13 : 11; }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString symbol_;
    QString previousSymbol_;
    bool prominent_;
    bool hovering_ = false;
    AnimatedValue hover_;
    AnimatedValue swap_;
};

} // namespace quorvel
