#pragma once

#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <functional>

namespace quorvel {

// Hosts the notch's root view inside the panel and keeps the window's input region on the click area,
// so that a click anywhere else in the transparent window reaches whatever lies below. Where no
// compositor blends the window, the visible shape follows the silhouette as well.
class PassthroughHostingView : public QWidget {
    Q_OBJECT
public:
    explicit PassthroughHostingView(QWidget* rootView, QWidget* parent = nullptr);

    // The click area in this view's coordinates; absent or empty means nothing accepts clicks.
    std::function<QRectF()> activeRectProvider;
    // The drawn silhouette in this view's coordinates, used as the window shape without a compositor.
    std::function<QRegion()> visibleShapeProvider;
    // Everything drawn (the silhouette and what glows around it), in this view's coordinates.
    std::function<QRectF()> paintedBoundsProvider;
    // For a window that must be no larger than what takes clicks or is drawn: handed that part at
    // every refresh of the shapes, before they are applied.
    std::function<void(const QRect&)> fitWindow;

    // Whether a point (in this view's coordinates) falls in the click area.
    bool hitTest(const QPointF& point) const;
    // Re-applies the input region and, without a compositor, the visible shape. Cheap when unchanged.
    void refreshShapes();
    // Forgets what was applied, for a re-created native window.
    void invalidateShapes();

    QWidget* rootView() const { return rootView_; }
    // Lays out the view and its root view at once, also while hidden (Qt defers resize events then).
    void setGeometryNow(const QRect& geometry);

protected:
    void resizeEvent(QResizeEvent* event) override;

    // The part of this view that takes clicks or is drawn.
    QRect neededPart() const;

private:
    QRegion inputRegion() const;

    QWidget* rootView_;
    QRegion appliedInput_;
    QRegion appliedVisible_;
    bool applied_ = false;
};

} // namespace quorvel
