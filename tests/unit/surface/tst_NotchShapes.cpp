#include "notch/surface/NotchEdgeShape.h"
#include "notch/surface/NotchShape.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;

namespace {
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> result;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        result += polygon;
    return result;
}
} // namespace

class NotchShapesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void effectiveRadiusIsLimitedByHalfTheHeightThenHalfTheWidth_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("expected");
        QTest::newRow("collapsed keeps 10") << 10.0 << QSizeF(240, 32) << 10.0;
        QTest::newRow("expanded keeps 26") << 26.0 << QSizeF(680, 208) << 26.0;
        QTest::newRow("26 on a 32-high strip is 16") << 26.0 << QSizeF(240, 32) << 16.0;
        QTest::newRow("narrow rectangle limits by width") << 26.0 << QSizeF(20, 208) << 10.0;
        QTest::newRow("empty rectangle") << 10.0 << QSizeF(0, 0) << 0.0;
        QTest::newRow("negative radius draws square") << -4.0 << QSizeF(240, 32) << 0.0;
    }
    void effectiveRadiusIsLimitedByHalfTheHeightThenHalfTheWidth()
    {
        QFETCH(double, radius);
        QFETCH(QSizeF, size);
        QFETCH(double, expected);
        QCOMPARE(NotchShape::effectiveRadius(radius, size), expected);
    }

    void silhouetteFillsItsRectangleWithSquareTopAndRoundBottom_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("radius");
        QTest::newRow("collapsed") << QRectF(280, 0, 240, 32) << 10.0;
        QTest::newRow("expanded") << QRectF(60, 0, 680, 208) << 26.0;
        QTest::newRow("radius beyond half the height") << QRectF(0, 0, 240, 32) << 26.0;
        QTest::newRow("tiny, circular fallback") << QRectF(0, 0, 12, 8) << 10.0;
    }
    void silhouetteFillsItsRectangleWithSquareTopAndRoundBottom()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, radius);
        const QPainterPath path = NotchShape(radius).path(rect);
        const QRectF bounds = path.boundingRect();
        QVERIFY(qAbs(bounds.left() - rect.left()) < 1e-9 && qAbs(bounds.right() - rect.right()) < 1e-9);
        QVERIFY(qAbs(bounds.top() - rect.top()) < 1e-9 && qAbs(bounds.bottom() - rect.bottom()) < 1e-9);
        const double inset = 0.25;
        // Square at the top: the very corners are inside.
        QVERIFY(path.contains(rect.topLeft() + QPointF(inset, inset)));
        QVERIFY(path.contains(rect.topRight() + QPointF(-inset, inset)));
        // Rounded at the bottom: the very corners are cut away.
        QVERIFY(!path.contains(rect.bottomLeft() + QPointF(inset, -inset)));
        QVERIFY(!path.contains(rect.bottomRight() + QPointF(-inset, -inset)));
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.bottom() - inset)));
    }

    void continuousCornerEasesOutOfTheEdges()
    {
        // Along the right side the outline must stay on the edge until the corner begins, and the
        // curve must not bulge outside the rectangle anywhere.
        const QRectF rect(0, 0, 680, 208);
        const QPainterPath path = NotchShape(26).path(rect);
        for (const QPointF& p : points(path)) {
            QVERIFY(p.x() >= rect.left() - 1e-9 && p.x() <= rect.right() + 1e-9);
            QVERIFY(p.y() >= rect.top() - 1e-9 && p.y() <= rect.bottom() + 1e-9);
        }
        // The corner passes the diagonal where a circle of the same radius does...
        const double circleAtDiagonal = 26 * (1 - 1 / std::sqrt(2.0));
        QVERIFY(!path.contains(QPointF(rect.right() - circleAtDiagonal + 0.6, rect.bottom() - circleAtDiagonal + 0.6)));
        QVERIFY(path.contains(QPointF(rect.right() - circleAtDiagonal - 0.6, rect.bottom() - circleAtDiagonal - 0.6)));
        // ...but begins further up: where a circular corner would only just leave the side, this one
        // has already turned inwards, easing out of the straight edge instead of kinking.
        QVERIFY(!path.contains(QPointF(rect.right() - 0.1, rect.bottom() - 26)));
        QVERIFY(path.contains(QPointF(rect.right() - 0.1, rect.bottom() - 1.6 * 26)));
    }

    void outlineIsOpenWithoutTheTopEdge_data()
    {
        QTest::addColumn<double>("radius");
        QTest::newRow("collapsed radius") << 10.0;
        QTest::newRow("clamped radius") << 40.0;
        QTest::newRow("no radius") << 0.0;
    }
    void outlineIsOpenWithoutTheTopEdge()
    {
        QFETCH(double, radius);
        const QRectF rect(100, 0, 240, 32);
        const QPainterPath path = NotchEdgeShape(radius).path(rect);
        const QList<QPointF> outline = points(path);
        QCOMPARE(outline.first(), rect.topRight());
        QCOMPARE(outline.last(), rect.topLeft());
        // Nothing in between touches the top edge: no stroke runs along the screen's edge.
        for (qsizetype i = 1; i + 1 < outline.size(); ++i)
            QVERIFY2(outline.at(i).y() > rect.top(), qPrintable(QStringLiteral("point %1 on the top edge").arg(i)));
        const double rho = NotchShape::effectiveRadius(radius, rect.size());
        // Circular corners: the point at 45 degrees lies exactly on the circle.
        const QPointF centre(rect.right() - rho, rect.bottom() - rho);
        const QPointF diagonal = centre + QPointF(rho, rho) / std::sqrt(2.0);
        bool found = rho == 0;
        for (const QPointF& p : outline)
            found = found || QLineF(p, diagonal).length() < 0.3;
        QVERIFY(found);
    }
};

QUORVEL_TEST(NotchShapesTest)
#include "tst_NotchShapes.moc"
