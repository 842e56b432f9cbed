/*
 * Answers questions about screens and the pointer by asking Qt anew on each call, so no screen
 * list is kept that could go stale. Screens being added, removed, resized or made primary all end
 * in the one signal `screensChanged`, after which a listener asks again.
 */
#include "platform/linux/QtScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace quorvel::platform::linux_backend {

QtScreens::QtScreens()
{
    // Screens already present are not announced by `screenAdded`, so they are followed here.
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        Q_EMIT screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Screens::screensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &Screens::screensChanged);
}

void QtScreens::follow(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &Screens::screensChanged);
}

ScreenInfo QtScreens::describe(const QScreen& screen)
{
    // Qt's geometry is in device-independent pixels: a frame of 1920x1080 with a ratio of 2 covers
    // 3840x2160 physical ones.
    ScreenInfo info;
    info.name = screen.name();
    info.frame = QRectF(screen.geometry());
    info.devicePixelRatio = screen.devicePixelRatio();
    return info;
}

QList<ScreenInfo> QtScreens::screens() const
{
    QList<ScreenInfo> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append(describe(*screen));
    return result;
}

std::optional<ScreenInfo> QtScreens::mainScreen() const
{
    // The screen of the window with the keyboard focus, as a desktop user would call "the main one";
    // without a focused window, the primary screen.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (const QScreen* screen = focus ? focus->screen() : QGuiApplication::primaryScreen())
        return describe(*screen);
    // Reached when Qt has no screen to name.
    return std::nullopt;
}

QPointF QtScreens::pointerLocation() const
{
    return QPointF(QCursor::pos());
}

} // namespace quorvel::platform::linux_backend
