#pragma once

#include "design/Animation.h"
#include "design/PanelLayout.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class AccentPicker;
class AccessibilityPreferences;
class AppSettings;
class SegmentedPicker;
class SettingsDivider;
class SettingsNote;
class SettingsReveal;
class SettingsRow;
class SettingsSliderRow;
class SettingsStackedRow;
class SettingsSwitch;

// The settings' look page: the windows' theme, the accent, the glass and its strength, the panel's
// layout and two motion preferences. Every control writes its preference at once; what follows from
// a change (the layout's width snap, for one) belongs to the preferences store.
class AppearanceTab : public QWidget {
    Q_OBJECT
public:
    AppearanceTab(AppSettings& settings, AccessibilityPreferences& a11y, QWidget* parent = nullptr);

    static QString layoutDescription(PanelLayout layout);
    static QString speedLabel(double speed);

    SegmentedPicker* themePicker() const { return themePicker_; }
    AccentPicker* accentPicker() const { return accentPicker_; }
    SettingsSwitch* glassSwitch() const { return glassSwitch_; }
    SettingsStackedRow* intensityRow() const { return intensityRow_; }
    SegmentedPicker* intensityPicker() const { return intensityPicker_; }
    SettingsNote* transparencyNote() const { return transparencyNote_; }
    SettingsStackedRow* layoutRow() const { return layoutRow_; }
    SegmentedPicker* layoutPicker() const { return layoutPicker_; }
    SettingsNote* layoutNote() const { return layoutNote_; }
    SettingsSliderRow* speedRow() const { return speedRow_; }
    SettingsNote* reduceMotionNote() const { return reduceMotionNote_; }
    // Whether the intensity row is drawn at half strength.
    bool intensityDimmed() const;

private:
    QWidget* themeSection();
    QWidget* accentSection();
    QWidget* glassSection();
    QWidget* layoutSection();
    QWidget* motionSection();
    std::optional<Animation> change(bool animated) const;
    void refreshGlass(bool animated);
    void refreshLayout(bool animated);
    void refreshMotion(bool animated);

    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    SegmentedPicker* themePicker_ = nullptr;
    AccentPicker* accentPicker_ = nullptr;
    SettingsSwitch* glassSwitch_ = nullptr;
    SettingsStackedRow* intensityRow_ = nullptr;
    SegmentedPicker* intensityPicker_ = nullptr;
    SettingsReveal* transparency_ = nullptr;
    SettingsNote* transparencyNote_ = nullptr;
    SettingsStackedRow* layoutRow_ = nullptr;
    SegmentedPicker* layoutPicker_ = nullptr;
    SettingsReveal* layoutHint_ = nullptr;
    SettingsNote* layoutNote_ = nullptr;
    SettingsSliderRow* speedRow_ = nullptr;
    SettingsNote* reduceMotionNote_ = nullptr;
    SettingsReveal* reduceMotion_ = nullptr;
};

} // namespace quorvel
