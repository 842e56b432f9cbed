#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class SettingsEntrance;
class SettingsText;

// A captioned card of settings rows. The caption (upper case, small, 6 above the card) shows only
// with a title; the card is a rounded panel surface, glass or solid as the glass preference says.
// A card with an index takes part in its page's staggered entrance.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    SettingsSection(const std::optional<QString>& title, std::optional<int> index, AppSettings& settings,
                    AccessibilityPreferences& a11y, QWidget* parent = nullptr);

    // Appends a row (or any widget) to the card.
    void add(QWidget* row);
    QVBoxLayout* rows() const { return rows_; }
    QWidget* card() const { return card_; }
    SettingsText* caption() const { return caption_; }
    SettingsEntrance* entrance() const { return entrance_; }

private:
    SettingsText* caption_ = nullptr;
    QWidget* card_;
    QVBoxLayout* rows_;
    SettingsEntrance* entrance_;
};

} // namespace quorvel
