#include "notch/NotchPanel.h"

#include "notch/PassthroughHostingView.h"
#include "platform/Platform.h"
#include "platform/WindowShaper.h"

#include <QBackingStore>
#include <QEvent>

namespace quorvel {

namespace {
platform::WindowShaper::PanelHosting hosting()
{
    return platform::isInstalled<platform::WindowShaper>() ? platform::get<platform::WindowShaper>().panelHosting()
                                                           : platform::WindowShaper::PanelHosting{};
}

Qt::WindowFlags panelFlags()
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
        | Qt::NoDropShadowWindowHint;
    if (hosting().bypassWindowManager)
        flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}
} // namespace

NotchPanel::NotchPanel(const QRect& frame, PassthroughHostingView* content)
    : QWidget(nullptr, panelFlags())
    , content_(content)
    , followsClickArea_(hosting().windowFollowsClickArea)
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
    if (followsClickArea_)
        content_->fitWindow = [this](const QRect& part) { cover(part); };
    setFrame(frame);
    followShaper();
}

void NotchPanel::followShaper()
{
    if (!platform::isInstalled<platform::WindowShaper>())
        return;
    auto& shaper = platform::get<platform::WindowShaper>();
    // A compositor that stops (or starts) while the panel is up changes whether the window must carry
    // the silhouette's bounding shape; waiting for the next redraw would leave a black box on screen.
    connect(&shaper, &platform::WindowShaper::compositorChanged, this, [this] { content_->refreshShapes(); });
    // What a growing silhouette uncovers is already drawn in the backing store: shown, not repainted.
    connect(&shaper, &platform::WindowShaper::shapeUncovered, this, [this](QWindow* window, const QRegion& region) {
        if (window == windowHandle() && backingStore())
            backingStore()->flush(region, window);
    });
}

void NotchPanel::setFrame(const QRect& frame)
{
    frame_ = frame;
    if (followsClickArea_) {
        // The window goes straight to its part of the new frame, which the refresh measures.
        content_->setGeometryNow(QRect(-covered_.topLeft(), frame.size()));
        covered_ = QRect();
        content_->refreshShapes();
        return;
    }
    covered_ = QRect(QPoint(0, 0), frame.size());
    setFixedSize(frame.size());
    setGeometry(frame);
    // Laid out now, not at the next show: the click area is measured from the content's bounds.
    content_->setGeometryNow(QRect(QPoint(0, 0), frame.size()));
    content_->refreshShapes();
}

void NotchPanel::cover(const QRect& part)
{
    QRect wanted = part.intersected(QRect(QPoint(0, 0), frame_.size()));
    // An X window cannot be empty: one pixel at the top centre, which takes no clicks.
    if (wanted.isEmpty())
        wanted = QRect(frame_.width() / 2, 0, 1, 1);
    if (wanted == covered_)
        return;
    covered_ = wanted;
    setFixedSize(wanted.size());
    setGeometry(wanted.translated(frame_.topLeft()));
    content_->setGeometryNow(QRect(-wanted.topLeft(), frame_.size()));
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
    // Making the native window prepares it, through its WinIdChange; one made before is prepared again.
    if (testAttribute(Qt::WA_WState_Created))
        applyRoleAndShapes();
    else
        winId();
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
    content_->setGeometryNow(followsClickArea_ ? QRect(-covered_.topLeft(), frame_.size()) : rect());
    content_->refreshShapes();
}

} // namespace quorvel
