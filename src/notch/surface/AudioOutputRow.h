#pragma once

#include "services/AudioOutputController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace quorvel {

class AudioDeviceChip;
class SymbolButton;

// The header's output chooser: a speaker, a scrolling line of one chip per output device (a click
// makes that device the default output and returns the header to its clock row), and a close button.
// The list is read afresh whenever the row appears and follows the controller while it is open.
class AudioOutputRow : public QWidget {
    Q_OBJECT
public:
    AudioOutputRow(AudioOutputController& audio, std::function<void()> onClose, QWidget* parent = nullptr);

    QList<AudioDeviceChip*> chips() const;
    SymbolButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildChips();
    void chose(const AudioOutputController::Device& device);

    QPointer<AudioOutputController> audio_;
    std::function<void()> onClose_;
    QScrollArea* scroll_;
    QWidget* strip_;
    QHBoxLayout* chipLayout_;
    SymbolButton* close_;
    bool refreshed_ = false;
};

} // namespace quorvel
