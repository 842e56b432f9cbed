#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quorvel {

// One symbol drawn centred in its own box, for the symbols of a pane that are not buttons.
class ModuleSymbol : public QWidget {
    Q_OBJECT
public:
    ModuleSymbol(const QString& symbol, double size, const QColor& color, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    double symbolSize() const { return size_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    double size_;
    QColor color_;
};

} // namespace quorvel
