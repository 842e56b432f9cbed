#pragma once

#include "foundation/RepeatingTimer.h"
#include "services/CountdownState.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class AppSettings;
class ContentCrossfade;
class CountdownRing;
class ModuleHeader;
class TimerCancelButton;
class TimerControl;
class TimerModel;

// The countdown pane: preset chips while idle, the ring with pause/resume and "Add a minute" while a
// countdown runs or is paused, and "Time's up" with "Again" and "Done" once it ran out. It only calls
// the model; its one schedule redraws the running face four times a second while that face is shown.
// The faces crossfade into each other as the countdown starts, ends and is acknowledged.
class TimerView : public QWidget {
    Q_OBJECT
public:
    enum class Face { idle, running, finished };

    static constexpr double redrawInterval = 0.25;
    static constexpr double extension = 60;

    TimerView(TimerModel& timer, bool compact, bool showsHeader, AppSettings& settings, QWidget* parent = nullptr);

    static Face face(const std::optional<QDateTime>& finishedAt, const CountdownState& state);
    // The presets offered as chips: the compact pane leaves out the longest.
    static QList<double> offeredPresets(bool compact);
    // How much of the countdown has passed at `uptime` (the scheduler's monotonic clock), 0 ... 1.
    static double progress(const CountdownState& state, double uptime);
    static QString statusText(bool paused) { return paused ? QStringLiteral("Paused") : QStringLiteral("Counting down"); }
    static double ringSize(bool compact) { return compact ? 54 : 104; }
    static double bellSize(bool compact) { return compact ? 18 : 26; }

    Face currentFace() const { return face_; }
    QWidget* faceWidget() const { return faceWidget_; }
    ModuleHeader* header() const { return header_; }
    TimerCancelButton* cancelButton() const { return cancelButton_; }
    // The running face's parts (absent on the other faces).
    CountdownRing* ring() const { return ring_; }
    TimerControl* playPauseControl() const { return playPause_; }
    QString shownStatus() const;
    const ContentCrossfade& faceChange() const { return *faceChange_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void modelChanged();
    void changeFace();
    // Replaces the face; with `animated`, the old one fades out while the new one fades in.
    void buildFace(bool animated);
    QWidget* buildIdleFace();
    QWidget* buildRunningFace();
    QWidget* buildFinishedFace();
    void refreshRunningFace();
    void togglePause();
    QColor accent() const;

    QPointer<TimerModel> timer_;
    bool compact_;
    AppSettings& settings_;
    QVBoxLayout* layout_;
    ModuleHeader* header_ = nullptr;
    TimerCancelButton* cancelButton_ = nullptr;
    Face face_ = Face::idle;
    bool faceChangePending_ = false;
    QWidget* faceWidget_ = nullptr;
    CountdownRing* ring_ = nullptr;
    TimerControl* playPause_ = nullptr;
    QLabel* status_ = nullptr;
    RepeatingTimer redraw_;
    ContentCrossfade* faceChange_;
};

} // namespace quorvel
