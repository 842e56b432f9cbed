#pragma once

#include "design/AnimatedValue.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace quorvel {

// One symbol drawn at a text size, in a tint (the secondary text colour when it has none). It can
// come and go by scaling from nothing about its centre while fading.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbol, double pixelSize, int columnWidth = 0, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    std::optional<QColor> tint() const { return tint_; }
    void setTint(std::optional<QColor> tint);
    // Drawn at half strength (a disabled row).
    void setDimmed(bool dimmed);

    // Shows or hides the symbol, scaling and fading when `animation` is given.
    void setPresent(bool present, const std::optional<Animation>& animation);
    bool isPresent() const { return present_; }
    double presence() const { return presence_.value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double pixelSize_;
    int columnWidth_;
    std::optional<QColor> tint_;
    bool dimmed_ = false;
    bool present_ = true;
    AnimatedValue presence_{1};
};

} // namespace quorvel
