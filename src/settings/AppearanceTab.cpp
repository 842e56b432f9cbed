/*
 * Builds the Appearance page from five sections and keeps their dependent parts in step with the
 * settings and the accessibility preferences. Controls write straight to the settings, and the
 * change signals then update the pickers and run the refresh methods, so a change made elsewhere
 * takes the same path as a click. The glass, layout and motion sections each end with an
 * unanimated refresh, which puts the page in its right state before it is used. Those refreshes
 * use the member pointers unchecked, so a builder must create its widgets before that call.
 */
#include "settings/AppearanceTab.h"

#include "design/AccessibilityPreferences.h"
#include "design/GlassIntensity.h"
#include "design/SymbolName.h"
#include "design/WindowTheme.h"
#include "preferences/AppSettings.h"
#include "settings/AccentPicker.h"
#include "settings/GlassSwitch.h"
#include "settings/SegmentedPicker.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsNote.h"
#include "settings/SettingsReveal.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsSliderRow.h"
#include "settings/SettingsStackedRow.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsToggleList.h"

#include <QVBoxLayout>

namespace quorvel {

namespace {

// A segmented picker over an enumeration's cases, bound two-way to one preference.
template <typename Enum, typename Getter, typename Setter, typename Signal>
SegmentedPicker* enumPicker(AppSettings& settings, const QList<Enum>& cases, const QStringList& labels, Getter get,
                            Setter set, Signal changed)
{
    // Labels and cases are paired by position, so both lists need the same order and length. The
    // picker is the context of both connections, so they end with it, but the settings are
    // captured by reference and must outlive it.
    auto* picker = new SegmentedPicker(labels);
    auto follow = [picker, &settings, cases, get] {
        // A value that is not among the cases gives -1, which is passed on to the picker.
        picker->setCurrentIndex(static_cast<int>(cases.indexOf(std::invoke(get, settings))));
    };
    QObject::connect(picker, &SegmentedPicker::activated, picker, [&settings, cases, set](int index) {
        // With three cases, indexes 0 to 2 write a value, while -1 or 3 is ignored instead of
        // reading past the list.
        if (index >= 0 && index < cases.size())
            std::invoke(set, settings, cases.at(index));
    });
    QObject::connect(&settings, changed, picker, follow);
    // The signal reports only later changes, so the stored value is loaded once by hand.
    follow();
    return picker;
}

} // namespace

AppearanceTab::AppearanceTab(AppSettings& settings, AccessibilityPreferences& a11y, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , a11y_(a11y)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(settingsStyle::pageSpacing);
    // The builders number their sections 0 to 4 in this same order; a section that moves needs its
    // number changed too.
    layout->addWidget(themeSection());
    layout->addWidget(accentSection());
    layout->addWidget(glassSection());
    layout->addWidget(layoutSection());
    layout->addWidget(motionSection());
    layout->addStretch(1);
}

QString AppearanceTab::layoutDescription(PanelLayout layout)
{
    // Every value other than `focused` gets the side-by-side text, so a further layout would need
    // its own branch.
    return layout == PanelLayout::focused ? QStringLiteral("One module, larger, with pills to switch between them.")
                                          : QStringLiteral("Media, calendar and your tools side by side.");
}

QString AppearanceTab::speedLabel(double speed)
{
    // One decimal is always shown, so 1 becomes "1.0×" and 0.5 becomes "0.5×".
    return QString::asprintf("%.1f×", speed);
}

QWidget* AppearanceTab::themeSection()
{
    auto* section = new SettingsSection(QStringLiteral("Theme"), 0, settings_, a11y_);
    // The three labels must follow the order of windowTheme::allCases(), or a click would store a
    // different theme from the one it names.
    themePicker_ = enumPicker(settings_, windowTheme::allCases(), {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")},
                              &AppSettings::windowTheme, &AppSettings::setWindowTheme, &AppSettings::windowThemeChanged);
    section->add(new SettingsStackedRow(
        QStringLiteral("Windows"), "circle.lefthalf.filled"_sym,
        QStringLiteral("Applies to this window, the welcome screen and the tray panel. The notch itself stays black by "
                       "design — that's what lets it disappear into the cutout."),
        themePicker_));
    return section;
}

QWidget* AppearanceTab::accentSection()
{
    auto* section = new SettingsSection(QStringLiteral("Accent"), 1, settings_, a11y_);
    accentPicker_ = new AccentPicker(
        Binding<QString>::of(&settings_, &AppSettings::accentHex, &AppSettings::setAccentHex, &AppSettings::accentHexChanged));
    section->add(new SettingsStackedRow(
        QStringLiteral("Colour"), "paintpalette"_sym,
        QStringLiteral("Tints controls, the selected tab and today's date in the calendar. The glow around album art keeps "
                       "following the artwork."),
        accentPicker_));
    return section;
}

QWidget* AppearanceTab::glassSection()
{
    auto* section = new SettingsSection(QStringLiteral("Glass"), 2, settings_, a11y_);
    // The qualification is needed: inside the class the plain name finds the accessor
    // glassSwitch(), which takes no arguments and hides the free function.
    glassSwitch_ = quorvel::glassSwitch(settings_, a11y_);
    section->add(new SettingsRow(QStringLiteral("Liquid Glass"), "square.on.square.dashed"_sym,
                                 QStringLiteral("Translucent panels that pick up the desktop behind them."), glassSwitch_));
    section->add(new SettingsDivider);
    intensityPicker_ = enumPicker(settings_, glassIntensity::allCases(),
                                  {QStringLiteral("Light"), QStringLiteral("Medium"), QStringLiteral("Heavy")},
                                  &AppSettings::glassIntensity, &AppSettings::setGlassIntensity,
                                  &AppSettings::glassIntensityChanged);
    intensityRow_ = new SettingsStackedRow(QStringLiteral("Intensity"), "slider.horizontal.below.rectangle"_sym,
                                           QStringLiteral("How much frost sits between you and the desktop."), intensityPicker_);
    section->add(intensityRow_);
    transparency_ = new SettingsReveal;
    // The divider sits inside the reveal so that it comes and goes with the note; added to the
    // section, it would stay behind as a stray line.
    transparency_->add(new SettingsDivider);
    transparencyNote_ = new SettingsNote(QStringLiteral("Reduce Transparency is on in the desktop's settings, so panels are "
                                                        "solid regardless of these options."),
                                         SettingsNote::Tone::info);
    transparency_->add(transparencyNote_);
    section->add(transparency_);
    // Either signal runs the whole refresh, which reads both preferences afresh, so it does not
    // matter which one changed or in what order.
    connect(&settings_, &AppSettings::useGlassChanged, this, [this] { refreshGlass(true); });
    connect(&a11y_, &AccessibilityPreferences::reduceTransparencyChanged, this, [this] { refreshGlass(true); });
    refreshGlass(false);
    return section;
}

bool AppearanceTab::intensityDimmed() const
{
    return intensityRow_->isDimmed();
}

std::optional<Animation> AppearanceTab::change(bool animated) const
{
    // Reduce Motion is read on each call, so a change to it applies from the next transition on.
    // The first refresh passes false and gets no animation.
    return animated ? std::optional<Animation>(SettingsReveal::change(a11y_.reduceMotion())) : std::nullopt;
}

void AppearanceTab::refreshGlass(bool animated)
{
    const bool glass = settings_.useGlass();
    // Disabling stops input and dimming changes the look, so both must follow the same value. The
    // chosen intensity is not touched and is still there when glass comes back.
    intensityPicker_->setEnabled(glass);
    intensityRow_->setDimmed(!glass, change(animated));
    // Depends on Reduce Transparency alone, so the note also shows while glass is off.
    transparency_->setRevealed(a11y_.reduceTransparency(), change(animated));
}

QWidget* AppearanceTab::layoutSection()
{
    auto* section = new SettingsSection(QStringLiteral("Layout"), 3, settings_, a11y_);
    // As with the theme, the labels must follow the order of panelLayout::allCases().
    layoutPicker_ = enumPicker(settings_, panelLayout::allCases(), {QStringLiteral("All at once"), QStringLiteral("One at a time")},
                               &AppSettings::panelLayout, &AppSettings::setPanelLayout, &AppSettings::panelLayoutChanged);
    layoutRow_ = new SettingsStackedRow(QStringLiteral("Panel"), "rectangle.split.3x1"_sym,
                                        layoutDescription(settings_.panelLayout()), layoutPicker_);
    section->add(layoutRow_);
    layoutHint_ = new SettingsReveal;
    layoutHint_->add(new SettingsDivider);
    layoutNote_ = new SettingsNote(QStringLiteral("Switching layouts resets the panel width to suit it — a width chosen for "
                                                  "three columns leaves a lot of empty space with one."),
                                   SettingsNote::Tone::info);
    layoutHint_->add(layoutNote_);
    section->add(layoutHint_);
    connect(&settings_, &AppSettings::panelLayoutChanged, this, [this] { refreshLayout(true); });
    refreshLayout(false);
    return section;
}

void AppearanceTab::refreshLayout(bool animated)
{
    // One read drives both results: `focused` gives the single-module text and opens the hint, and
    // any other layout gives the side-by-side text and closes it.
    const PanelLayout layout = settings_.panelLayout();
    layoutRow_->row()->setDescription(layoutDescription(layout));
    layoutHint_->setRevealed(layout == PanelLayout::focused, change(animated));
}

QWidget* AppearanceTab::motionSection()
{
    auto* section = new SettingsSection(QStringLiteral("Motion"), 4, settings_, a11y_);
    section->add(new SettingsRow(
        QStringLiteral("Ambient glow"), "sparkles"_sym, QStringLiteral("A thin line of the artwork's colour hugging the panel edge."),
        boundSwitch(Binding<bool>::of(&settings_, &AppSettings::ambientGlow, &AppSettings::setAmbientGlow,
                                      &AppSettings::ambientGlowChanged))));
    section->add(new SettingsDivider);
    // The 0.1 here fits the single decimal of speedLabel(); with a finer step, different speeds
    // would share one label.
    speedRow_ = new SettingsSliderRow(
        QStringLiteral("Animation speed"), "speedometer"_sym, QStringLiteral("Scales every transition in the app."),
        Binding<double>::of(&settings_, &AppSettings::animationSpeed, &AppSettings::setAnimationSpeed,
                            &AppSettings::animationSpeedChanged),
        {0.5, 2.0, 0.1}, &AppearanceTab::speedLabel);
    section->add(speedRow_);
    reduceMotionNote_ = new SettingsNote(QStringLiteral("Reduce Motion is on in the desktop's settings, so animations are "
                                                        "shortened to plain fades regardless of this setting."),
                                         SettingsNote::Tone::info);
    reduceMotion_ = new SettingsReveal;
    // This reveal holds the note alone, without the divider that the glass and layout reveals
    // carry.
    reduceMotion_->add(reduceMotionNote_);
    section->add(reduceMotion_);
    connect(&a11y_, &AccessibilityPreferences::reduceMotionChanged, this, [this] { refreshMotion(true); });
    refreshMotion(false);
    return section;
}

void AppearanceTab::refreshMotion(bool animated)
{
    const bool reduce = a11y_.reduceMotion();
    // Only the row is disabled. The stored speed is not written, so the user's choice survives
    // while Reduce Motion is on.
    speedRow_->setDisabled(reduce);
    // change() reads the same preference, so switching Reduce Motion on already affects the way
    // this note appears.
    reduceMotion_->setRevealed(reduce, change(animated));
}

} // namespace quorvel
