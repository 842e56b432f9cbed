/*
 * Derives the window's clickable region and visible shape from callbacks that the owner sets, and
 * hands them to the platform's window shaper. The callbacks are asked again at each refreshShapes,
 * so the owner has to call it after the geometry changes. The last applied regions are kept, and
 * an unchanged one is not sent again until invalidateShapes drops that memory.
 */
#include "notch/PassthroughHostingView.h"

#include "platform/Platform.h"
#include "platform/WindowShaper.h"

#include <QWindow>

#include <cmath>

namespace quorvel {

namespace {
// Whole pixels that cover the rectangle, so no clickable sliver is lost to rounding.
QRect coveringRect(const QRectF& rect)
{
    const int left = static_cast<int>(std::floor(rect.left()));
    const int top = static_cast<int>(std::floor(rect.top()));
    const int right = static_cast<int>(std::ceil(rect.right()));
    const int bottom = static_cast<int>(std::ceil(rect.bottom()));
    // QRect takes its bottom right corner as inclusive, hence the minus one. A span from 10.2 to
    // 20.5 floors to 10 and ceils to 21, giving pixels 10 to 20.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
} // namespace

PassthroughHostingView::PassthroughHostingView(QWidget* rootView, QWidget* parent)
    : QWidget(parent)
    , rootView_(rootView)
{
    setAttribute(Qt::WA_TranslucentBackground);
    rootView_->setParent(this);
    rootView_->setGeometry(rect());
}

bool PassthroughHostingView::hitTest(const QPointF& point) const
{
    if (!activeRectProvider)
        return false;
    return activeRectProvider().contains(point);
}

QRegion PassthroughHostingView::inputRegion() const
{
    if (!activeRectProvider)
        return {};
    const QRectF active = activeRectProvider();
    if (active.isEmpty())
        return {};
    // The provider answers in this view's coordinates, while the shaper is given the window's
    // handle, so the offset within the window is added.
    return QRegion(coveringRect(active)).translated(mapTo(window(), QPoint(0, 0)));
}

QRect PassthroughHostingView::neededPart() const
{
    QRect part = activeRectProvider ? coveringRect(activeRectProvider()) : QRect();
    // An empty rectangle at the origin becomes a null QRect, which the union ignores.
    if (paintedBoundsProvider)
        part |= coveringRect(paintedBoundsProvider());
    return part;
}

void PassthroughHostingView::refreshShapes()
{
    // First, so the regions below are measured in the window as it will be.
    if (fitWindow)
        fitWindow(neededPart());
    // The handle is null until the native window exists; applied_ is then left alone, so a later
    // refresh still does the first application.
    QWindow* handle = window()->windowHandle();
    if (!handle || !platform::isInstalled<platform::WindowShaper>())
        return;
    auto& shaper = platform::get<platform::WindowShaper>();
    const QRegion input = inputRegion();
    if (!applied_ || input != appliedInput_) {
        shaper.setInputRegion(handle, input);
        appliedInput_ = input;
    }
    const QRegion visible = (!shaper.hasCompositor() && visibleShapeProvider)
        ? visibleShapeProvider().translated(mapTo(window(), QPoint(0, 0)))
        : QRegion();
    if (!applied_ || visible != appliedVisible_) {
        shaper.setVisibleShape(handle, visible);
        appliedVisible_ = visible;
    }
    applied_ = true;
}

void PassthroughHostingView::invalidateShapes()
{
    applied_ = false;
}

void PassthroughHostingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rootView_->setGeometry(rect());
}

void PassthroughHostingView::setGeometryNow(const QRect& geometry)
{
    setGeometry(geometry);
    rootView_->setGeometry(rect());
}

} // namespace quorvel
