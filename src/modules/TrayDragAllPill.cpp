/*
 * Paints a capsule with a symbol and a label, and gives its whole area to a child drag handle. The
 * handle holds the list of files; urls() and setUrls() pass through to it, and the tooltip is
 * refreshed with the new count. The layout may narrow the pill between its two size hints, and
 * paintEvent drops the label as soon as the full width is missing.
 */
#include "modules/TrayDragAllPill.h"

#include "design/ContinuousCorners.h"
#include "design/InkCache.h"
#include "design/NotchColors.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "design/NotchFont.h"
#include "modules/MultiFileDragHandle.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kSymbolSize = 10;
constexpr double kSpacing = 4;
constexpr double kHorizontalPadding = 8;
constexpr double kVerticalPadding = 3;
const QString kLabel = QStringLiteral("Drag all");

const QFont& labelFont()
{
    static const QFont font = notchFont(10, QFont::Medium);
    return font;
}
} // namespace

TrayDragAllPill::TrayDragAllPill(const QList<QUrl>& urls, QWidget* parent)
    : QWidget(parent)
    , handle_(new MultiFileDragHandle(this))
{
    // Maximum lets the layout shrink the pill below sizeHint but not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setUrls(urls);
}

const QList<QUrl>& TrayDragAllPill::urls() const
{
    return handle_->urls();
}

void TrayDragAllPill::setUrls(const QList<QUrl>& urls)
{
    handle_->setUrls(urls);
    setToolTip(helpText(urls.size()));
}

QString TrayDragAllPill::helpText(qsizetype count)
{
    return QStringLiteral("Drag all %1 files out together").arg(count);
}

QSize TrayDragAllPill::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // A label 46 points wide gives 10 + 4 + 46 + 16 = 76 points.
    const double width = kSymbolSize + kSpacing + metrics.horizontalAdvance(kLabel) + 2 * kHorizontalPadding;
    const double height = std::max(kSymbolSize, metrics.height()) + 2 * kVerticalPadding;
    return {qCeil(width), qCeil(height)};
}

QSize TrayDragAllPill::minimumSizeHint() const
{
    // Symbol and padding alone, 10 + 16 = 26 points; the height stays that of the full pill.
    return {qCeil(kSymbolSize + 2 * kHorizontalPadding), sizeHint().height()};
}

void TrayDragAllPill::resizeEvent(QResizeEvent*)
{
    handle_->setGeometry(rect());
}

void TrayDragAllPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    InkCache::shared().fillPath(painter, continuousCorners::capsule(bounds), white(0.08));
    const QRectF content = bounds.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
    drawSymbol(painter, QRectF(content.left(), content.center().y() - kSymbolSize / 2, kSymbolSize, kSymbolSize),
               "square.stack.3d.up.fill"_sym, white(0.65));
    // All or nothing: a single missing point hides the label rather than cutting it off.
    if (width() < sizeHint().width())
        return;
    painter.setFont(labelFont());
    painter.setPen(white(0.65));
    painter.drawText(content.adjusted(kSymbolSize + kSpacing, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kLabel);
}

} // namespace quorvel
