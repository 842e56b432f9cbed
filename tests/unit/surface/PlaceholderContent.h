#pragma once

#include "design/NotchEntrance.h"
#include "design/PanelLayout.h"
#include "notch/surface/ExpandedContentFactory.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace quorvel::test {

// Stands in for the panel's content: a solid red field with two white bars that play the staggered
// entrance as the modules do (painted parts) and a small child with a tooltip that counts its
// crossings (child widgets).
class PlaceholderContent final : public QWidget {
public:
    static constexpr QColor field{200, 0, 0};

    PlaceholderContent(PanelLayout layout, bool reduceMotion, QWidget* parent)
        : QWidget(parent)
        , layout(layout)
        , reduceMotion_(reduceMotion)
        , bars{NotchEntrance(reduceMotion), NotchEntrance(reduceMotion)}
        , child(new Child(this))
    {
        for (NotchEntrance& bar : bars)
            bar.setOnFrame([this] { update(); });
        child->setGeometry(0, 0, 40, 40);
        child->setMouseTracking(true); // as a hover effect does: its moves stay with it
        child->setToolTip(QStringLiteral("Placeholder"));
    }

    // The n-th bar's place: a strip across the top of the content, one below the other.
    QRect barRect(int index) const { return QRect(10, 60 + index * 40, width() - 20, 20); }

    const PanelLayout layout;
    const bool reduceMotion_;
    std::array<NotchEntrance, 2> bars;

    class Child final : public QWidget {
    public:
        using QWidget::QWidget;
        int enters = 0;
        int leaves = 0;
        int presses = 0;

    protected:
        void enterEvent(QEnterEvent*) override { ++enters; }
        void leaveEvent(QEvent*) override { ++leaves; }
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), field); }
    };
    Child* child;

protected:
    void showEvent(QShowEvent*) override
    {
        for (int i = 0; i < int(bars.size()); ++i)
            bars[i].appear(i, reduceMotion_);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), field);
        for (int i = 0; i < int(bars.size()); ++i) {
            painter.save();
            bars[i].apply(painter, barRect(i));
            painter.fillRect(barRect(i), Qt::white);
            painter.restore();
        }
    }
};

// A factory that builds placeholders and remembers each one it built.
struct PlaceholderFactory {
    std::shared_ptr<std::vector<QPointer<PlaceholderContent>>> built =
        std::make_shared<std::vector<QPointer<PlaceholderContent>>>();
    bool reduceMotion = false;

    ExpandedContentFactory factory() const
    {
        return [built = built, reduceMotion = reduceMotion](PanelLayout layout, const PanelModels&, QWidget* parent) {
            auto content = std::make_unique<PlaceholderContent>(layout, reduceMotion, parent);
            built->push_back(content.get());
            return std::unique_ptr<QWidget>(std::move(content));
        };
    }

    int alive() const
    {
        int count = 0;
        for (const auto& content : *built)
            count += content ? 1 : 0;
        return count;
    }
};

} // namespace quorvel::test
