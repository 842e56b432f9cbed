#pragma once

#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

#include <QColor>
#include <QString>

namespace quorvel {

// One pill of the one-at-a-time layout's switcher: a module's symbol on a small capsule, lit in the
// accent while its module is shown.
class SwitcherPill : public PressableButton {
    Q_OBJECT
public:
    static constexpr double width = 34;
    static constexpr double height = 22;
    static constexpr double symbolSize = 12;

    SwitcherPill(const QString& symbol, const QString& helpText, bool isActive, const QColor& accent,
                 QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    bool isActive() const { return isActive_; }
    void setActive(bool active);
    bool isHovering() const { return hovering_; }

    static QColor symbolColor(bool isActive, bool hovering, const QColor& accent);
    static double capsuleOpacity(bool isActive, bool hovering);

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString symbol_;
    bool isActive_;
    QColor accent_;
    bool hovering_ = false;
    AnimatedValue hover_;
};

} // namespace quorvel
