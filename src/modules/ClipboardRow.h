#pragma once

#include "design/AnimatedValue.h"
#include "design/ItemTransition.h"
#include "design/PressableButton.h"
#include "services/ClipItem.h"

#include <QPixmap>

namespace quorvel {

// One remembered copy in the clipboard list: a mark (kind symbol, image thumbnail, or the green
// checkmark right after it was copied back), its one-line preview and, in the full list, its size.
// The whole row, padding included, is one button. It fades in and out as the history changes and glides
// to its new place in the list.
class ClipboardRow : public PressableButton {
    Q_OBJECT
public:
    static constexpr double markSide = 16;
    static constexpr double thumbnailRadius = 3;
    static constexpr double cornerRadius = 8;
    static constexpr double horizontalPadding = 8;
    static constexpr double spacing = 8;

    ClipboardRow(const ClipItem& item, bool compact, QWidget* parent = nullptr);

    const ClipItem& item() const { return item_; }
    bool isCompact() const { return compact_; }
    bool isCopied() const { return copied_; }
    bool isHovering() const { return hovering_; }
    // Shows or ends the "Copied" state with its spring.
    void setCopied(bool copied);
    ItemTransition& transition() { return transition_; }
    const ItemTransition& transition() const { return transition_; }
    // The entry left the history: the row fades away, taking no more clicks, and is deleted once gone.
    void leave(const Animation& animation);
    static ContentTransition comingAndGoing();
    // How many times the title has been cut to its width; it is cut again only when the title or the
    // width changes, not on every paint.
    int titleElisions() const { return elisions_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The symbol of the leading mark; empty for an image, whose thumbnail is the mark.
    static QString markSymbol(const ClipItem& item, bool copied);
    static QString title(const ClipItem& item, bool copied);
    static bool showsDetail(bool compact, bool copied);
    static double backgroundOpacity(bool copied, bool hovering);
    static QString helpText(const ClipItem& item, bool copied);
    static double verticalPadding(bool compact) { return compact ? 5 : 7; }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void paintMark(QPainter& painter, const QRectF& box);
    const QPixmap& thumbnail(double devicePixelRatio);
    const QString& elidedTitle(double width);

    ClipItem item_;
    bool compact_;
    bool copied_ = false;
    bool hovering_ = false;
    AnimatedValue background_;
    AnimatedValue checkmark_; // 0 = the kind's mark, 1 = the checkmark
    QPixmap thumbnail_;
    ItemTransition transition_;
    QString elidedFrom_;
    double elidedWidth_ = -1;
    QString elided_;
    int elisions_ = 0;
};

} // namespace quorvel
