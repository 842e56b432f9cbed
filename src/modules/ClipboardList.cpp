#include "modules/ClipboardList.h"

#include "design/NotchColors.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/ClipboardClearButton.h"
#include "modules/ClipboardRow.h"
#include "modules/ModuleHeader.h"
#include "design/NotchFont.h"
#include "services/ClipboardManager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
constexpr double kEmptySpacing = 4;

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

    auto* content = new QWidget;
    rowsLayout_ = new QVBoxLayout(content);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(rowSpacing);
    rowsLayout_->addStretch(1);
    scroll_->setWidget(content);
    scroll_->setWidgetResizable(true);
    content->setAutoFillBackground(false); // the scroll area turns it on; the notch shows through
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
    auto* row = new ClipboardRow(item, compact_);
    connect(row, &QAbstractButton::clicked, this, [this, row] { copy(row->item()); });
    return row;
}

void ClipboardList::historyChanged()
{
    const QList<ClipItem> items = clipboard_ ? visible(clipboard_->history().items, compact_) : QList<ClipItem>{};
    // Rows of entries still listed are kept, with their hover state and their thumbnail.
    QList<ClipboardRow*> next;
    next.reserve(items.size());
    for (const ClipItem& item : items) {
        auto kept = std::find_if(rows_.begin(), rows_.end(), [&](ClipboardRow* row) { return row->item() == item; });
        if (kept != rows_.end()) {
            next.append(*kept);
            rows_.erase(kept);
        } else {
            next.append(makeRow(item));
        }
    }
    qDeleteAll(rows_);
    rows_ = next;
    for (ClipboardRow* row : std::as_const(rows_))
        rowsLayout_->removeWidget(row);
    for (int i = 0; i < rows_.size(); ++i) {
        rowsLayout_->insertWidget(i, rows_[i]);
        rows_[i]->setCopied(justCopied_ && rows_[i]->item().id() == *justCopied_);
    }
    scroll_->setVisible(!rows_.isEmpty());
    if (clearButton_)
        clearButton_->setVisible(!rows_.isEmpty());
    update();
}

void ClipboardList::copy(const ClipItem& item)
{
    if (clipboard_)
        clipboard_->copy(item);
    // Each click restarts the moment the mark stays.
    resetTask_ = DelayedTask::after(copiedSeconds, this, [this] { markCopied(std::nullopt); });
    markCopied(item.id());
}

void ClipboardList::markCopied(const std::optional<QUuid>& id)
{
    justCopied_ = id;
    for (ClipboardRow* row : std::as_const(rows_))
        row->setCopied(id && row->item().id() == *id);
}

void ClipboardList::paintEvent(QPaintEvent*)
{
    if (!showsEmptyState())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF area = rect();
    if (header_)
        area.setTop(header_->geometry().bottom() + 1 + kSpacing);

    const QString heading = QStringLiteral("Nothing copied yet");
    const QString hint = emptyHint(compact_);
    const QFont headingFont = notchFont(11, QFont::Normal);
    const QFont hintFont = notchFont(10, QFont::Medium);
    const double symbolSide = emptySymbolSize(compact_);
    const double headingHeight = QFontMetricsF(headingFont).height();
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
