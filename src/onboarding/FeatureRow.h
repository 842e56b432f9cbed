#pragma once

#include <QWidget>

namespace quorvel {

class SymbolView;

// One illustrated point: a symbol in the accent colour beside a bold title over a wrapping text.
class FeatureRow : public QWidget {
    Q_OBJECT
public:
    FeatureRow(const QString& symbol, const QString& title, const QString& text, int spacing, int lineSpacing,
               QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    SymbolView* icon_;
};

} // namespace quorvel
