#pragma once

#include "design/AnimatedValue.h"

#include <QList>
#include <QWidget>

namespace quorvel {

class AppSettings;
class SettingsTabButton;

// The settings window's row of tabs on a capsule, with the one pill that marks the selected tab and
// travels to the next one when the selection moves.
class SettingsTabBar : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString title;
        QString symbol;
    };

    SettingsTabBar(const QList<Entry>& entries, AppSettings& settings, QWidget* parent = nullptr);

    QList<SettingsTabButton*> buttons() const { return buttons_; }
    int selected() const { return selected_; }
    // Marks `index` selected; the pill moves there, springing when `animated`.
    void setSelected(int index, bool animated);
    // Where the pill is drawn now.
    QRectF pillRect() const;

Q_SIGNALS:
    // The user picked the tab at `index` (click, Space/Return, or arrows from a neighbour).
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF targetRect(int index) const;

    AppSettings& settings_;
    QList<SettingsTabButton*> buttons_;
    int selected_ = 0;
    AnimatedValue pillLeft_{0};
    AnimatedValue pillWidth_{0};
};

} // namespace quorvel
