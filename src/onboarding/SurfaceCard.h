#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quorvel {

class AppSettings;
class GlassTransition;

// A rounded card on the shared panel surface, glass or solid as the glass preference says (changing
// its look along with the other surfaces), holding a column of widgets.
class SurfaceCard : public QWidget {
    Q_OBJECT
public:
    SurfaceCard(AppSettings& settings, double cornerRadius, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlassTransition& glass_;
    double cornerRadius_;
    QVBoxLayout* column_;
};

} // namespace quorvel
