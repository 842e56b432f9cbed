#pragma once

#include "design/ContentTransition.h"
#include "design/NotchEntrance.h"
#include "design/SparsePicture.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

namespace quorvel {

// Holds the expanded panel's content inside the root view. It spans the open surface and is masked to
// the silhouette as drawn at each frame, because a painter's clip does not reach child widgets. When
// the panel closes, the content is pictured once and deleted at once, and the host paints the picture
// on its way out; nothing of the content outlives the panel being open.
class ExpandedContentHost : public QWidget {
    Q_OBJECT
public:
    explicit ExpandedContentHost(QWidget* parent);

    // Shows the content built for this opening (none leaves the panel empty); a picture still on
    // its way out goes at once.
    void present(std::unique_ptr<QWidget> content);
    // The content leaves: painted as it takes the removal look with the removal's animation.
    void dismiss(const ContentTransition& transition, const Animation& surrounding);
    // The content goes without a picture.
    void clear();

    // The content's space in the parent's coordinates. The mask follows with the next `clipTo`, so a
    // frame that moves and clips the host sets it once.
    void place(const QRect& area);
    // Whatever the host shows stays within `silhouette` (the parent's coordinates).
    void clipTo(const QRegion& silhouette);

    // Where the host draws now (the content, or the leaving picture), in the parent's coordinates.
    QRect drawnArea() const;

    QWidget* content() const { return content_; }
    bool isLeaving() const { return !leaving_.isNull(); }
    double leavingOpacity() const { return exit_.opacity(); }
    double leavingScale() const { return exit_.scale(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void releaseContent();
    void exitStepped();
    void dropPicture();
    void updateVisibility();
    // The last silhouette, limited to what the host draws now.
    void applyMask();

    QPointer<QWidget> content_;
    SparsePicture leaving_;
    QRect leavingRect_;
    QRegion silhouette_;
    NotchEntrance exit_;
};

} // namespace quorvel
