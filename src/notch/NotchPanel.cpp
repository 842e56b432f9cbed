#include "notch/NotchPanel.h"

#include "notch/PassthroughHostingView.h"
#include "platform/Platform.h"
#include "platform/WindowShaper.h"

#include <QEvent>

namespace quorvel {

NotchPanel::NotchPanel(const QRect& frame, PassthroughHostingView* content)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::NoDropShadowWindowHint)
    , content_(content)
{
    setObjectName(QStringLiteral("NotchPanel"));
    setWindowTitle(QStringLiteral("Quorvel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // Qt shows tooltips only over the active window, and this one is never activated.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    content_->setParent(this);
    setFrame(frame);
    followCompositor();
}

// A compositor that stops (or starts) while the panel is up changes whether the window must carry the
// silhouette's bounding shape; waiting for the next redraw would leave a black box on screen.
void NotchPanel::followCompositor()
{
    if (!platform::isInstalled<platform::WindowShaper>())
        return;
    connect(&platform::get<platform::WindowShaper>(), &platform::WindowShaper::compositorChanged, this,
            [this] { content_->refreshShapes(); });
}

void NotchPanel::setFrame(const QRect& frame)
{
    setFixedSize(frame.size());
    setGeometry(frame);
    // Laid out now, not at the next show: the click area is measured from the content's bounds.
    content_->setGeometryNow(QRect(QPoint(0, 0), frame.size()));
    content_->refreshShapes();
}

void NotchPanel::orderFront()
{
    // Shape first, then show: shaping a window already mapped under the pointer replays stale
    // enter and leave events.
    prepareNativeWindow();
    show();
    raise();
}

void NotchPanel::prepareNativeWindow()
{
    winId();
    applyRoleAndShapes();
}

void NotchPanel::applyRoleAndShapes()
{
    if (platform::isInstalled<platform::WindowShaper>())
        platform::get<platform::WindowShaper>().preparePanel(windowHandle());
    content_->invalidateShapes();
    content_->refreshShapes();
}

bool NotchPanel::event(QEvent* event)
{
    // A re-created native window loses its shapes and role.
    if (event->type() == QEvent::WinIdChange && testAttribute(Qt::WA_WState_Created)) {
        const bool result = QWidget::event(event);
        applyRoleAndShapes();
        return result;
    }
    return QWidget::event(event);
}

void NotchPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    content_->setGeometryNow(rect());
    content_->refreshShapes();
}

} // namespace quorvel
