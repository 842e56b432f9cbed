#pragma once

#include "design/AnimatedValue.h"
#include "services/TrayItem.h"

#include <QList>
#include <QSet>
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
// pane, header included, takes drops of files. Chips are built only for the rows in sight (and a
// margin), so a shelf of hundreds of files opens as fast as a short one; scrolling builds the rest.
class TrayView : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumColumnWidth = 44;
    static constexpr double gridSpacing = 8;
    static constexpr double gridPadding = 6;
    static constexpr double minimumZoneHeight = 62;
    static constexpr double zoneRadius = 12;
    static constexpr double targetedScale = 1.03;
    // How far beyond the visible rows chips are built ahead, as a share of the zone's height.
    static constexpr double buildMargin = 1.0;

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
    // The chips built so far for the files on the shelf, in shelf order (leaving ones not included).
    QList<TrayChip*> chips() const;
    // The chip of the file at `index` in shelf order, if built yet.
    TrayChip* chipAt(qsizetype index) const { return chips_.value(index); }
    qsizetype fileCount() const { return items_.size(); }
    // Where the chip of the file at `index` sits in the grid.
    QPointF cellPosition(qsizetype index) const;
    // Scrolls the grid so that the file at `index` is in sight.
    void scrollTo(qsizetype index);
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
    // Puts every built chip in its cell, gliding there with `animated`, and builds the ones in sight.
    void layoutChips(bool animated);
    // Builds the chips of the rows in sight (and the margin) that have none yet; the files in
    // `arriving` come in with their transition.
    void buildChipsInSight(const QSet<QUuid>& arriving, bool animated);
    TrayChip* makeChip(const TrayItem& item);
    int columns() const;
    void setTargeted(bool targeted);

    QPointer<TrayModel> tray_;
    ModuleHeader* header_ = nullptr;
    TrayDragAllPill* dragAll_ = nullptr;
    TrayClearButton* clear_ = nullptr;
    QScrollArea* zone_;
    QWidget* grid_;
    QList<TrayItem> items_;
    QList<TrayChip*> chips_; // one slot per file of items_, empty until built
    bool isTargeted_ = false;
    AnimatedValue targeted_;
};

} // namespace quorvel
