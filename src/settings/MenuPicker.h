#pragma once

#include "settings/FocusRing.h"
#include <QComboBox>

namespace quorvel {

// A pop-up menu of choices drawn in the settings' look: the chosen item's text and a chevron on a
// bordered field. It keeps the desktop's own menu and keyboard handling (Space opens it, the arrow
// keys change the choice).
class MenuPicker : public QComboBox {
    Q_OBJECT
public:
    explicit MenuPicker(const QStringList& items, QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FocusRing focusRing_;
};

} // namespace quorvel
