#pragma once

#include "settings/FocusRing.h"
#include "design/PressableButton.h"

#include <QColor>
#include <QPointer>

class QColorDialog;

namespace quorvel {

// A small round well showing a colour; pressing it opens the desktop's colour dialog (without an
// opacity control), and a colour chosen there becomes the well's colour. The dialog does not block:
// the choice arrives whenever the user confirms it.
class ColorWell : public PressableButton {
    Q_OBJECT
public:
    explicit ColorWell(QWidget* parent = nullptr);
    ~ColorWell() override;

    QColor color() const { return color_; }
    // Shows `color` without telling anyone.
    void setColor(const QColor& color);
    // The user's choice: shows it and emits `colorChosen`.
    void choose(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorChosen(const QColor& color);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintLabel(QPainter& painter, const QRectF& bounds) override;

private:
    void openDialog();

    QColor color_;
    QPointer<QColorDialog> dialog_;
    FocusRing focusRing_;
};

} // namespace quorvel
