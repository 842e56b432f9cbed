#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class GlassButton;
class PermissionRequester;
class ProgressDots;
class StepTransition;

namespace platform {
class AccessibilityTrust;
}

// The first run's introduction in four steps, one at a time, over a footer with "Back", the progress
// dots and the primary button (Return presses it). Each step's content is built when the step is
// entered, so the demonstration restarts and the permission card reads afresh; the old one slides
// away as the new one slides in.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    enum class Step { welcome = 0, gesture = 1, permissions = 2, finish = 3 };

    static constexpr QSize contentSize{520, 560};

    struct Services {
        AppSettings& settings;
        AccessibilityPreferences& a11y;
        PermissionRequester& permissions;
        platform::AccessibilityTrust& trust;
        static Services shared();
    };

    WelcomeView(Services services, std::function<void()> onDone, QWidget* parent = nullptr);

    Step step() const { return step_; }
    bool wentBack() const { return goingBack_; }
    void go(Step target);

    QAbstractButton* backButton() const { return back_; }
    GlassButton* primaryButton() const { return primary_; }
    QWidget* content() const { return content_; }
    StepTransition* stepTransition() const { return transition_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildStep(Step step);
    QWidget* welcomeStep();
    QWidget* gestureStep();
    QWidget* permissionsStep();
    QWidget* finishStep();
    QWidget* footer();
    void primaryPressed();
    void refreshFooter(bool animated);
    void tintBack();

    Services services_;
    std::function<void()> onDone_;
    Step step_ = Step::welcome;
    bool goingBack_ = false;
    StepTransition* transition_ = nullptr;
    QWidget* content_ = nullptr;
    QAbstractButton* back_ = nullptr;
    GlassButton* primary_ = nullptr;
    ProgressDots* dots_ = nullptr;
};

} // namespace quorvel
