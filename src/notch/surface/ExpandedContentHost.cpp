#include "notch/surface/ExpandedContentHost.h"

#include <QPainter>

namespace quorvel {

ExpandedContentHost::ExpandedContentHost(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExpandedContentHost"));
    setAttribute(Qt::WA_TranslucentBackground);
    exit_.setOnFrame([this] { exitStepped(); });
    hide();
}

void ExpandedContentHost::present(std::unique_ptr<QWidget> content)
{
    dropPicture();
    releaseContent();
    if (content) {
        content_ = content.release();
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
    applyMask();
    updateVisibility();
}

void ExpandedContentHost::dismiss(const ContentTransition& transition, const Animation& surrounding)
{
    if (!content_) {
        updateVisibility();
        return;
    }
    // Once, from the content as it stands: the picture then only moves and fades.
    leaving_ = SparsePicture(content_->grab());
    leavingRect_ = content_->geometry();
    releaseContent();
    applyMask();
    exit_.insertAtOnce();
    exit_.remove(transition, surrounding);
    update();
    updateVisibility();
}

void ExpandedContentHost::clear()
{
    dropPicture();
    releaseContent();
    updateVisibility();
}

void ExpandedContentHost::releaseContent()
{
    if (!content_)
        return;
    // Deleted later, not now: the change that closes the panel may come from inside the content.
    QWidget* content = content_;
    content_ = nullptr;
    content->hide();
    content->deleteLater();
}

void ExpandedContentHost::exitStepped()
{
    if (leaving_.isNull())
        return;
    update();
    if (!exit_.isVisible())
        dropPicture();
}

void ExpandedContentHost::dropPicture()
{
    if (leaving_.isNull())
        return;
    leaving_ = SparsePicture();
    update();
    updateVisibility();
}

void ExpandedContentHost::updateVisibility()
{
    // A leaving picture takes no pointer: the closing panel's hover belongs to the root view.
    setAttribute(Qt::WA_TransparentForMouseEvents, !content_);
    setVisible(content_ || !leaving_.isNull());
}

void ExpandedContentHost::place(const QRect& area)
{
    setGeometry(area);
    if (content_)
        content_->setGeometry(rect());
}

void ExpandedContentHost::clipTo(const QRegion& silhouette)
{
    silhouette_ = silhouette;
    applyMask();
}

QRect ExpandedContentHost::drawnArea() const
{
    return (content_ ? rect() : leavingRect_).translated(pos());
}

void ExpandedContentHost::applyMask()
{
    // Only where something is drawn: once the silhouette covers the content the mask stops changing,
    // and the content is not repainted on every frame of the surface's spring.
    QRegion clip = (silhouette_ & drawnArea()).translated(-pos());
    // An empty mask would mean no mask at all: keep one that shows nothing instead.
    if (clip.isEmpty())
        clip = QRegion(-1, -1, 1, 1);
    if (clip != mask())
        setMask(clip);
}

void ExpandedContentHost::paintEvent(QPaintEvent*)
{
    if (leaving_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    exit_.apply(painter, leavingRect_);
    leaving_.draw(painter, leavingRect_.topLeft());
}

} // namespace quorvel
