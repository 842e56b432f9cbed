#pragma once

#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

#include <QColor>

#include <functional>

namespace quorvel {

// A capsule with a short label (a preset length, "Again", "Done") that lights up in its accent
// under the pointer.
class PresetChip : public PressableButton {
    Q_OBJECT
public:
    PresetChip(const QString& label, const QColor& accent, std::function<void()> action, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QColor& accent() const { return accent_; }
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    QString label_;
    QColor accent_;
    bool hovering_ = false;
    AnimatedValue hover_;
};

} // namespace quorvel
