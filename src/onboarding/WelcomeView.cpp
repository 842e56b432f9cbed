/*
 * Builds the introduction's steps and moves between them. The constructor lays out the step area,
 * a divider and the footer, then presents the first step without animation. After that Back calls
 * go() directly, while the primary button and Return reach it through primaryPressed(). go()
 * changes step_ first and then builds a new step widget, hands it to the transition and brings the
 * footer into line, since these all depend on step_. On the last step the primary button runs
 * onDone_ instead.
 */
#include "onboarding/WelcomeView.h"

#include "design/AccessibilityPreferences.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "onboarding/ApplicationIcon.h"
#include "onboarding/FeatureRow.h"
#include "onboarding/NotchGestureDemo.h"
#include "onboarding/OnboardingPermissions.h"
#include "onboarding/ProgressDots.h"
#include "onboarding/StepTransition.h"
#include "onboarding/SurfaceCard.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Platform.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "settings/Binding.h"
#include "settings/ButtonStyle.h"
#include "settings/GlassButton.h"
#include "settings/GlassSwitch.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleList.h"
#include "settings/SymbolView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kStepSide = 30;
constexpr int kStepTop = 40;
constexpr int kFooterSide = 24;
constexpr int kFooterVertical = 16;
// Must equal the number of Step values: the dots get int(step_) as their index, here 0 to 3.
constexpr int kStepCount = 4;

SettingsText* text(const QString& words, double size, QFont::Weight weight, SettingsText::Tone tone)
{
    auto* label = new SettingsText(words, settingsStyle::font(size, weight), tone);
    label->setHorizontalAlignment(Qt::AlignHCenter);
    return label;
}

// A column of items `spacing` apart. A step's column ends in a stretch that pushes its items to the
// top (an aligned layout would give wrapping text only the height of one line).
QVBoxLayout* stepColumn(QWidget* step, int spacing)
{
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget* titled(const QString& title, double titleSize, const QString& subtitle, double subtitleSize)
{
    auto* block = new QWidget;
    // The block shares the column helper but has no closing stretch, so it takes no spare height
    // from the step around it.
    auto* lines = stepColumn(block, 8);
    lines->addWidget(text(title, titleSize, QFont::DemiBold, SettingsText::Tone::primary));
    lines->addWidget(text(subtitle, subtitleSize, QFont::Normal, SettingsText::Tone::secondary));
    return block;
}
} // namespace

// The struct holds references, so a view that stores it copies no service, and all four must
// outlive that view. The initializers follow the order of the members.
WelcomeView::Services WelcomeView::Services::shared()
{
    return {AppSettings::shared(), AccessibilityPreferences::shared(), PermissionRequester::shared(),
            platform::get<platform::AccessibilityTrust>()};
}

WelcomeView::WelcomeView(Services services, std::function<void()> onDone, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , onDone_(std::move(onDone))
{
    setFixedSize(contentSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    transition_ = new StepTransition(QMargins(kStepSide, kStepTop, kStepSide, 0));
    // The only stretch in this column, so the step area gets all the height that the divider and
    // footer leave.
    column->addWidget(transition_, 1);
    column->addWidget(new SettingsDivider);
    // Has to come before refreshFooter(), which uses the back_, primary_ and dots_ pointers that
    // footer() sets.
    column->addWidget(footer());
    content_ = buildStep(step_);
    // Without an animation the first step is simply there when the view appears.
    transition_->present(content_, StepTransition::Direction::forward, std::nullopt, false);
    refreshFooter(false);
}

void WelcomeView::go(Step target)
{
    // Set before the early return, so asking for the current step resets it to false. From finish
    // (3) to permissions (2) it becomes true; a second call for permissions compares 2 with 2 and
    // clears it.
    goingBack_ = int(target) < int(step_);
    if (target == step_)
        return;
    step_ = target;
    const bool reduceMotion = services_.a11y.reduceMotion();
    const Animation change = reduceMotion ? Motion::reduced() : Animation::spring(scaled(0.3), 1.0);
    // The step's content is replaced, never kept: a new demonstration, a fresh permission reading.
    content_ = buildStep(step_);
    // The transition owns the steps, which is why content_ could be overwritten above without
    // deleting the old widget: that one may still be sliding out.
    transition_->present(content_, goingBack_ ? StepTransition::Direction::back : StepTransition::Direction::forward,
                         change, reduceMotion);
    refreshFooter(true);
}

// Each call returns a new widget without a parent; the caller must pass it on to the transition,
// which takes ownership.
QWidget* WelcomeView::buildStep(Step step)
{
    switch (step) {
    case Step::welcome:
        return welcomeStep();
    case Step::gesture:
        return gestureStep();
    case Step::permissions:
        return permissionsStep();
    case Step::finish:
        return finishStep();
    }
    // Reached only by a value outside the enumerators, such as Step(4). With no default label in
    // the switch, a compiler can still warn when a new step is not handled.
    return welcomeStep();
}

QWidget* WelcomeView::welcomeStep()
{
    auto* step = new QWidget;
    auto* column = stepColumn(step, 18);
    column->addWidget(new ApplicationIcon(84, ApplicationIcon::Shadow{0.35, 14, 5}), 0, Qt::AlignHCenter);
    column->addWidget(titled(QStringLiteral("Welcome to Quorvel"), 26,
                             QStringLiteral("Your screen's notch, turned into something useful."), 14));
    auto* highlights = new QWidget;
    auto* rows = stepColumn(highlights, 13);
    // Replaces the zero margins set by stepColumn. Together with the outer spacing, the first row
    // starts 18 + 4 = 22 pixels below the subtitle.
    rows->setContentsMargins(0, 4, 0, 0);
    rows->addWidget(new FeatureRow("music.note"_sym, QStringLiteral("Now Playing"),
                                   QStringLiteral("Whatever your computer is playing \u2014 Music, Spotify, even YouTube."), 12, 2));
    rows->addWidget(new FeatureRow("tray.full"_sym, QStringLiteral("Shelf"),
                                   QStringLiteral("Drop files on the notch to park them, then drag them back out."), 12, 2));
    rows->addWidget(new FeatureRow("calendar"_sym, QStringLiteral("Your day"),
                                   QStringLiteral("Next event, local weather and battery, at a glance."), 12, 2));
    column->addWidget(highlights);
    column->addStretch(1);
    return step;
}

QWidget* WelcomeView::gestureStep()
{
    auto* step = new QWidget;
    auto* column = stepColumn(step, 20);
    column->addWidget(titled(QStringLiteral("Hover the notch"), 24,
                             QStringLiteral("That's the whole gesture. Quorvel stays completely invisible until your "
                                            "pointer reaches the top of the screen."),
                             13));
    column->addWidget(new NotchGestureDemo(1, services_.a11y), 0, Qt::AlignHCenter);
    column->addWidget(text(QStringLiteral("Try it after you finish setting up."), 12, QFont::Normal, SettingsText::Tone::secondary));
    column->addStretch(1);
    return step;
}

QWidget* WelcomeView::permissionsStep()
{
    auto* step = new QWidget;
    auto* column = stepColumn(step, 16);
    column->addWidget(titled(QStringLiteral("A few optional permissions"), 22,
                             QStringLiteral("Every one of these is optional, and each only switches off a single "
                                            "feature. You can change them any time in Settings."),
                             12.5));
    column->addWidget(new OnboardingPermissions(services_.settings, services_.permissions, services_.trust));
    column->addStretch(1);
    return step;
}

QWidget* WelcomeView::finishStep()
{
    AppSettings& settings = services_.settings;
    auto* step = new QWidget;
    auto* column = stepColumn(step, 18);
    auto* check = new SymbolView("checkmark.circle.fill"_sym, 54);
    // The palette is the view's own, because the check has no parent yet to take one from.
    check->setTint(settingsStyle::accent(palette()));
    column->addWidget(check, 0, Qt::AlignHCenter);
    column->addWidget(titled(QStringLiteral("You're set"), 24,
                             QStringLiteral("The notch is live. Hover it whenever you want it."), 13));
    auto* card = new SurfaceCard(settings, settingsStyle::cardRadius);
    // The binding names the getter, the setter and the change signal of the setting, so the value
    // stays in AppSettings and this step keeps no copy that could be lost when it is replaced.
    card->column()->addWidget(new SettingsRow(
        QStringLiteral("Open Quorvel at login"), "power"_sym, QStringLiteral("It runs quietly in the tray."),
        boundSwitch(Binding<bool>::of(&settings, &AppSettings::launchAtLogin, &AppSettings::setLaunchAtLogin,
                                      &AppSettings::launchAtLoginChanged))));
    card->column()->addWidget(new SettingsDivider);
    card->column()->addWidget(new SettingsRow(
        QStringLiteral("Liquid Glass"), "square.on.square.dashed"_sym,
        QStringLiteral("Translucent windows. Turn it off if you'd rather have solid panels."),
        glassSwitch(settings, services_.a11y)));
    column->addWidget(card);
    column->addStretch(1);
    return step;
}

QWidget* WelcomeView::footer()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(kFooterSide, kFooterVertical, kFooterSide, kFooterVertical);
    auto* back = new QPushButton(QStringLiteral("Back"));
    back->setFlat(true);
    // Tab can reach the button, but a click does not move the focus to it.
    back->setFocusPolicy(Qt::TabFocus);
    // Hidden on the first step without giving up its place.
    QSizePolicy keepsPlace = back->sizePolicy();
    // Otherwise the row would close up over the hidden button, and the dots would shift once it
    // appears on the second step.
    keepsPlace.setRetainSizeWhenHidden(true);
    back->setSizePolicy(keepsPlace);
    // The first step maps to itself, which go() ignores; subtracting one there would give
    // Step(-1). From permissions (2) it goes to gesture (1).
    connect(back, &QAbstractButton::clicked, this, [this] {
        go(step_ == Step::welcome ? Step::welcome : Step(int(step_) - 1));
    });
    // Set before tintBack(), which reads and changes the palette through back_.
    back_ = back;
    tintBack();
    row->addWidget(back_);
    row->addStretch(1);
    dots_ = new ProgressDots(kStepCount, services_.a11y);
    row->addWidget(dots_);
    row->addStretch(1);
    primary_ = new GlassButton(QStringLiteral("Continue"), glassProminentButtonStyle(services_.settings.useGlass()));
    // The constructor above needs a style for the present setting; here the function itself is
    // passed, so the style can be worked out again for another setting.
    primary_->followGlass(services_.settings, &glassProminentButtonStyle);
    connect(primary_, &QAbstractButton::clicked, this, &WelcomeView::primaryPressed);
    row->addWidget(primary_);
    return footer;
}

// The finish test comes first because adding one to the last step would give Step(4). The view
// does not close itself, and step_ stays at finish, so another press calls onDone_ again.
void WelcomeView::primaryPressed()
{
    if (step_ == Step::finish) {
        // Calling an empty std::function would throw, so a view without a callback does nothing
        // here.
        if (onDone_)
            onDone_();
        return;
    }
    go(Step(int(step_) + 1));
}

// Derives the whole footer from step_, so it must run after step_ has changed.
void WelcomeView::refreshFooter(bool animated)
{
    const bool first = step_ == Step::welcome;
    back_->setVisible(!first);
    // Disabled as well as hidden, so that click() called from code has no effect on the first step
    // either.
    back_->setEnabled(!first);
    primary_->setText(step_ == Step::finish ? QStringLiteral("Get Started") : QStringLiteral("Continue"));
    dots_->setCurrent(int(step_), animated);
}

// "Back" is text in the secondary colour of whichever theme the window has.
void WelcomeView::tintBack()
{
    QPalette colours = back_->palette();
    colours.setColor(QPalette::ButtonText, settingsStyle::secondary(palette()));
    back_->setPalette(colours);
}

void WelcomeView::changeEvent(QEvent* event)
{
    // A palette change can arrive before footer() has made the button, hence the null check.
    // tintBack() sets the palette of the button and not of the view, so it does not bring control
    // back here.
    if (event->type() == QEvent::PaletteChange && back_)
        tintBack();
    QWidget::changeEvent(event);
}

void WelcomeView::keyPressEvent(QKeyEvent* event)
{
    // The primary button is the window's default action.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Going through click() gives the key the same path as the mouse, and a disabled button
        // would ignore both.
        primary_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quorvel
