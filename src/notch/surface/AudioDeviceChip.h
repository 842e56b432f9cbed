#pragma once

#include "design/AnimatedValue.h"
#include "design/PressableButton.h"
#include "services/AudioOutputController.h"

namespace quorvel {

// One output device in the output chooser: its symbol and name on a capsule, in the accent colour
// when it is the current output. Always at its natural size, so the whole name shows.
class AudioDeviceChip : public PressableButton {
    Q_OBJECT
public:
    AudioDeviceChip(const AudioOutputController::Device& device, bool isActive, QWidget* parent = nullptr);

    static QString helpText(const QString& deviceName, bool isActive);
    // Text and capsule colours for a state; `hover` runs from 0 (away) to 1 (under the pointer).
    static QColor foreground(bool isActive, const QColor& accent, double hover);
    static QColor background(bool isActive, const QColor& accent, double hover);

    const AudioOutputController::Device& device() const { return device_; }
    bool isActive() const { return isActive_; }
    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    AudioOutputController::Device device_;
    bool isActive_;
    QString symbol_;
    AnimatedValue hover_;
};

} // namespace quorvel
