/*
 * Lists the audio outputs as chips in a strip that scrolls sideways, and passes the chosen one to
 * the controller. The chips are thrown away and built again whenever the controller reports new
 * devices or a new current output. A click selects the device first and then runs the close
 * callback, while the close button runs the callback alone. The controller is held weakly, so each
 * use after construction checks that it still exists.
 */
#include "notch/surface/AudioOutputRow.h"

#include "design/NotchColors.h"
#include "design/SymbolButton.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "notch/surface/AudioDeviceChip.h"
#include "services/AudioOutputController.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace quorvel {

namespace {
constexpr int kSpacing = 4;
constexpr double kSpeakerSide = 14;
constexpr double kCloseFontSize = 11;
} // namespace

AudioOutputRow::AudioOutputRow(AudioOutputController& audio, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , audio_(&audio)
    , onClose_(std::move(onClose))
    , scroll_(new QScrollArea(this))
    , strip_(new QWidget)
    , chipLayout_(new QHBoxLayout(strip_))
    , close_(new SymbolButton("xmark"_sym, kCloseFontSize, this))
{
    auto* row = new QHBoxLayout(this);
    // The speaker is painted, not laid out, so the left margin keeps its place free: 14 + 4 = 18
    // pixels.
    row->setContentsMargins(static_cast<int>(kSpeakerSide) + kSpacing, 0, 0, 0);
    row->setSpacing(kSpacing);

    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setSpacing(kSpacing);
    // Holds the strip at the natural size of its chips. With the scroll area told not to resize
    // it, the strip can grow wider than the viewport, and that difference is the scroll range.
    chipLayout_->setSizeConstraint(QLayout::SetFixedSize);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Hiding the bar does not disable it: its value still sets the scroll position, and
    // `eventFilter` moves it.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    scroll_->viewport()->setAutoFillBackground(false);
    // Wheel events reach the viewport, not this row, so they have to be caught there.
    scroll_->viewport()->installEventFilter(this);
    scroll_->setWidget(strip_);
    row->addWidget(scroll_, 1);

    close_->setHoverLift(1.12, 0.5);
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    row->addWidget(close_);

    connect(&audio, &AudioOutputController::devicesChanged, this, &AudioOutputRow::rebuildChips);
    connect(&audio, &AudioOutputController::currentIDChanged, this, &AudioOutputRow::rebuildChips);
    rebuildChips();
}

QList<AudioDeviceChip*> AudioOutputRow::chips() const
{
    QList<AudioDeviceChip*> result;
    // Follows the layout's order, which is that of the controller's device list.
    for (int i = 0; i < chipLayout_->count(); ++i) {
        if (auto* chip = qobject_cast<AudioDeviceChip*>(chipLayout_->itemAt(i)->widget()))
            result.append(chip);
    }
    return result;
}

void AudioOutputRow::rebuildChips()
{
    // A chip may be the sender of the click that led here, so old chips go later.
    while (QLayoutItem* item = chipLayout_->takeAt(0)) {
        if (QWidget* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        // `takeAt` hands over the layout item, but the chip still belongs to the strip. The item
        // can therefore go now while the chip waits for the event loop, hidden so that it does not
        // show beside its successor.
        delete item;
    }
    if (!audio_)
        return;
    // With no current output, no chip is marked active.
    const std::optional<quint32> current = audio_->currentID();
    const QList<AudioOutputController::Device>& devices = audio_->devices();
    for (int i = 0; i < devices.size(); ++i) {
        auto* chip = new AudioDeviceChip(devices[i], current && *current == devices[i].id, strip_);
        // The device is captured by copy, so the click does not depend on the controller's list
        // staying as it was.
        connect(chip, &QAbstractButton::clicked, this, [this, device = devices[i]] { chose(device); });
        chipLayout_->addWidget(chip);
        chip->show();
    }
    // Sized now rather than on the next layout pass, so the scroll range is right at once.
    chipLayout_->activate();
    strip_->adjustSize();
}

void AudioOutputRow::chose(const AudioOutputController::Device& device)
{
    if (audio_)
        audio_->select(device);
    if (onClose_)
        onClose_();
}

void AudioOutputRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The flag is never reset, so this widget asks for a refresh only the first time it is shown.
    if (!refreshed_ && audio_) {
        refreshed_ = true;
        audio_->refresh();
    }
}

bool AudioOutputRow::eventFilter(QObject* watched, QEvent* event)
{
    // A plain wheel scrolls the line sideways, as it has no other direction.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Touchpads may report pixels, which are used as they are. Otherwise the angle is divided
        // by 4, so a usual wheel notch of 120 scrolls 30 pixels.
        const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 4 : wheel->pixelDelta();
        // The stronger axis wins, and a tie goes to the vertical one. Adding the two would make a
        // slanted swipe jump.
        const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
        QScrollBar* bar = scroll_->horizontalScrollBar();
        // A positive step moves back towards the first chip. The bar itself limits the value to
        // its range, so no check is needed at either end.
        bar->setValue(bar->value() - step);
        // Marks the event as handled, so that the scroll area does not act on the same wheel
        // movement as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AudioOutputRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, height() / 2.0 - kSpeakerSide / 2, kSpeakerSide, kSpeakerSide);
    drawSymbol(painter, box, "speaker.wave.2"_sym, white(0.45));
}

} // namespace quorvel
