#pragma once

#include "design/PressableButton.h"

#include <QString>

#include <functional>

namespace quorvel {

// The small white icon button of a module's header (clear, cancel): dimmed at rest, lifted under the
// pointer, and running its action at once when clicked, without asking.
class ModuleIconButton : public PressableButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 11;

    ModuleIconButton(const QString& symbol, const QString& helpText, std::function<void()> action,
                     QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;

private:
    QString symbol_;
};

} // namespace quorvel
