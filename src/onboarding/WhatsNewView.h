#pragma once

#include "onboarding/WhatsNew.h"

#include <QWidget>

#include <functional>

namespace quorvel {

class AppSettings;
class GlassButton;

namespace platform {
class Workspace;
}

// The release notes window's content: the note's headline and items over a footer with the link to
// the full changelog and "Continue", which the Return key also presses.
class WhatsNewView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize{470, 540};

    WhatsNewView(AppSettings& settings, platform::Workspace& workspace, WhatsNew::Entry entry,
                 std::function<void()> onDismiss, QWidget* parent = nullptr);

    const WhatsNew::Entry& entry() const { return entry_; }
    GlassButton* continueButton() const { return continueButton_; }
    static QUrl changelog();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* notes();
    QWidget* header();
    QWidget* items();
    QWidget* footer();

    AppSettings& settings_;
    platform::Workspace& workspace_;
    WhatsNew::Entry entry_;
    std::function<void()> onDismiss_;
    GlassButton* continueButton_ = nullptr;
};

} // namespace quorvel
