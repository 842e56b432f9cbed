/*
 * Shows the shelf as a scrolling grid of chips inside a dashed drop zone. When the model reports a
 * change, itemsChanged matches items to existing chips by id, lets the others go, lays out the
 * grid and builds chips near the visible rows. Scrolling and viewport resizes build further chips
 * as they are needed. items_ and chips_ share their indexes, with a null chip where none is built
 * yet. Drags carrying files animate the zone's highlight, and a drop is handed to the model.
 */
#include "modules/TrayView.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/InkCache.h"
#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/ModuleHeader.h"
#include "design/NotchFont.h"
#include "modules/TrayChip.h"
#include "modules/TrayClearButton.h"
#include "modules/TrayDragAllPill.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "services/TrayModel.h"

#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
constexpr double kEmptySymbolSize = 16;
constexpr double kGridResponse = 0.3;

// Every change of the grid, kept under Reduce Motion.
Animation gridSpring()
{
    return Animation::spring(scaled(kGridResponse), 1.0);
}

QList<QUrl> urlsOf(const QList<TrayItem>& items)
{
    QList<QUrl> urls;
    urls.reserve(items.size());
    for (const TrayItem& item : items)
        urls.append(item.url);
    return urls;
}
} // namespace

TrayView::TrayView(TrayModel& tray, bool showsHeader, QWidget* parent)
    : QWidget(parent)
    , tray_(&tray)
    , zone_(new QScrollArea(this))
    , grid_(new QWidget)
    , targeted_(0)
{
    setAcceptDrops(true);
    targeted_.setOnFrame([this] { update(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    if (showsHeader) {
        header_ = new ModuleHeader(QStringLiteral("Shelf"), this);
        dragAll_ = new TrayDragAllPill({}, header_);
        clear_ = new TrayClearButton([this] { if (tray_) tray_->clear(); }, header_);
        header_->addAction(dragAll_);
        header_->addAction(clear_);
        layout->addWidget(header_);
    }
    // Beyond what the zone can show, the grid scrolls, so no parked file is out of reach.
    zone_->setWidget(grid_);
    zone_->setFrameShape(QFrame::NoFrame);
    zone_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    zone_->viewport()->setAutoFillBackground(false);
    zone_->viewport()->installEventFilter(this);
    grid_->setAutoFillBackground(false);
    zone_->setMinimumHeight(qCeil(minimumZoneHeight));
    layout->addWidget(zone_, 1);
    // Chips are built as scrolling brings their rows near, without an entry animation since their
    // files are not new.
    connect(zone_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildChipsInSight({}, false); });

    connect(&tray, &TrayModel::itemsChanged, this, [this] { itemsChanged(); });
    // Fills the pane at once; the widget is not visible yet, so nothing animates.
    itemsChanged();
}

int TrayView::columnCount(double width)
{
    // n columns need n widths and n - 1 gaps, hence the one gap added to the width. With a minimum
    // of 50 and a gap of 10, a width of 230 would give 240 / 60 = 4. The lower limit of 1 keeps
    // later divisions by the column count valid in a pane without width.
    return std::max(1, static_cast<int>(std::floor((width + gridSpacing) / (minimumColumnWidth + gridSpacing))));
}

double TrayView::zoneScale() const
{
    if (AccessibilityPreferences::shared().reduceMotion())
        return 1;
    return 1 + (targetedScale - 1) * std::clamp(targeted_.value(), 0.0, 1.0);
}

QRectF TrayView::zoneRect() const
{
    return QRectF(zone_->geometry());
}

QList<TrayChip*> TrayView::chips() const
{
    QList<TrayChip*> built;
    for (TrayChip* chip : chips_)
        if (chip)
            built.append(chip);
    return built;
}

TrayChip* TrayView::makeChip(const TrayItem& item)
{
    auto* chip = new TrayChip(item, [this, item] { if (tray_) tray_->remove(item); }, grid_);
    // A child added to a parent already on screen stays hidden until shown.
    chip->show();
    return chip;
}

// Going from A, B, C to B, C, D keeps the built chips of B and C, sends A's away and marks D as
// arriving.
void TrayView::itemsChanged()
{
    const QList<TrayItem> items = tray_ ? tray_->items() : QList<TrayItem>{};
    QHash<QUuid, TrayChip*> built;
    QSet<QUuid> known;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        known.insert(items_[i].id);
        if (chips_[i])
            built.insert(items_[i].id, chips_[i]);
    }
    QList<TrayChip*> next(items.size(), nullptr);
    QSet<QUuid> arriving;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // take() empties the table as items are matched, so what is left after the loop are the
        // chips whose items are gone.
        if (TrayChip* chip = built.take(items[i].id)) {
            chip->setItem(items[i]);
            next[i] = chip;
        } else if (!known.contains(items[i].id)) {
            // An item that was known but had no chip, being out of sight, is not marked and later
            // appears without an animation.
            arriving.insert(items[i].id);
        }
    }
    // Only a pane on screen animates; one being built shows its files as they are.
    const bool animated = isVisible();
    for (TrayChip* gone : std::as_const(built)) {
        if (animated)
            gone->leave(gridSpring());
        else
            delete gone;
    }
    // Both lists change before the layout: resizing the grid can move the scroll bar, whose signal
    // runs buildChipsInSight on them.
    items_ = items;
    chips_ = next;
    if (dragAll_) {
        dragAll_->setUrls(urlsOf(items));
        dragAll_->setVisible(showsDragAll(items.size()));
    }
    if (clear_)
        clear_->setVisible(showsClear(items.size()));
    layoutChips(animated);
    buildChipsInSight(arriving, animated);
    update();
}

int TrayView::columns() const
{
    return columnCount(std::max(0.0, zone_->viewport()->width() - 2 * gridPadding));
}

// Works from the index alone, so it also serves cells with no chip. With 3 columns, index 7 is row
// 2, column 1. The thumbnail is centred across its cell, and its offset within the chip is
// subtracted so that the remove button's overhang does not shift it; rounding keeps the widget on
// whole points.
QPointF TrayView::cellPosition(qsizetype index) const
{
    const double inner = std::max(0.0, zone_->viewport()->width() - 2 * gridPadding);
    const int count = columns();
    const double cell = (inner - (count - 1) * gridSpacing) / count;
    const qsizetype row = index / count;
    const qsizetype column = index % count;
    const QRectF thumb = TrayChip::thumbnailRect();
    const double x = gridPadding + column * (cell + gridSpacing) + (cell - TrayChip::side) / 2;
    const double y = gridPadding + row * (TrayChip::side + gridSpacing);
    return {std::round(x - thumb.left()), std::round(y - thumb.top())};
}

void TrayView::layoutChips(bool animated)
{
    for (qsizetype i = 0; i < chips_.size(); ++i) {
        if (!chips_[i])
            continue;
        if (animated)
            chips_[i]->transition().moveTo(cellPosition(i), gridSpring());
        else
            chips_[i]->transition().placeAt(cellPosition(i));
    }
    const qsizetype count = columns();
    // Rounds up: 7 items in 3 columns take (7 + 2) / 3 = 3 rows.
    const qsizetype rows = (items_.size() + count - 1) / count;
    const double height = rows == 0 ? 0 : 2 * gridPadding + rows * TrayChip::side + (rows - 1) * gridSpacing;
    grid_->resize(zone_->viewport()->width(), qCeil(std::max(height, double(zone_->viewport()->height()))));
}

// Builds the missing chips of the visible rows and of buildMargin viewport heights above and
// below. Chips already built stay when they scroll away, so a repeated call only fills gaps.
void TrayView::buildChipsInSight(const QSet<QUuid>& arriving, bool animated)
{
    if (items_.isEmpty())
        return;
    const double seen = zone_->viewport()->height();
    const double top = zone_->verticalScrollBar()->value() - buildMargin * seen;
    const double bottom = zone_->verticalScrollBar()->value() + (1 + buildMargin) * seen;
    const double rowStep = TrayChip::side + gridSpacing;
    const qsizetype count = columns();
    // A band from y = 120 to 330 with a row step of 50 and no padding would cover rows 2 to 6,
    // which in 3 columns are indexes 6 to 20.
    const qsizetype firstRow = std::max<qsizetype>(0, static_cast<qsizetype>(std::floor((top - gridPadding) / rowStep)));
    const qsizetype lastRow = static_cast<qsizetype>(std::floor((bottom - gridPadding) / rowStep));
    const qsizetype end = std::min(items_.size(), (lastRow + 1) * count);
    for (qsizetype i = firstRow * count; i < end; ++i) {
        if (chips_[i])
            continue;
        chips_[i] = makeChip(items_[i]);
        chips_[i]->transition().placeAt(cellPosition(i));
        if (animated && arriving.contains(items_[i].id))
            chips_[i]->transition().insert(TrayChip::comingAndGoing(), gridSpring());
    }
}

void TrayView::scrollTo(qsizetype index)
{
    // The point given is the chip's top left corner; the margin of 44 brings the thumbnail's
    // height below it into view as well.
    zone_->ensureVisible(qRound(cellPosition(index).x()), qRound(cellPosition(index).y()), 0, qCeil(TrayChip::side));
}

bool TrayView::eventFilter(QObject* watched, QEvent* event)
{
    // The grid follows the zone's own size, which its layout sets after this view's.
    if (watched == zone_->viewport() && event->type() == QEvent::Resize) {
        layoutChips(false);
        buildChipsInSight({}, false);
    }
    return QWidget::eventFilter(watched, event);
}

void TrayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF zone = zoneRect();
    const double t = std::clamp(targeted_.value(), 0.0, 1.0);
    const double scale = zoneScale();
    painter.save();
    painter.translate(zone.center());
    painter.scale(scale, scale);
    painter.translate(-zone.center());
    // Half a point in, so the 1 point line lies inside the zone's edge.
    const QPainterPath shape = continuousCorners::roundedRect(zone.adjusted(0.5, 0.5, -0.5, -0.5), zoneRadius);
    QPen dashed(white(borderOpacity(false) + (borderOpacity(true) - borderOpacity(false)) * t), 1);
    // Dash lengths count in pen widths, here 4 points drawn and 4 left open.
    dashed.setDashPattern({4, 4});
    dashed.setCapStyle(Qt::FlatCap);
    dashed.setJoinStyle(Qt::MiterJoin);
    if (targeted_.isAnimating()) {
        // Every frame of the change looks different: kept, the images would only push out the others.
        if (t > 0)
            painter.fillPath(shape, white(fillOpacity(true) * t));
        painter.strokePath(shape, dashed);
    } else {
        if (t > 0)
            InkCache::shared().fillPath(painter, shape, white(fillOpacity(true) * t));
        InkCache::shared().strokePath(painter, shape, dashed);
    }
    painter.restore();

    if (!items_.isEmpty())
        return;
    const QFont font = notchFont(11, QFont::Normal);
    const QString text = QStringLiteral("Drop files here");
    const double textHeight = QFontMetricsF(font).height();
    // Centres symbol, 4 point gap and text as one block: with a text height of 14 it is 34 high
    // and starts 17 above the centre.
    const double top = zone.center().y() - (kEmptySymbolSize + 4 + textHeight) / 2;
    drawSymbol(painter, QRectF(zone.center().x() - kEmptySymbolSize / 2, top, kEmptySymbolSize, kEmptySymbolSize),
               "tray.and.arrow.down"_sym, white(0.4));
    painter.setFont(font);
    painter.setPen(white(0.4));
    painter.drawText(QRectF(zone.left(), top + kEmptySymbolSize + 4, zone.width(), textHeight), Qt::AlignHCenter | Qt::AlignVCenter, text);
}

void TrayView::setTargeted(bool targeted)
{
    if (targeted == isTargeted_)
        return;
    isTargeted_ = targeted;
    targeted_.animateTo(targeted ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

bool TrayView::takeDrop(const QMimeData& drop)
{
    // No model counts as a refusal; the haptic tap follows an accepted drop only, where haptics
    // are installed.
    const bool accepted = tray_ && tray_->handleDrop(drop);
    if (accepted && platform::isInstalled<platform::Haptics>())
        platform::get<platform::Haptics>().perform(platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted);
    return accepted;
}

void TrayView::dragEnterEvent(QDragEnterEvent* event)
{
    // An ignored enter event keeps Qt from sending the moves and the drop here, which is why
    // dragMoveEvent accepts without looking again.
    if (TrayModel::droppedFiles(*event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setTargeted(true);
}

void TrayView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void TrayView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setTargeted(false);
}

void TrayView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight is ended here, whether or not the
    // files are taken.
    setTargeted(false);
    if (!takeDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

} // namespace quorvel
