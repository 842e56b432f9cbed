#pragma once

#include "design/AccentPalette.h"
#include "settings/Binding.h"

#include <QList>
#include <QWidget>

namespace quorvel {

class ColorWell;
class SwatchButton;

// The accent colour chooser: the eight palette swatches and a custom colour well. The swatch whose
// text equals the bound accent (in any letter case) wears a ring; an accent that is none of them
// rings the well instead. A swatch writes its own text; the well writes the colour's "#RRGGBB" text.
// When the picker appears, an accent that parses is rewritten in that upper-case form (same colour);
// one that does not parse is left alone until the well is used.
class AccentPicker : public QWidget {
    Q_OBJECT
public:
    explicit AccentPicker(const Binding<QString>& hex, QWidget* parent = nullptr);

    // Whether `hex` names none of the swatches (letter case ignored).
    static bool isCustom(const QString& hex);
    bool isCustom() const;
    // The swatch whose text `hex` equals, letter case ignored; -1 for none.
    static int selectedSwatch(const QString& hex);

    QList<SwatchButton*> swatchButtons() const { return swatches_; }
    ColorWell* well() const { return well_; }
    QColor customColor() const;
    // Whether the ring around swatch `index` (or the well for -1) is drawn now.
    bool ringShown(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    SwatchButton* swatchButton(const AccentPalette::Swatch& swatch);
    void refresh();
    void customColorChanged(const QColor& color);

    Binding<QString> hex_;
    QList<SwatchButton*> swatches_;
    ColorWell* well_;
};

} // namespace quorvel
