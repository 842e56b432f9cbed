#pragma once

#include "design/AnimatedValue.h"
#include "services/TrayItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QMimeData;
class QScrollArea;

namespace quorvel {

class ModuleHeader;
class TrayChip;
class TrayClearButton;
class TrayDragAllPill;
class TrayModel;

// The file shelf pane: a drop zone for files, one chip per parked file in a grid of as many columns
// of at least 44 points as fit, and the header actions "Drag all" and "Empty the shelf". The whole
// pane, header included, takes drops of files.
class TrayView : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumColumnWidth = 44;
    static constexpr double gridSpacing = 8;
    static constexpr double gridPadding = 6;
    static constexpr double minimumZoneHeight = 62;
    static constexpr double zoneRadius = 12;
    static constexpr double targetedScale = 1.03;

    TrayView(TrayModel& tray, bool showsHeader, QWidget* parent = nullptr);

    // Header actions for a shelf of `count` files.
    static bool showsDragAll(qsizetype count) { return count >= 2; }
    static bool showsClear(qsizetype count) { return count >= 1; }
    // How many grid columns fit `width` (the zone's inside, without its padding).
    static int columnCount(double width);
    static double borderOpacity(bool targeted) { return targeted ? 0.55 : 0.14; }
    static double fillOpacity(bool targeted) { return targeted ? 0.10 : 0; }

    // Takes a drop: the files go to the shelf and the drop is confirmed with a tap; anything without
    // files is refused, silently.
    bool takeDrop(const QMimeData& drop);

    bool isTargeted() const { return isTargeted_; }
    double zoneScale() const;
    QRectF zoneRect() const;
    QList<TrayChip*> chips() const { return chips_; }
    ModuleHeader* header() const { return header_; }
    TrayDragAllPill* dragAllPill() const { return dragAll_; }
    TrayClearButton* clearButton() const { return clear_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void itemsChanged();
    void layoutChips();
    void setTargeted(bool targeted);

    QPointer<TrayModel> tray_;
    ModuleHeader* header_ = nullptr;
    TrayDragAllPill* dragAll_ = nullptr;
    TrayClearButton* clear_ = nullptr;
    QScrollArea* zone_;
    QWidget* grid_;
    QList<TrayChip*> chips_;
    bool isTargeted_ = false;
    AnimatedValue targeted_;
};

} // namespace quorvel
