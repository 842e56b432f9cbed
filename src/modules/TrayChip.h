#pragma once

#include "design/AnimatedValue.h"
#include "design/ItemTransition.h"
#include "services/TrayItem.h"

#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class PressableButton;

// One parked file: its thumbnail (a faint placeholder until it arrives), lifted with a shadow and a
// remove button under the pointer, and dragged out as that one file. The file's name is the tooltip.
// It comes and goes with a fade and a scale from 0.6, and glides to its new cell when the grid changes.
class TrayChip : public QWidget {
    Q_OBJECT
public:
    static constexpr double side = 44;
    static constexpr double cornerRadius = 7;
    static constexpr double hoverScale = 1.06;
    static constexpr double removeOverhang = 4;
    static constexpr double removeSide = 14;
    static constexpr double enteringScale = 0.6;

    TrayChip(const TrayItem& item, std::function<void()> onRemove, QWidget* parent = nullptr);

    const TrayItem& item() const { return item_; }
    // The same file with news (its thumbnail arrived).
    void setItem(const TrayItem& item);
    bool isHovering() const { return hovering_; }
    PressableButton* removeButton() const { return remove_; }
    ItemTransition& transition() { return transition_; }
    const ItemTransition& transition() const { return transition_; }
    // The shelf let go of the file: the chip fades and shrinks away, taking no more clicks, and is
    // deleted once it is gone.
    void leave(const Animation& animation);
    static ContentTransition comingAndGoing();
    // The thumbnail's square within the chip (the remove button overhangs its top-right corner).
    static QRectF thumbnailRect();
    static QSize chipSize();
    static QString helpText(const TrayItem& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setHovering(bool hovering);
    const QPixmap& thumbnail(double devicePixelRatio);

    TrayItem item_;
    bool hovering_ = false;
    AnimatedValue hover_;
    ItemTransition transition_;
    PressableButton* remove_;
    QPixmap thumbnail_;
    std::optional<QPoint> pressedAt_;
};

} // namespace quorvel
