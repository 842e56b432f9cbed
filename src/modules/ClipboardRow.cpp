#include "modules/ClipboardRow.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "design/NotchFont.h"
#include "foundation/MainQueue.h"
#include "modules/RoundedThumbnail.h"
#include "modules/RestingInk.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kSymbolSize = 11;
constexpr double kTitleSize = 11;
constexpr double kDetailSize = 10;
constexpr double kMarkResponse = 0.2;
constexpr double kMarkDamping = 0.85;
const QColor kCheckmarkGreen(0x34, 0xC7, 0x59);

const QFont& titleFont()
{
    static const QFont font = notchFont(kTitleSize, QFont::Normal);
    return font;
}

const QFont& detailFont()
{
    static const QFont font = notchFont(kDetailSize, QFont::Medium);
    return font;
}

Animation markAnimation()
{
    return Animation::spring(scaled(kMarkResponse), kMarkDamping);
}

QRectF centred(const QRectF& box, double side)
{
    return {box.center().x() - side / 2, box.center().y() - side / 2, side, side};
}
} // namespace

ClipboardRow::ClipboardRow(const ClipItem& item, bool compact, QWidget* parent)
    : PressableButton(parent)
    , item_(item)
    , compact_(compact)
    , background_(backgroundOpacity(false, false))
    , checkmark_(0)
{
    background_.setOnFrame([this] { update(); });
    checkmark_.setOnFrame([this] { update(); });
    transition_.setOnFrame([this] { update(); });
    // The transition works in fractions, but a widget sits on whole coordinates, so each step is
    // rounded.
    transition_.setOnMoved([this](QPointF position) { move(position.toPoint()); });
    setToolTip(helpText(item_, false));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ContentTransition ClipboardRow::comingAndGoing()
{
    // A plain fade both ways, on the list's own change.
    return {{0, 1, std::nullopt}, {0, 1, std::nullopt}};
}

// The row stays a live widget while it fades, so it is closed to the mouse first: it can be
// neither clicked nor hovered again on its way out.
void ClipboardRow::leave(const Animation& animation)
{
    setHovering(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Deleted in a later turn: the end is noticed inside a step of the row's own animation.
    transition_.setOnGone([this] { mainQueue::async(this, [this] { delete this; }); });
    transition_.remove(comingAndGoing(), animation);
}

// An empty result tells paintMark to draw the thumbnail instead of a symbol. For files, none or
// one gives the single sheet and two or more the stacked one.
QString ClipboardRow::markSymbol(const ClipItem& item, bool copied)
{
    if (copied)
        return "checkmark"_sym;
    const ClipItem::Kind& kind = item.kind();
    switch (kind.which()) {
    case ClipItem::Kind::Case::text:
        return looksLikeURL(*kind.textValue()) ? "link"_sym : "text.alignleft"_sym;
    case ClipItem::Kind::Case::image:
        return {};
    case ClipItem::Kind::Case::files:
        return kind.fileUrls()->size() < 2 ? "doc"_sym : "doc.on.doc"_sym;
    }
    return {};
}

QString ClipboardRow::title(const ClipItem& item, bool copied)
{
    return copied ? QStringLiteral("Copied") : item.preview();
}

bool ClipboardRow::showsDetail(bool compact, bool copied)
{
    return !compact && !copied;
}

double ClipboardRow::backgroundOpacity(bool copied, bool hovering)
{
    // The copied state outranks hovering, so a marked row under the pointer stays at 0.18.
    if (copied)
        return 0.18;
    return hovering ? 0.10 : 0.04;
}

QString ClipboardRow::helpText(const ClipItem& item, bool copied)
{
    return copied ? QStringLiteral("Copied") : QStringLiteral("Copy again: ") + item.preview();
}

void ClipboardRow::setCopied(bool copied)
{
    // The list calls this on its rows at every history change; without the early return an
    // unchanged row would start its springs again.
    if (copied == copied_)
        return;
    copied_ = copied;
    setToolTip(helpText(item_, copied_));
    // The "Copied" change keeps its spring even under Reduce Motion.
    background_.animateTo(backgroundOpacity(copied_, hovering_), markAnimation());
    checkmark_.animateTo(copied_ ? 1 : 0, markAnimation());
}

// The state is recorded even while the row is marked as copied, so when the mark goes the
// background settles at 0.10 if the pointer is still there, otherwise at 0.04.
void ClipboardRow::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    background_.animateTo(backgroundOpacity(copied_, hovering_),
                          HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void ClipboardRow::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void ClipboardRow::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

// The height depends on the font and the compact flag but not on the entry, which gives a list's
// rows the equal heights its placing counts on. The width is only a nominal one.
QSize ClipboardRow::sizeHint() const
{
    const double line = std::max(markSide, QFontMetricsF(titleFont()).height());
    return {200, qCeil(line + 2 * verticalPadding(compact_))};
}

QSize ClipboardRow::minimumSizeHint() const
{
    return {qCeil(2 * horizontalPadding + markSide), sizeHint().height()};
}

const QPixmap& ClipboardRow::thumbnail(double devicePixelRatio)
{
    const QImage* image = item_.kind().thumbnail();
    if (!image || image->isNull())
        return thumbnail_;
    if (!thumbnail_.isNull() && thumbnail_.devicePixelRatio() == devicePixelRatio)
        return thumbnail_;
    thumbnail_ = roundedThumbnail(*image, markSide, thumbnailRadius, devicePixelRatio);
    return thumbnail_;
}

void ClipboardRow::paintMark(QPainter& painter, const QRectF& box)
{
    // The spring is damped below 1 and can overshoot, hence the clamp. At 0.25 the entry's own
    // mark is drawn at 75 % and the checkmark at 25 % opacity and a quarter of its size.
    const double check = std::clamp(checkmark_.value(), 0.0, 1.0);
    // Both marks multiply the opacity found here, so they fade along with the row, and it is put
    // back at the end for the text that follows.
    const double base = painter.opacity();
    if (check < 1) {
        painter.setOpacity(base * (1 - check));
        const QString symbol = markSymbol(item_, false);
        if (symbol.isEmpty()) {
            const QPixmap& pixmap = thumbnail(devicePixelRatioF());
            if (!pixmap.isNull())
                painter.drawPixmap(box.topLeft(), pixmap);
        } else {
            drawSymbol(painter, centred(box, kSymbolSize), symbol, white(0.45));
        }
    }
    if (check > 0) {
        // The checkmark comes and goes with a scale and a fade.
        painter.setOpacity(base * check);
        drawSymbol(painter, centred(box, kSymbolSize * check), "checkmark"_sym, kCheckmarkGreen);
    }
    painter.setOpacity(base);
}

// Measures text again only when the title or the width differs from last time, so the frames of a
// fade reuse the result; elisions_ counts the real measurements. The reference shows the new text
// after a later call.
const QString& ClipboardRow::elidedTitle(double width)
{
    const QString full = title(item_, copied_);
    if (full != elidedFrom_ || width != elidedWidth_) {
        elidedFrom_ = full;
        elidedWidth_ = width;
        elided_ = QFontMetricsF(titleFont()).elidedText(full, Qt::ElideRight, width);
        ++elisions_;
    }
    return elided_;
}

void ClipboardRow::paintLabel(QPainter& painter, const QRectF& bounds)
{
    if (transition_.opacity() <= 0)
        return;
    transition_.apply(painter, bounds);
    // At rest every row of a list has the same shape, so one image of it serves them all.
    fillResting(painter, continuousCorners::roundedRect(bounds, cornerRadius), white(background_.value()));

    const QRectF content = bounds.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    const QRectF markBox(content.left(), content.center().y() - markSide / 2, markSide, markSide);
    paintMark(painter, markBox);

    double titleRight = content.right();
    if (showsDetail(compact_, copied_)) {
        const QFontMetricsF metrics(detailFont());
        const double width = metrics.horizontalAdvance(item_.detail());
        painter.setFont(detailFont());
        painter.setPen(white(0.35));
        painter.drawText(QRectF(content.right() - width, content.top(), width, content.height()),
                         Qt::AlignRight | Qt::AlignVCenter, item_.detail());
        titleRight -= width + spacing;
    }

    const QRectF titleBox(markBox.right() + spacing, content.top(), std::max(0.0, titleRight - markBox.right() - spacing),
                          content.height());
    painter.setFont(titleFont());
    painter.setPen(copied_ ? white(1) : white(0.85));
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, elidedTitle(titleBox.width()));
}

} // namespace quorvel
