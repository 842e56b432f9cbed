#include "onboarding/StepTransition.h"

#include "design/AnimatedValue.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace quorvel {

// One step's content with its shift (in widths of the step area, so a resize keeps it in place) and
// its opacity. The opacity is drawn through a graphics effect only while it is below one.
class StepTransition::Piece final : public QWidget {
public:
    Piece(QWidget* content, QWidget* stage, std::function<void(Piece*)> onFinished)
        : QWidget(stage)
        , content_(content)
        , onFinished_(std::move(onFinished))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        shift_.setOnFrame([this] { frame(); });
        opacity_.setOnFrame([this] { frame(); });
    }

    QWidget* content() const { return content_; }
    bool isLeaving() const { return leaving_; }
    double offset() const { return shift_.value() * width(); }
    double opacity() const { return std::clamp(opacity_.value(), 0.0, 1.0); }

    void arrive(double fromShift, const Animation& animation)
    {
        shift_.jumpTo(fromShift);
        opacity_.jumpTo(0);
        frame();
        shift_.animateTo(0, animation);
        opacity_.animateTo(1, animation);
    }

    void leave(std::optional<double> toShift, const Animation& animation)
    {
        // A step on its way out takes no clicks and no keys; the arriving one sits above it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (isAncestorOf(QApplication::focusWidget()))
            parentWidget()->setFocus(Qt::OtherFocusReason);
        if (toShift)
            shift_.animateTo(*toShift, animation);
        opacity_.animateTo(0, animation);
        // Marked only now, so that neither value, started one after the other, ends it alone.
        leaving_ = true;
        frame();
    }

    void place()
    {
        const QRect area = parentWidget()->contentsRect();
        setGeometry(area.translated(qRound(shift_.value() * area.width()), 0));
    }

private:
    void frame()
    {
        place();
        const double shown = opacity();
        if (shown >= 1) {
            setGraphicsEffect(nullptr);
        } else {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect;
                setGraphicsEffect(effect);
            }
            effect->setOpacity(shown);
        }
        if (leaving_ && !shift_.isAnimating() && !opacity_.isAnimating())
            onFinished_(this);
    }

    QWidget* content_;
    std::function<void(Piece*)> onFinished_;
    AnimatedValue shift_{0};
    AnimatedValue opacity_{1};
    bool leaving_ = false;
};

StepTransition::StepTransition(const QMargins& margins, QWidget* parent)
    : QWidget(parent)
{
    setContentsMargins(margins);
}

void StepTransition::present(QWidget* content, Direction direction, const std::optional<Animation>& animation,
                             bool reduceMotion)
{
    const bool animated = animation && isVisible() && !pieces_.isEmpty();
    if (!animated)
        removeAllAtOnce();
    // Trailing is the right in a left-to-right layout.
    const double trailing = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    const double arrivesFrom = direction == Direction::forward ? trailing : -trailing;
    if (animated) {
        for (Piece* piece : std::as_const(pieces_))
            if (!piece->isLeaving())
                piece->leave(reduceMotion ? std::nullopt : std::optional<double>(-arrivesFrom), *animation);
    }
    auto* piece = new Piece(content, this, [this](Piece* done) { finished(done); });
    pieces_.append(piece);
    piece->place();
    piece->show();
    piece->raise();
    if (animated)
        piece->arrive(reduceMotion ? 0 : arrivesFrom, *animation);
}

void StepTransition::removeAllAtOnce()
{
    const QList<Piece*> gone = std::exchange(pieces_, {});
    qDeleteAll(gone);
}

void StepTransition::finished(Piece* piece)
{
    // Called from the piece's own frame, so it goes on a later turn of the event loop.
    pieces_.removeOne(piece);
    piece->hide();
    piece->deleteLater();
}

QWidget* StepTransition::current() const
{
    return pieces_.isEmpty() ? nullptr : pieces_.last()->content();
}

std::optional<StepTransition::Look> StepTransition::look(const QWidget* content) const
{
    for (const Piece* piece : pieces_)
        if (piece->content() == content)
            return Look{piece->offset(), piece->opacity()};
    return std::nullopt;
}

int StepTransition::leavingCount() const
{
    return int(std::count_if(pieces_.cbegin(), pieces_.cend(), [](const Piece* piece) { return piece->isLeaving(); }));
}

void StepTransition::resizeEvent(QResizeEvent* event)
{
    for (Piece* piece : std::as_const(pieces_))
        piece->place();
    QWidget::resizeEvent(event);
}

} // namespace quorvel
