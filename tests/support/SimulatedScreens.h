#pragma once

#include "platform/Screens.h"

namespace quorvel::test {

// Screens and a pointer the test sets; every change of the screen list announces itself.
class SimulatedScreens final : public platform::Screens {
public:
    QList<platform::ScreenInfo> screens() const override { return list; }
    std::optional<platform::ScreenInfo> mainScreen() const override
    {
        if (mainIndex < 0 || mainIndex >= list.size())
            return std::nullopt;
        return list.at(mainIndex);
    }
    QPointF pointerLocation() const override { return pointer; }

    // Replaces the screens (the main one by index, -1 for none) and emits screensChanged.
    void setScreens(const QList<platform::ScreenInfo>& screens, int main = 0)
    {
        list = screens;
        mainIndex = main;
        Q_EMIT screensChanged();
    }

    // A screen with a camera notch: `inset` high, leaving `notchWidth` between the two menu-bar areas.
    static platform::ScreenInfo notched(const QRectF& frame, double inset, double notchWidth, const QString& name = QStringLiteral("Built-in"))
    {
        const double side = (frame.width() - notchWidth) / 2;
        platform::ScreenInfo info{name, frame, inset, QRectF(frame.left(), frame.top(), side, inset),
                                  QRectF(frame.right() - side, frame.top(), side, inset), 1};
        return info;
    }
    static platform::ScreenInfo plain(const QRectF& frame, const QString& name = QStringLiteral("External"))
    {
        return platform::ScreenInfo{name, frame, 0, std::nullopt, std::nullopt, 1};
    }

    QList<platform::ScreenInfo> list;
    int mainIndex = 0;
    QPointF pointer;
};

} // namespace quorvel::test
