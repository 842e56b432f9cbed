#pragma once

#include "design/NotchEntrance.h"
#include "modules/MediaView.h"
#include "modules/UtilityColumn.h"
#include "notch/PanelModels.h"
#include "notch/surface/CalendarWeekStrip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <limits>

namespace quorvel {

class HeaderRow;

// The expanded panel's content in the columns layout: the header row on top and, below it, the
// enabled modules side by side (media, the week strip, the utility tools), with thin gradient lines
// between them. The columns follow the module preferences while the panel is open.
class ExpandedContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr double columnSpacing = 16;
    static constexpr double utilityCap = 160;
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    enum class Column { media, divider, calendar, utilities };
    struct Slot {
        Column column;
        double maxWidth;
        int entranceIndex;
        bool operator==(const Slot&) const = default;
    };

    ExpandedContent(const PanelModels& models, QWidget* parent = nullptr);
    ~ExpandedContent() override;

    // The module row's children, in order, for the module switches.
    static QList<Slot> columnSlots(bool showMedia, bool showCalendar, bool hasUtilities);
    // The width of each slot in a row `width` wide: dividers 1, and the columns sharing the rest
    // equally, a capped column giving what it cannot take to the others.
    static QList<double> widths(const QList<Slot>& slots, double width);

    HeaderRow* header() const { return header_; }
    MediaView* media() const { return media_; }
    CalendarWeekStrip* calendar() const { return calendar_; }
    UtilityColumn* utilities() const { return utilities_; }
    // The module row's frame and the dividers' frames, in this widget.
    QRectF moduleRow() const;
    QList<QRectF> dividerFrames() const { return dividers_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followPreferences();
    void placeModules();
    void layoutRow();
    const NotchEntrance& entranceOfDivider(int index) const;
    void repaintDividers(int entranceIndex);

    PanelModels models_;
    HeaderRow* header_;
    QPointer<MediaView> media_;
    QPointer<CalendarWeekStrip> calendar_;
    QPointer<UtilityColumn> utilities_;
    QList<QRectF> dividers_;
    QList<int> dividerIndexes_;
    // The dividers are painted here, so their entrances are too: one per entrance index they can have.
    NotchEntrance firstDividerEntrance_;
    NotchEntrance secondDividerEntrance_;
};

} // namespace quorvel
