#pragma once

#include "design/AnimatedValue.h"
#include "design/PressableButton.h"
#include "modules/UtilityColumn.h"

#include <QColor>

namespace quorvel {

// One tab of the utility column: the tool's symbol, and its title in small capitals while it is the
// tool shown, in the accent colour.
class UtilityTab : public PressableButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 11;
    static constexpr double spacing = 4;

    UtilityTab(UtilityColumn::Tool tool, bool isActive, const QColor& accent, QWidget* parent = nullptr);

    UtilityColumn::Tool tool() const { return tool_; }
    bool isActive() const { return isActive_; }
    void setActive(bool active);
    bool isHovering() const { return hovering_; }
    // The colour of the symbol and title.
    static QColor labelColor(bool isActive, bool hovering, const QColor& accent);

    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    UtilityColumn::Tool tool_;
    bool isActive_;
    QColor accent_;
    bool hovering_ = false;
    AnimatedValue hover_;
    AnimatedValue title_; // 1 while the title shows
};

} // namespace quorvel
