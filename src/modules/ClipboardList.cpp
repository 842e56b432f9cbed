/*
 * Keeps a row widget for each listed history entry and brings the rows into line whenever the
 * manager reports a change: rows still listed are reused, new ones are made, and dropped ones fade
 * out and delete themselves. rows_ holds the listed entries alone, while departing rows live on as
 * children of content_, so showBody looks at the children as well. A click goes from the row to
 * copy(), which hands the entry to the manager and marks it by id, so that the mark can be put
 * back after a change. The empty state is painted by the list itself.
 */
#include "modules/ClipboardList.h"

#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/ClipboardClearButton.h"
#include "modules/ClipboardRow.h"
#include "modules/ModuleHeader.h"
#include "design/NotchFont.h"
#include "services/ClipboardManager.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
constexpr double kEmptySpacing = 4;
constexpr double kListResponse = 0.3;

Animation listSpring()
{
    return Animation::spring(scaled(kListResponse), 1.0);
}

// The pointer is read from the guarded member at the moment of the click, so null means the
// manager has gone.
void forget(ClipboardManager* clipboard)
{
    if (clipboard)
        clipboard->setHistory({});
}
} // namespace

ClipboardList::ClipboardList(ClipboardManager& clipboard, bool compact, bool showsHeader, QWidget* parent)
    : QWidget(parent)
    , clipboard_(&clipboard)
    , compact_(compact)
    , scroll_(new QScrollArea(this))
    , content_(new QWidget)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    if (showsHeader) {
        header_ = new ModuleHeader(QStringLiteral("Clipboard"), this);
        clearButton_ = new ClipboardClearButton([this] { forget(clipboard_); }, header_);
        header_->addAction(clearButton_);
        layout->addWidget(header_);
    }

    // Rows are placed by hand, not by a layout, so that they can glide between their places.
    scroll_->setWidget(content_);
    // The content takes the viewport's width this way, and grows past its height, and so scrolls,
    // once placeRows sets a larger minimum height.
    scroll_->setWidgetResizable(true);
    content_->setAutoFillBackground(false); // the scroll area turns it on; the notch shows through
    content_->installEventFilter(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);

    connect(&clipboard, &ClipboardManager::historyChanged, this, [this] { historyChanged(); });
    historyChanged();
}

QList<ClipItem> ClipboardList::visible(const QList<ClipItem>& items, bool compact)
{
    // first() must not be asked for more entries than there are: six entries give four, three give
    // three.
    return compact ? items.first(std::min<qsizetype>(items.size(), compactRows)) : items;
}

QString ClipboardList::emptyHint(bool compact)
{
    return compact ? QString() : QStringLiteral("History stays in memory and is cleared when Quorvel quits.");
}

bool ClipboardList::showsEmptyState() const
{
    return rows_.isEmpty();
}

ClipboardRow* ClipboardList::makeRow(const ClipItem& item)
{
    auto* row = new ClipboardRow(item, compact_, content_);
    connect(row, &QAbstractButton::clicked, this, [this, row] { copy(row->item()); });
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    row->show();
    return row;
}

QPointF ClipboardList::rowPosition(qsizetype index) const
{
    // The first row's height stands for all of them, so rows must be equally high. With a height
    // of 24, index 2 lies at 2 * (24 + 2) = 52.
    const double height = rows_.isEmpty() ? 0 : rows_.first()->sizeHint().height();
    return {0, index * (height + rowSpacing)};
}

void ClipboardList::historyChanged()
{
    const QList<ClipItem> items = clipboard_ ? visible(clipboard_->history().items, compact_) : QList<ClipItem>{};
    // Only a list on screen animates; one being built shows its entries as they are.
    const bool animated = isVisible();
    // Rows of entries still listed are kept, with their hover state and their thumbnail.
    QList<ClipboardRow*> next;
    QList<ClipboardRow*> arriving;
    next.reserve(items.size());
    // Each match is taken out of rows_, so what remains there afterwards is what has to go. With
    // rows A, B, C and entries D, A, C, the new order is D, A, C, D is arriving and B is left
    // over. Taking matches out also keeps one row from serving two equal entries.
    for (const ClipItem& item : items) {
        auto kept = std::find_if(rows_.begin(), rows_.end(), [&](ClipboardRow* row) { return row->item() == item; });
        if (kept != rows_.end()) {
            next.append(*kept);
            rows_.erase(kept);
        } else {
            next.append(makeRow(item));
            arriving.append(next.last());
        }
    }
    for (ClipboardRow* gone : std::as_const(rows_)) {
        if (animated)
            gone->leave(listSpring());
        else
            delete gone;
    }
    rows_ = next;
    // A row made just now starts unmarked, so the mark of the entry last copied is applied again
    // here.
    for (ClipboardRow* row : std::as_const(rows_))
        row->setCopied(justCopied_ && row->item().id() == *justCopied_);
    placeRows(animated);
    for (ClipboardRow* row : std::as_const(arriving)) {
        // Comes after placeRows, which set new rows gliding along with the others: an arriving row
        // belongs at its place from the start and fades in there.
        row->transition().placeAt(rowPosition(rows_.indexOf(row)));
        if (animated)
            row->transition().insert(ClipboardRow::comingAndGoing(), listSpring());
    }
    showBody();
    if (clearButton_)
        clearButton_->setVisible(!rows_.isEmpty());
    update();
}

void ClipboardList::placeRows(bool animated)
{
    const int width = content_->width();
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        ClipboardRow* row = rows_[i];
        row->resize(width, row->sizeHint().height());
        if (animated)
            row->transition().moveTo(rowPosition(i), listSpring());
        else
            row->transition().placeAt(rowPosition(i));
    }
    // The content ends at the last row's bottom edge, with no spacing after it: three rows of 24
    // need 52 + 24 = 76.
    const double height = rows_.isEmpty() ? 0 : rowPosition(rows_.size() - 1).y() + rows_.last()->sizeHint().height();
    content_->setMinimumHeight(qCeil(height));
}

void ClipboardList::showBody()
{
    // Rows still fading out keep the scroll view up until they are gone.
    const bool leaving = std::any_of(content_->children().cbegin(), content_->children().cend(), [this](QObject* child) {
        auto* row = qobject_cast<ClipboardRow*>(child);
        return row && !rows_.contains(row);
    });
    scroll_->setVisible(!rows_.isEmpty() || leaving);
}

// Watches the content for two things. A resize passes the new width on to the rows, whose
// positions do not depend on it, so glides carry on. A removed child may be the last faded row,
// after which the scroll view can be hidden. The events are passed on, not consumed.
bool ClipboardList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_) {
        if (event->type() == QEvent::Resize)
            for (ClipboardRow* row : std::as_const(rows_))
                row->resize(content_->width(), row->sizeHint().height());
        else if (event->type() == QEvent::ChildRemoved)
            showBody();
    }
    return QWidget::eventFilter(watched, event);
}

void ClipboardList::copy(const ClipItem& item)
{
    if (clipboard_)
        clipboard_->copy(item);
    // Each click restarts the moment the mark stays.
    resetTask_ = DelayedTask::after(copiedSeconds, this, [this] { markCopied(std::nullopt); });
    markCopied(item.id());
}

// Visiting all listed rows clears the earlier mark in the same pass; no id clears them all. The id
// is stored for historyChanged to use on later rows.
void ClipboardList::markCopied(const std::optional<QUuid>& id)
{
    justCopied_ = id;
    for (ClipboardRow* row : std::as_const(rows_))
        row->setCopied(id && row->item().id() == *id);
}

void ClipboardList::paintEvent(QPaintEvent*)
{
    // rows_ is empty as soon as the last entry goes, so this text is already drawn behind rows
    // that are still fading, through the unfilled scroll area.
    if (!showsEmptyState())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF area = rect();
    // QRect's bottom() is one less than the true edge: a header 20 high at the top has its bottom
    // at 19, so the area starts at 19 + 1 + 8 = 28.
    if (header_)
        area.setTop(header_->geometry().bottom() + 1 + kSpacing);

    const QString heading = QStringLiteral("Nothing copied yet");
    const QString hint = emptyHint(compact_);
    const QFont headingFont = notchFont(11, QFont::Normal);
    const QFont hintFont = notchFont(10, QFont::Medium);
    const double symbolSide = emptySymbolSize(compact_);
    const double headingHeight = QFontMetricsF(headingFont).height();
    // The height of 1000 is only room for the text to wrap in; the measured height is what counts.
    const QRectF hintBounds = hint.isEmpty()
        ? QRectF()
        : QFontMetricsF(hintFont).boundingRect(QRectF(0, 0, area.width(), 1000), Qt::AlignHCenter | Qt::TextWordWrap, hint);
    double height = symbolSide + kEmptySpacing + headingHeight;
    if (!hint.isEmpty())
        height += kEmptySpacing + hintBounds.height();

    double y = area.center().y() - height / 2;
    drawSymbol(painter, QRectF(area.center().x() - symbolSide / 2, y, symbolSide, symbolSide), "doc.on.clipboard"_sym,
               white(0.30));
    y += symbolSide + kEmptySpacing;
    painter.setFont(headingFont);
    painter.setPen(white(0.45));
    painter.drawText(QRectF(area.left(), y, area.width(), headingHeight), Qt::AlignHCenter | Qt::AlignVCenter, heading);
    if (!hint.isEmpty()) {
        y += headingHeight + kEmptySpacing;
        painter.setFont(hintFont);
        painter.setPen(white(0.30));
        painter.drawText(QRectF(area.left(), y, area.width(), hintBounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, hint);
    }
}

} // namespace quorvel
