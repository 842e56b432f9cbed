/*
 * Builds the open panel's columns and keeps them in step with the module preferences. A preference
 * change creates or deletes the affected modules and then lays out the row again; resizing and a
 * new header size hint run the same layout. That layout derives the slots from the modules that
 * exist, shares out the width, and records the divider frames that painting uses later. Modules
 * are child widgets with entrance effects of their own, while the dividers are painted directly
 * and animated by two entrances held here.
 */
#include "notch/surface/ExpandedContent.h"

#include "design/AccessibilityPreferences.h"
#include "design/NotchColors.h"
#include "design/NotchEntranceEffect.h"
#include "modules/MediaView.h"
#include "notch/surface/CalendarWeekStrip.h"
#include "notch/surface/HeaderRow.h"
#include "preferences/AppSettings.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr double kDividerWidth = 1;
constexpr double kDividerOpacity = 0.14;

bool reduceMotion()
{
    // Asked again at each use, so a module created later follows the preference as it is then.
    return AccessibilityPreferences::shared().reduceMotion();
}
} // namespace

ExpandedContent::ExpandedContent(const PanelModels& models, QWidget* parent)
    : QWidget(parent)
    , models_(models)
    , header_(new HeaderRow(models_, this))
    , firstDividerEntrance_(reduceMotion())
    , secondDividerEntrance_(reduceMotion())
{
    NotchEntranceEffect::install(header_, 0, reduceMotion());
    firstDividerEntrance_.setOnFrame([this] { repaintDividers(1); });
    secondDividerEntrance_.setOnFrame([this] { repaintDividers(2); });
    // The header's height decides where the module row starts, so a new size hint moves the
    // columns too.
    connect(header_, &HeaderRow::sizeHintChanged, this, &ExpandedContent::layoutRow);
    // Comes last because it ends in a layout, which needs the header in place.
    followPreferences();
}

ExpandedContent::~ExpandedContent() = default;

QList<ExpandedContent::Slot> ExpandedContent::columnSlots(bool showMedia, bool showCalendar, bool hasUtilities)
{
    QList<Slot> result;
    if (showMedia)
        result.append({Column::media, unbounded, 1});
    // A divider belongs to the gap after its left column, so media with utilities alone gets one,
    // with entrance index 1. With all three modules the dividers carry 1 and 2.
    if (showMedia && (showCalendar || hasUtilities))
        result.append({Column::divider, kDividerWidth, 1});
    if (showCalendar)
        result.append({Column::calendar, unbounded, 2});
    if (showCalendar && hasUtilities)
        result.append({Column::divider, kDividerWidth, 2});
    // The cap holds only beside another column; alone, the utilities fill the row.
    if (hasUtilities)
        result.append({Column::utilities, showMedia || showCalendar ? utilityCap : unbounded, 3});
    return result;
}

QList<double> ExpandedContent::widths(const QList<Slot>& slots, double width)
{
    QList<double> result(slots.size(), 0);
    // Gaps lie between all slots, dividers included: five slots in a width of 700 lose 4 × 16 =
    // 64, then 2 for the dividers, leaving 634.
    double remaining = width - columnSpacing * std::max<qsizetype>(0, slots.size() - 1);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < slots.size(); ++i) {
        if (slots[i].column == Column::divider) {
            result[i] = kDividerWidth;
            remaining -= kDividerWidth;
        } else {
            open.append(i);
        }
    }
    // A row too narrow for its gaps and dividers gives columns of width 0, not negative ones.
    remaining = std::max(0.0, remaining);
    // Water-filling: a column whose cap lies under the equal share takes its cap; the others share
    // what is left, until every cap is met.
    while (!open.isEmpty()) {
        const double share = remaining / static_cast<double>(open.size());
        // Each pass settles one capped column or ends the loop. With 634 for three columns the
        // share is 211.3, so the utilities take 160; the next share is 474 / 2 = 237, which media
        // and calendar both accept.
        const auto capped = std::find_if(open.begin(), open.end(), [&](qsizetype i) { return slots[i].maxWidth < share; });
        if (capped == open.end()) {
            for (qsizetype i : open)
                result[i] = share;
            break;
        }
        result[*capped] = slots[*capped].maxWidth;
        remaining -= slots[*capped].maxWidth;
        open.erase(capped);
    }
    return result;
}

void ExpandedContent::followPreferences()
{
    AppSettings& settings = AppSettings::shared();
    connect(&settings, &AppSettings::showMediaChanged, this, &ExpandedContent::placeModules);
    connect(&settings, &AppSettings::showCalendarChanged, this, &ExpandedContent::placeModules);
    connect(&settings, &AppSettings::showShelfChanged, this, &ExpandedContent::placeModules);
    connect(&settings, &AppSettings::showClipboardChanged, this, &ExpandedContent::placeModules);
    connect(&settings, &AppSettings::showTimerChanged, this, &ExpandedContent::placeModules);
    // The signals report later changes only, so the first set of modules is placed here.
    placeModules();
}

void ExpandedContent::placeModules()
{
    const AppSettings& settings = AppSettings::shared();
    if (settings.showMedia() && !media_) {
        media_ = new MediaView(models_.media, this);
        NotchEntranceEffect::install(media_, 1, reduceMotion());
        // The view's frame reaches left of its column, so it goes beneath its siblings instead of
        // covering them.
        media_->lower();
        // Qt keeps a child hidden when it is added to a parent that is already visible, so a
        // module switched on while the panel is open needs this call.
        media_->show();
    } else if (!settings.showMedia() && media_) {
        // The QPointer turns null with the deletion, which lets the layout below leave the column
        // out and a later switch build a new view.
        delete media_;
    }
    if (settings.showCalendar() && !calendar_) {
        calendar_ = new CalendarWeekStrip(models_.calendar, this);
        NotchEntranceEffect::install(calendar_, 2, reduceMotion());
        calendar_->show();
    } else if (!settings.showCalendar() && calendar_) {
        delete calendar_;
    }
    // The tools share one column, so switching one off while another stays on keeps the existing
    // widget.
    const bool hasUtilities = settings.showShelf() || settings.showClipboard() || settings.showTimer();
    if (hasUtilities && !utilities_) {
        // A fresh column each time the panel opens, so no tool starts picked.
        utilities_ = new UtilityColumn(models_.tray, models_.clipboard, models_.timer(), AppSettings::shared(), this);
        NotchEntranceEffect::install(utilities_, 3, reduceMotion());
        utilities_->show();
    } else if (!hasUtilities && utilities_) {
        delete utilities_;
    }
    layoutRow();
}

QRectF ExpandedContent::moduleRow() const
{
    // With a header 28 high the row starts at 36; a widget shorter than that gets a row of height
    // 0.
    const double top = header_->sizeHint().height() + spacing;
    return QRectF(0, top, width(), std::max(0.0, height() - top));
}

void ExpandedContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void ExpandedContent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at each show, so the dividers' entrances start again with the panel, using the
    // preference as it stands.
    firstDividerEntrance_.appear(1, reduceMotion());
    secondDividerEntrance_.appear(2, reduceMotion());
}

void ExpandedContent::repaintDividers(int entranceIndex)
{
    // Only the dividers: the parts beside them play entrances of their own.
    for (qsizetype i = 0; i < dividers_.size(); ++i) {
        // Compares the entrances rather than the indexes, so the choice of dividers follows the
        // same mapping that painting uses. The extra pixel on each side covers soft edges.
        if (&entranceOfDivider(dividerIndexes_[i]) == &entranceOfDivider(entranceIndex))
            update(dividers_[i].toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

const NotchEntrance& ExpandedContent::entranceOfDivider(int index) const
{
    return index <= 1 ? firstDividerEntrance_ : secondDividerEntrance_;
}

void ExpandedContent::layoutRow()
{
    header_->setGeometry(0, 0, width(), header_->sizeHint().height());
    const QRectF row = moduleRow();
    // Built from the widgets themselves, not the settings, so each column handled in the switch
    // below has a live pointer.
    const QList<Slot> order = columnSlots(media_ != nullptr, calendar_ != nullptr, utilities_ != nullptr);
    const QList<double> sizes = widths(order, row.width());
    // The two lists run in parallel, one entrance index per divider frame, and have to be cleared
    // and filled together.
    dividers_.clear();
    dividerIndexes_.clear();
    double x = row.left();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QRectF frame(x, row.top(), sizes[i], row.height());
        switch (order[i].column) {
        case Column::media:
            // The media view reaches into the padding on its left for its glow.
            media_->setGeometry(frame.adjusted(-MediaView::leadingOverhang, 0, 0, 0).toAlignedRect());
            break;
        case Column::calendar:
            calendar_->setGeometry(frame.toAlignedRect());
            break;
        case Column::divider:
            dividers_.append(frame);
            dividerIndexes_.append(order[i].entranceIndex);
            break;
        case Column::utilities:
            utilities_->setGeometry(frame.toAlignedRect());
            break;
        }
        // For the widths 237, 1, 237, 1 and 160 the slots start at 0, 253, 270, 523 and 540, and
        // the last one ends at 700.
        x += sizes[i] + columnSpacing;
    }
    // Repaints the whole widget, as dividers may have moved or gone and their old places need
    // clearing.
    update();
}

void ExpandedContent::paintEvent(QPaintEvent*)
{
    if (dividers_.isEmpty())
        return;
    QPainter painter(this);
    for (qsizetype i = 0; i < dividers_.size(); ++i) {
        const QRectF& divider = dividers_[i];
        // Saved and restored for each divider, so the entrance applied to one does not carry over
        // to the next.
        painter.save();
        entranceOfDivider(dividerIndexes_[i]).apply(painter, divider);
        // Runs down the divider's height, so the line is strongest in the middle and fades out at
        // both ends.
        QLinearGradient gradient(divider.topLeft(), divider.bottomLeft());
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(0.5, white(kDividerOpacity));
        gradient.setColorAt(1, Qt::transparent);
        painter.fillRect(divider, gradient);
        painter.restore();
    }
}

} // namespace quorvel
