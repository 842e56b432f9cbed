#pragma once

#include <QWidget>

namespace quorvel {

// The hairline between two rows of a card, inset from the leading edge only.
class SettingsDivider : public QWidget {
    Q_OBJECT
public:
    explicit SettingsDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvel
