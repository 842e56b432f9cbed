#pragma once

#include "settings/FocusRing.h"
#include "design/AnimatedValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class SettingsText;
class SymbolView;

// One line of a settings card: an optional icon, the title with an optional status badge and an
// optional description under it, and a trailing control. Only a row that highlights on hover draws
// anything behind itself. A row given an action is itself a link: the pointer or Space/Return on it
// runs the action.
class SettingsRow : public QWidget {
    Q_OBJECT
public:
    struct Badge {
        QString symbol;
        QColor tint;

        bool operator==(const Badge&) const = default;
    };

    static constexpr double hoverOpacity = 0.06;

    SettingsRow(const QString& title, const std::optional<QString>& symbol = {},
                const std::optional<QString>& description = {}, QWidget* control = nullptr, QWidget* parent = nullptr);

    QString title() const { return title_; }
    std::optional<QString> description() const { return description_; }
    void setDescription(const std::optional<QString>& description);
    void setSymbolTint(const std::optional<QColor>& tint);
    void setSymbol(const QString& symbol);
    SymbolView* icon() const { return icon_; }
    std::optional<Badge> badge() const { return badge_; }
    void setBadge(const std::optional<Badge>& badge);
    SymbolView* badgeView() const { return badgeView_; }

    bool highlightsOnHover() const { return highlightsOnHover_; }
    void setHighlightsOnHover(bool highlights);
    bool hovering() const { return hovering_; }
    // The fill behind the row now (0 when not hovered, or without the highlight).
    double highlightOpacity() const { return highlight_.value(); }

    // Replaces the trailing control (the previous one is deleted); none leaves the slot empty.
    void setControl(QWidget* control);
    QWidget* control() const { return control_; }

    void setAction(std::function<void()> action);
    // Text and icon at half strength, for a disabled row.
    void setDimmed(bool dimmed);

    // The pointer entered (true) or left the row.
    void setHovering(bool hovering);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool reduceMotion() const;

    QString title_;
    std::optional<QString> description_;
    std::optional<Badge> badge_;
    QHBoxLayout* layout_;
    SymbolView* icon_ = nullptr;
    SettingsText* titleText_;
    SymbolView* badgeView_;
    SettingsText* descriptionText_;
    QWidget* control_ = nullptr;
    std::function<void()> action_;
    bool highlightsOnHover_ = false;
    bool hovering_ = false;
    AnimatedValue highlight_{0};
    FocusRing focusRing_;
};

} // namespace quorvel
