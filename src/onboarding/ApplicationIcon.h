#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>

class QPainter;
class QRectF;

namespace quorvel {

// The program's own icon: a black notch at the top of a lit screen on a graphite tile (the same
// drawing as resources/icons/quorvel.svg), optionally with a soft drop shadow.
class ApplicationIcon : public QWidget {
    Q_OBJECT
public:
    struct Shadow {
        double opacity;
        double blur;
        double dropY;
    };

    explicit ApplicationIcon(int side, std::optional<Shadow> shadow = std::nullopt, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRectF& tile);
    static QIcon icon();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int side_;
    std::optional<Shadow> shadow_;
};

} // namespace quorvel
