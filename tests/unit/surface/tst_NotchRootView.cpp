/*
 * Drives the notch's root view with synthetic pointer, drag and media input, and compares the
 * resulting panel state, silhouette geometry and rendered pixels with expected numbers. The pure
 * sizing and hover rules are checked from data tables; the other tests build a view model and
 * view, usually through one fixture, and advance a virtual clock by hand so that delays and
 * animation frames run without real waiting. The clock is created before the objects that use it,
 * and so outlives them. Settings, the animation ticker and the simulated platform are shared by
 * the tests, so they are reset around each one. Tests that watch single frames first switch
 * instant animations off.
 */
#include "SurfacePlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "design/PanelLayout.h"
#include "modules/FileDragSource.h"
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/PassthroughHostingView.h"
#include "notch/surface/CollapsedContent.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/PanelContent.h"
#include "preferences/AppSettings.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QDrag>
#include <QJsonObject>
#include <QMimeData>
#include <QTemporaryDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QUrl>

using namespace quorvel;

// Lets the enum travel through the test data columns. The macro has to stand at global scope,
// hence the qualified name.
Q_DECLARE_METATYPE(quorvel::NotchRootView::Content)

namespace {

// Centred in the fixture's 800 pixel wide view, this notch covers x 280 to 519 and y 0 to 31,
// since (800 - 240) / 2 = 280. The pixel and pointer positions in the tests rest on these numbers.
std::optional<NotchMetrics> drawnNotch()
{
    return NotchMetrics{QSizeF(240, 32), test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080)), false};
}

// The metrics repeat the housing given to the simulated screen, which takes the height before the
// width: 37, then 185.
std::optional<NotchMetrics> cameraNotch()
{
    return NotchMetrics{QSizeF(185, 37), test::SimulatedScreens::notched(QRectF(0, 0, 1512, 982), 37, 185), true};
}

// The caller owns the result and has to keep it alive while events use it, because Qt's drag
// events hold only a plain pointer to their mime data.
std::unique_ptr<QMimeData> files(const QList<QUrl>& urls)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

// Makes artwork in the form the media payload carries, a base64 PNG. One uniform colour makes the
// hue of the resulting glow predictable, which the glow test relies on.
QString pngBase64(const QColor& colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Whether every pixel in which two renderings differ lies in `repainted`.
bool changesLieIn(const QImage& a, const QImage& b, const QRegion& repainted)
{
    // Both images need the same size and a 32-bit format: the scan lines are read as QRgb and the
    // loop bounds come from the first image alone.
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The region is searched only for pixels that differ, so equal pixels cost no lookup.
            if (left[x] != right[x] && !repainted.contains(QPoint(x, y)))
                return false;
        }
    }
    return true;
}

// Turns a translucent rendering into what a screen grab shows. White at alpha 128, stored
// premultiplied as 128 in each channel, becomes opaque grey 128.
QImage overBlack(const QImage& image)
{
    QImage composed(image.size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::black);
    QPainter painter(&composed);
    painter.drawImage(0, 0, image);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return composed;
}

// Compares the area common to both images; where the sizes differ, the surplus is ignored and not
// reported. The result is a region rather than a yes or no, so the caller can intersect it with
// the part it cares about and log where it lies.
QRegion differingPixels(const QImage& a, const QImage& b)
{
    QRegion differing;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                differing += QRect(x, y, 1, 1);
        }
    }
    return differing;
}

// Collects the regions of the paint events a widget receives while recording.
struct PaintRegions : QObject {
    QRegion region;
    // Off outside repaint(). QWidget::render() sends paint events through the same filter, and the
    // test's own full renderings would otherwise count as repainted area.
    bool recording = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Events are only observed: returning false passes them on, so the widget still paints
        // itself.
        if (recording && event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    // Paints what `view`'s last frame marked dirty and returns the region painted.
    QRegion repaint(QWidget& view)
    {
        // Starting from an empty region makes each call report one frame and not the sum of the
        // frames before it.
        region = QRegion();
        recording = true;
        // The view's pending update is delivered first, then whatever else is posted, so that
        // painting caused by other queued events still falls in this frame's record.
        QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);
        QCoreApplication::sendPostedEvents();
        recording = false;
        return region;
    }
};

// Full opacity is part of the test, because a transparent pixel also has channels of zero and
// would otherwise pass as black. The small tolerance allows for rounding.
bool isBlack(const QColor& c)
{
    return c.alpha() == 255 && c.red() < 8 && c.green() < 8 && c.blue() < 8;
}

// A fixture: the view model and the root view in a panel-sized frame, the pointer under test control.
struct Surface {
    // Declared before the view, which is built from it, so that the view is destroyed first.
    NotchViewModel model;
    NotchRootView view;
    // Starts outside the 800 x 268 view, so nothing counts as hovered until a test moves it.
    QPoint pointer{0, 500};

    // Passing other metrics, or none, lets a test choose its notch; by default it is the drawn
    // one.
    explicit Surface(const std::optional<NotchMetrics>& metrics = drawnNotch())
        : view(model, AppSettings::shared(), AccessibilityPreferences::shared(), &model.media(), &model.battery())
    {
        model.setMetrics(metrics);
        // The open surface of 680 x 208 leaves (800 - 680) / 2 = 60 pixels on either side and 60
        // below. That margin gives the tests places inside the window but outside the silhouette.
        view.resize(800, 268);
        // The view asks for the position whenever it needs it, so assigning the pointer changes
        // the answer without any event being sent. The lambda captures this fixture, which
        // therefore has to stay where it was built.
        view.pointerLocation = [this] { return view.mapToGlobal(pointer); };
    }

    void movePointer(QPoint to)
    {
        // Stored before the event goes out, so that a handler asking for the pointer's location
        // gets the same point as the event carries.
        pointer = to;
        const QPointF local(to);
        QMouseEvent move(QEvent::MouseMove, local, view.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &move);
    }

    // Sends the crossing without moving the pointer, so a test can deliver one that contradicts
    // the pointer's real place. An Enter reports the stored position; a Leave carries none.
    void sendCrossing(QEvent::Type type)
    {
        if (type == QEvent::Enter) {
            const QPointF local(pointer);
            QEnterEvent enter{local, local, view.mapToGlobal(local)};
            QCoreApplication::sendEvent(&view, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&view, &leave);
        }
    }

    // Returns whether the view accepted an enter or a drop. For any other type a leave is sent,
    // which has no verdict, so the result is just true and the mime data goes unused. The position
    // belongs to the event alone: the pointer used for hover checks stays where the test put it.
    bool drag(QEvent::Type type, const QMimeData* mime, QPoint at = {400, 10})
    {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
            return event.isAccepted();
        }
        if (type == QEvent::Drop) {
            QDropEvent event(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&view, &event);
            return event.isAccepted();
        }
        QDragLeaveEvent event;
        QCoreApplication::sendEvent(&view, &event);
        return true;
    }

    QImage render()
    {
        // The window background is not among the drawn parts, so pixels the view leaves alone keep
        // alpha 0. The tests read that as nothing being there.
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The same drawn without the widgets between the root view and the open panel's content: the
    // surface alone, then the content (or its leaving picture) at its place within the silhouette.
    QImage renderContentOverSurface()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty flags leave the child widgets out, so this pass draws the root view's own painting
        // only.
        view.render(&image, QPoint(), QRegion(), {});
        QPainter painter(&image);
        const QRect content = view.expandedContentArea();
        // The clip takes over the cutting that the host's mask does in the window, which is why
        // the mask is ignored in the render call below.
        painter.setClipRegion(view.silhouetteRegion() & content);
        ExpandedContentHost* host = view.contentHost();
        host->render(&painter, content.topLeft(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
        return image;
    }
};

} // namespace

class NotchRootViewTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    // The simulated platform is installed once; the tests then alter its parts and put them back.
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }

    // Runs before each test and each data row, so values left by an earlier one, even one that
    // failed halfway, do not carry over. The width of 680 is the open width in the expected
    // rectangles. With instant animations a state change reaches its final geometry at once, so
    // most tests can check the result without stepping through frames.
    void init()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setPanelLayout(PanelLayout::columns);
        settings.setPanelWidth(680);
        settings.setAmbientGlow(true);
        platform_.a11y->set(false, false);
        platform_.haptics->performed.clear();
        AnimationTicker::shared().setInstantAnimations(true);
        platform_.shaper->setCompositor(true);
    }

    // Runs after failures too. Clearing the power sources keeps a simulated battery from reaching
    // the next test.
    void cleanup()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        platform_.power->setSources({});
    }

    // The same screen that drawnNotch() describes, for the test that builds a whole panel through
    // the window controller.
    void screensOnePlain() { platform_.screens->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))}); }

    // Without metrics even the open state stays at 240 x 32. A wide activity adds room only to a
    // camera notch, giving 185 + 168 = 353, and a media peek gives 185 + 92 = 277; the height
    // stays that of the notch.
    void surfaceSizeFollowsTheStateAndTheMeasuredNotch_data()
    {
        QTest::addColumn<std::optional<NotchMetrics>>("metrics");
        QTest::addColumn<PanelState>("state");
        QTest::addColumn<QSizeF>("size");
        const auto wide = PanelState::activityPeek(PanelState::ActivitySize::wide);
        QTest::newRow("unmeasured, collapsed") << std::optional<NotchMetrics>() << PanelState::collapsed() << QSizeF(240, 32);
        QTest::newRow("unmeasured, expanded") << std::optional<NotchMetrics>() << PanelState::expanded() << QSizeF(240, 32);
        QTest::newRow("drawn notch, wide peek does not widen") << drawnNotch() << wide << QSizeF(240, 32);
        QTest::newRow("drawn notch, expanded") << drawnNotch() << PanelState::expanded() << QSizeF(680, 208);
        QTest::newRow("camera notch, collapsed") << cameraNotch() << PanelState::collapsed() << QSizeF(185, 37);
        QTest::newRow("camera notch, wide peek") << cameraNotch() << wide << QSizeF(185 + 168, 37);
        QTest::newRow("camera notch, media peek") << cameraNotch() << PanelState::mediaPeek() << QSizeF(185 + 92, 37);
    }
    void surfaceSizeFollowsTheStateAndTheMeasuredNotch()
    {
        QFETCH(std::optional<NotchMetrics>, metrics);
        QFETCH(PanelState, state);
        QFETCH(QSizeF, size);
        QCOMPARE(NotchRootView::surfaceSize(state, metrics), size);
    }

    // Only a camera notch has a dead zone, as wide as the notch itself, and it gets narrower side
    // paddings. The open panel's content starts 8 below the notch: 32 + 8 = 40 or 37 + 8 = 45.
    // Unmeasured metrics give the same paddings as the drawn notch.
    void deadZoneAndPaddingsDependOnACameraNotch_data()
    {
        QTest::addColumn<std::optional<NotchMetrics>>("metrics");
        QTest::addColumn<double>("deadZone");
        QTest::addColumn<double>("collapsedSide");
        QTest::addColumn<double>("activitySide");
        QTest::addColumn<double>("expandedTop");
        QTest::newRow("unmeasured") << std::optional<NotchMetrics>() << 0.0 << 14.0 << 16.0 << 40.0;
        QTest::newRow("drawn notch") << drawnNotch() << 0.0 << 14.0 << 16.0 << 32.0 + 8;
        QTest::newRow("camera notch") << cameraNotch() << 185.0 << 9.0 << 12.0 << 37.0 + 8;
    }
    void deadZoneAndPaddingsDependOnACameraNotch()
    {
        QFETCH(std::optional<NotchMetrics>, metrics);
        QFETCH(double, deadZone);
        QFETCH(double, collapsedSide);
        QFETCH(double, activitySide);
        QFETCH(double, expandedTop);
        QCOMPARE(NotchRootView::deadZone(metrics), deadZone);
        const QMarginsF collapsed = NotchRootView::contentPadding(NotchRootView::Content::collapsed, metrics);
        QCOMPARE(collapsed, QMarginsF(collapsedSide, 0, collapsedSide, 0));
        const QMarginsF activity = NotchRootView::contentPadding(NotchRootView::Content::activity, metrics);
        QCOMPARE(activity, QMarginsF(activitySide, 0, activitySide, 0));
        // Margins run left, top, right, bottom; the sides and the bottom do not depend on the
        // notch. For the drawn notch this leaves 680 - 40 = 640 by 208 - 40 - 12 = 156 for the
        // content.
        const QMarginsF expanded = NotchRootView::contentPadding(NotchRootView::Content::expanded, metrics);
        QCOMPARE(expanded, QMarginsF(20, expandedTop, 20, 12));
    }

    // A media peek shows the same content as the collapsed notch, while both activity sizes share
    // content of their own. Only the open panel has the larger radius.
    void eachStateShowsItsContentAndRadius_data()
    {
        QTest::addColumn<PanelState>("state");
        QTest::addColumn<NotchRootView::Content>("content");
        QTest::addColumn<double>("radius");
        QTest::newRow("collapsed") << PanelState::collapsed() << NotchRootView::Content::collapsed << 10.0;
        QTest::newRow("media peek") << PanelState::mediaPeek() << NotchRootView::Content::collapsed << 10.0;
        QTest::newRow("compact activity")
            << PanelState::activityPeek(PanelState::ActivitySize::compact) << NotchRootView::Content::activity << 10.0;
        QTest::newRow("wide activity")
            << PanelState::activityPeek(PanelState::ActivitySize::wide) << NotchRootView::Content::activity << 10.0;
        QTest::newRow("expanded") << PanelState::expanded() << NotchRootView::Content::expanded << 26.0;
    }
    void eachStateShowsItsContentAndRadius()
    {
        QFETCH(PanelState, state);
        QFETCH(NotchRootView::Content, content);
        QFETCH(double, radius);
        QCOMPARE(NotchRootView::content(state), content);
        QCOMPARE(NotchRootView::cornerRadius(state), radius);
    }

    // A drag over the notch counts as hovering. Once it has left, only the open panel goes on
    // counting as hovered, so a drag passing out of it does not close it at once.
    void dragHoverRule_data()
    {
        QTest::addColumn<bool>("targeted");
        QTest::addColumn<PanelState>("state");
        QTest::addColumn<bool>("hovering");
        QTest::newRow("drag arrives on the collapsed notch") << true << PanelState::collapsed() << true;
        QTest::newRow("drag leaves the open panel") << false << PanelState::expanded() << true;
        QTest::newRow("drag leaves a peek") << false << PanelState::mediaPeek() << false;
        QTest::newRow("drag leaves the collapsed notch") << false << PanelState::collapsed() << false;
    }
    void dragHoverRule()
    {
        QFETCH(bool, targeted);
        QFETCH(PanelState, state);
        QFETCH(bool, hovering);
        QCOMPARE(NotchRootView::hoverForDropTarget(targeted, state), hovering);
    }

    // One local file is enough, whatever else the list holds. A path given as plain text does not
    // count as a file.
    void onlyDragsWithLocalFilesAreTaken_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));
        const QUrl web(QStringLiteral("https://example.org/page"));
        QTest::newRow("a file") << QList<QUrl>{file} << QString() << true;
        QTest::newRow("a web link") << QList<QUrl>{web} << QString() << false;
        QTest::newRow("a link and a file") << QList<QUrl>{web, file} << QString() << true;
        QTest::newRow("plain text") << QList<QUrl>{} << QStringLiteral("/tmp/report.pdf") << false;
    }
    void onlyDragsWithLocalFilesAreTaken()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QMimeData mime;
        // Empty columns are not set at all, so the plain text row carries no URL list, not even an
        // empty one.
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        QCOMPARE(NotchRootView::acceptsDrag(&mime), accepted);
    }

    void hoverFollowsThePointerOverTheSilhouetteNotStaleCrossings()
    {
        test::VirtualScheduler clock;
        Surface s;
        // Inside the collapsed notch, so the Enter and the pointer agree and the panel opens.
        s.pointer = QPoint(400, 10);
        s.sendCrossing(QEvent::Enter);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        QCOMPARE(s.view.surfaceRect(), QRectF(60, 0, 680, 208));

        // A leave replayed by a shape change while the pointer is still over the panel changes nothing.
        s.pointer = QPoint(400, 150);
        s.sendCrossing(QEvent::Leave);
        // A full second is well past the 0.25 s that is enough for a real exit to close the panel
        // further down, so a wrongly started close would show here.
        clock.advance(1);
        QCOMPARE(s.model.panelState(), PanelState::expanded());

        // Inside the window but below the silhouette is outside.
        s.movePointer(QPoint(400, 240));
        // Height 240 is within the 268 of the window but past the silhouette's 208. The hover ends
        // after a short delay, not with the move itself.
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
        // A stale enter with the pointer elsewhere does not open it again.
        s.sendCrossing(QEvent::Enter);
        clock.advance(0.5);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
    }

    // XWayland tells no position outside its windows: the last one it knows is inside the panel.
    void aTrustedLeaveEndsTheHoverWhereverThePointerWasLastSeen()
    {
        test::VirtualScheduler clock;
        // Has to be set before the view is built, because it is put back right after the
        // construction and the rest of the test still depends on it.
        platform_.shaper->hosting.trustLeaveEvents = true;
        Surface s;
        // Reset here and not at the end, since a failing check returns from the test at once and
        // would leave the flag set for the tests that follow.
        platform_.shaper->hosting = {};
        s.pointer = QPoint(400, 10);
        s.sendCrossing(QEvent::Enter);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        // From here on the known position is inside the open panel, so only the Leave itself can
        // end the hover.
        s.movePointer(QPoint(400, 150));
        s.sendCrossing(QEvent::Leave);
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
        // Once the shape settles the hover is looked at again; the stale position must not reopen it.
        clock.advance(1);
        clock.runUntilIdle();
        QCOMPARE(s.model.panelState(), PanelState::collapsed());

        // Ignoring the old position does not last: a new Enter opens the panel again.
        s.pointer = QPoint(400, 10);
        s.sendCrossing(QEvent::Enter);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
    }

    void fileDragOpensThePanelAndADropKeepsItOpenUntilThePointerLeaves()
    {
        test::VirtualScheduler clock;
        Surface s;
        QList<QUrl> taken;
        // Returning true reports the drop as taken, which is what earns the acceptance and the
        // haptic feedback checked below.
        s.view.dropHandler = [&](const QMimeData& mime) {
            taken = mime.urls();
            return true;
        };
        const auto text = std::make_unique<QMimeData>();
        text->setText(QStringLiteral("hello"));
        // A refused drag leaves no trace: no drop target and no change of state.
        QVERIFY(!s.drag(QEvent::DragEnter, text.get()));
        QVERIFY(!s.view.isDropTargeted());
        QCOMPARE(s.model.panelState(), PanelState::collapsed());

        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/photo.png"));
        const auto mime = files({file});
        s.pointer = QPoint(400, 10);
        QVERIFY(s.drag(QEvent::DragEnter, mime.get()));
        QVERIFY(s.view.isDropTargeted());
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        // The drop lands at height 100, which is inside the panel only because the drag has
        // already opened it to 208.
        QVERIFY(s.drag(QEvent::Drop, mime.get(), QPoint(400, 100)));
        QCOMPARE(taken, QList<QUrl>{file});
        // Comparing the whole list also shows that the drag's entry gave no feedback and the drop
        // gave it once.
        QCOMPARE(platform_.haptics->performed,
                 (QList<test::SimulatedHaptics::Perform>{{platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted}}));

        // The pointer still rests at (400, 10), inside the panel, so time alone does not close it
        // after the drop.
        clock.advance(2);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        s.movePointer(QPoint(400, 250));
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
    }

    void aDragOutOfThePanelKeepsItOpenUntilItEnds()
    {
        test::VirtualScheduler clock;
        Surface s;
        s.pointer = QPoint(400, 10);
        s.sendCrossing(QEvent::Enter);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        bool openDuringDrag = false;
        // The runner stands in for the blocking drag loop and is called from within start(). What
        // it does to the pointer and the clock therefore happens while the drag is still in
        // progress.
        FileDragSource::shared().setRunner([&](QDrag&, Qt::DropActions, Qt::DropAction) {
            // The pointer leaves the notch with the files, into another window.
            s.movePointer(QPoint(400, 250));
            s.sendCrossing(QEvent::Leave);
            // Four times the delay that closes the panel without a drag, so staying open is due to
            // the drag.
            clock.advance(1);
            openDuringDrag = s.model.panelState() == PanelState::expanded();
            return Qt::CopyAction;
        });
        QWidget source;
        FileDragSource::shared().start(&source, {QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))}, QPixmap(), QPoint());
        // The source is shared and the lambda refers to locals of this test, so it is removed
        // before any check that could return early.
        FileDragSource::shared().setRunner({});
        QVERIFY(openDuringDrag);
        clock.advance(0.25); // the drag ended away from the notch: the hover ends as usual
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
    }

    // The enter is accepted for the files it offers, but the handler decides the drop: a false
    // result leaves the event unaccepted, gives no haptic feedback and still clears the drop
    // target.
    void aDropNoOneTakesFailsWithoutFeedback()
    {
        test::VirtualScheduler clock;
        Surface s;
        s.view.dropHandler = [](const QMimeData&) { return false; };
        const auto mime = files({QUrl::fromLocalFile(QStringLiteral("/tmp/gone.txt"))});
        QVERIFY(s.drag(QEvent::DragEnter, mime.get()));
        QVERIFY(!s.drag(QEvent::Drop, mime.get()));
        QVERIFY(platform_.haptics->performed.isEmpty());
        QVERIFY(!s.view.isDropTargeted());
    }

    void aDragThatLeavesTheCollapsedNotchEndsTheHover()
    {
        test::VirtualScheduler clock;
        Surface s;
        const auto mime = files({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
        // The accepted drag opens the panel, so the leave that follows is judged by the rule for
        // the open state.
        QVERIFY(s.drag(QEvent::DragEnter, mime.get()));
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        // Leaving the open panel keeps it open until the pointer itself has been in and out again.
        s.drag(QEvent::DragLeave, mime.get());
        clock.advance(1);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        // First a point inside the panel, then one below its 208 pixels: the pair gives the view a
        // genuine exit.
        s.movePointer(QPoint(400, 20));
        s.movePointer(QPoint(400, 250));
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
    }

    void silhouetteIsAnnouncedWhileItMovesAndNotAtRest()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s;
        QList<QRectF> announced;
        // Records the bounds at the moment of each announcement, since the silhouette has moved on
        // by the next one.
        s.view.onSilhouetteChanged = [&] { announced.append(s.view.silhouetteRegion().boundingRect()); };
        s.model.hoverChanged(true);
        // 120 frames of 1/60 s make 2 s, enough for the opening to settle, as the next check
        // confirms.
        for (int frame = 0; frame < 120; ++frame)
            clock.advance(1.0 / 60);
        QVERIFY(!s.view.isAnimating());
        // More than two announcements show that intermediate shapes were reported, not just the
        // start and the end.
        QVERIFY(announced.size() > 2);
        QCOMPARE(announced.last(), QRectF(60, 0, 680, 208));
        // In between, the window shape followed the growing silhouette.
        QVERIFY(announced.at(announced.size() / 4).width() > 240 && announced.at(announced.size() / 4).width() < 680);

        announced.clear();
        clock.advance(2);
        QVERIFY(announced.isEmpty());
        // At rest the ticker has to stop as well; while it runs it would go on producing frames
        // with nothing to move.
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void silhouetteIsBlackWithCutCornersAndARimOnlyWhenOpen()
    {
        test::VirtualScheduler clock;
        Surface s;
        // Nothing is playing, so no glow fills the surroundings even though the setting is on. The
        // alpha 0 checks beside and below the silhouette depend on that.
        QImage image = s.render();
        // Collapsed: 240 x 32 at the top centre.
        QVERIFY(isBlack(image.pixelColor(400, 16)));
        QVERIFY(isBlack(image.pixelColor(281, 1)));  // square top corners
        QVERIFY(isBlack(image.pixelColor(518, 1)));
        QCOMPARE(image.pixelColor(280, 31).alpha(), 0); // cut bottom corners
        QCOMPARE(image.pixelColor(519, 31).alpha(), 0);
        QCOMPARE(image.pixelColor(400, 33).alpha(), 0); // just below
        QCOMPARE(image.pixelColor(278, 10).alpha(), 0); // just beside
        QVERIFY(isBlack(image.pixelColor(400, 31)));    // no rim along the bottom

        // Animations are instant here, so the next rendering already shows the open shape,
        // covering x 60 to 739 and y 0 to 207.
        s.model.hoverChanged(true);
        image = s.render();
        QVERIFY(isBlack(image.pixelColor(400, 100)));
        QVERIFY(isBlack(image.pixelColor(61, 1)));
        QCOMPARE(image.pixelColor(60, 207).alpha(), 0);
        QCOMPARE(image.pixelColor(739, 207).alpha(), 0);
        QCOMPARE(image.pixelColor(400, 209).alpha(), 0);
        QCOMPARE(image.pixelColor(58, 100).alpha(), 0);
        // The rim lightens the bottom and the sides, never the top edge.
        QVERIFY(image.pixelColor(400, 207).red() > 4);
        QVERIFY(image.pixelColor(60, 100).red() > 4);
        QVERIFY(isBlack(image.pixelColor(400, 0)));
    }

    // Each frame repaints only part of the window; every pixel that differs between two whole
    // renderings of consecutive frames must lie in what was repainted, on the way open and closed,
    // with the rim, the content and the glow.
    void framesRepaintEverythingThatChanged_data()
    {
        // The two columns are independent, so the four rows cover each combination of glow and
        // battery hint.
        QTest::addColumn<bool>("glow");
        QTest::addColumn<bool>("lowBattery"); // the collapsed strip draws its hint while it fades
        QTest::newRow("without glow") << false << false;
        QTest::newRow("with glow") << true << false;
        QTest::newRow("battery hint in the strip") << false << true;
        QTest::newRow("battery hint and glow") << true << true;
    }

    void framesRepaintEverythingThatChanged()
    {
        QFETCH(bool, glow);
        QFETCH(bool, lowBattery);
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        AppSettings::shared().setShowBattery(true);
        // A charge of 12 out of 100 brings up the low battery hint and 80 does not. The sources
        // are set before the model is built and read once the clock has run until idle.
        platform_.power->setSources({{"BAT0", test::SimulatedPowerSources::battery(lowBattery ? 12 : 80, 100, "Battery Power", false)}});
        Surface s;
        clock.runUntilIdle();
        // Guards the rows themselves: without the hint, the low battery rows would pass while
        // testing nothing extra.
        QCOMPARE(s.view.findChild<CollapsedContent*>()->currentBatteryHint(),
                 lowBattery ? CollapsedContent::BatteryHint::low : CollapsedContent::BatteryHint::none);
        s.view.setContentFactory(buildPanelContent); // the real modules, parts made of widgets among them
        s.view.setWindowFlag(Qt::FramelessWindowHint);
        s.view.show();
        // Qt paints a window only once it is exposed; before that, the recorded regions would stay
        // empty.
        QVERIFY(QTest::qWaitForWindowExposed(s.view.windowHandle()));
        if (glow) {
            s.model.media().apply(QJsonObject{{"title", "Song"}, {"playing", true}, {"artworkData", pngBase64(QColor(30, 200, 90))}});
            // The artwork is handled in the background, so that work has to finish before the glow
            // has its colour.
            clock.drainBackground();
        }
        PaintRegions painted;
        s.view.installEventFilter(&painted);
        auto repaintFrame = [&] { return painted.repaint(s.view); };
        // Clears what is still pending from showing the window and from the artwork, so the first
        // compared frame holds only its own changes.
        repaintFrame();
        // Steps through 90 frames, 1.5 s, and returns the number of the first one with a changed
        // pixel outside the repainted region, or -1 if there is none. Comparing that number with
        // -1 makes a failure name the frame.
        auto firstStaleFrame = [&] {
            QImage before = s.render();
            for (int frame = 0; frame < 90; ++frame) {
                clock.advance(1.0 / 60);
                const QRegion repainted = repaintFrame();
                const QImage after = s.render();
                if (!changesLieIn(before, after, repainted))
                    return frame;
                before = after;
            }
            return -1;
        };
        s.model.hoverChanged(true);
        QCOMPARE(firstStaleFrame(), -1);
        // Shows that the content was really there, so the frames before this covered it and not
        // just an empty surface.
        QVERIFY(s.view.expandedContent());
        s.model.hoverChanged(false);
        QCOMPARE(firstStaleFrame(), -1);
        // The animation ended within the frames watched, so no later part of the closing went
        // unchecked.
        QVERIFY(!s.view.isAnimating());
    }

    // While a track plays, the media peek's equaliser moves on every frame at rest. Those frames draw
    // the strip afresh within the silhouette and leave the glow around it as it was: the last frame
    // with only what was repainted drawn anew, over a cleared area as in the window, is a full render.
    void restingMediaPeekRepaintsOnlyItsStrip()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s;
        s.view.setWindowFlag(Qt::FramelessWindowHint);
        s.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(s.view.windowHandle()));
        s.model.media().apply(QJsonObject{{"title", "Song"}, {"playing", true}, {"artworkData", pngBase64(QColor(30, 200, 90))}});
        clock.drainBackground();
        PaintRegions painted;
        s.view.installEventFilter(&painted);
        auto repaintFrame = [&] { return painted.repaint(s.view); };
        // Two seconds let the peek open and settle. No hover is involved: the playing track alone
        // brings it up.
        for (int frame = 0; frame < 120; ++frame) {
            clock.advance(1.0 / 60);
            repaintFrame();
        }
        QCOMPARE(s.model.panelState(), PanelState::mediaPeek());
        QVERIFY(!s.view.isAnimating());
        QVERIFY(s.render().pixelColor(400, 33).alpha() > 0); // the glow is lit below the peek

        QImage before = s.render();
        int changedFrames = 0;
        for (int frame = 0; frame < 30; ++frame) {
            clock.advance(1.0 / 60);
            const QRegion repainted = repaintFrame();
            const QImage after = s.render();
            QVERIFY2(changesLieIn(before, after, repainted), qPrintable(QStringLiteral("frame %1").arg(frame)));
            // Nothing outside the silhouette may be repainted, which is how the glow around it is
            // shown to be left alone.
            QVERIFY((repainted - s.view.silhouetteRegion()).isEmpty());
            QImage patched = before;
            {
                // Source mode is needed to clear: with the default mode, drawing transparent
                // colour changes nothing. The block ends the painter before the view renders into
                // the same image.
                QPainter clear(&patched);
                clear.setClipRegion(repainted);
                clear.setCompositionMode(QPainter::CompositionMode_Source);
                clear.fillRect(patched.rect(), Qt::transparent);
            }
            // The offset says where the top left of the region's bounds lands in the image.
            // Passing that same corner keeps each pixel at its own place.
            s.view.render(&patched, repainted.boundingRect().topLeft(), repainted, QWidget::DrawChildren);
            QCOMPARE(patched, after);
            changedFrames += before != after ? 1 : 0;
            before = after;
        }
        // A frozen equaliser would satisfy every comparison in the loop, so more than a third of
        // the frames must really have changed.
        QVERIFY(changedFrames > 10);
    }

    // Inside the open panel's content, what the window shows after each frame (its backing store,
    // where the content is clipped to the silhouette's bounds and masked to its corners, the parts'
    // pictures are drawn only where they hold something and frames that would change no pixel are
    // skipped) is what a full render draws, opening and closing, also while the silhouette still cuts
    // through the content.
    void contentOnScreenIsAFullRenderOnEveryFrame()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s;
        s.view.setContentFactory(buildPanelContent);
        s.view.setWindowFlag(Qt::FramelessWindowHint);
        s.view.setAttribute(Qt::WA_TranslucentBackground);
        s.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(s.view.windowHandle()));
        // Delivers the pending updates first, then grabs the window from the screen. The result is
        // therefore what incremental painting left behind, not a fresh rendering.
        auto shown = [&] {
            QCoreApplication::sendPostedEvents(&s.view, QEvent::UpdateRequest);
            QCoreApplication::sendPostedEvents();
            // The screen composes the translucent window over black.
            return s.view.screen()->grabWindow(s.view.winId()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        // The content never moves while the surface grows or shrinks around it.
        const QSizeF open = NotchRootView::surfaceSize(PanelState::expanded(), drawnNotch());
        // The open surface starts at 400 - 340 = 60; taking off the paddings of 20, 40, 20 and 12
        // leaves the content at (80, 40), 640 x 156.
        const QRect place = QRectF(QPointF(s.view.width() / 2.0 - open.width() / 2, 0), open)
                                .toAlignedRect()
                                .marginsRemoved(NotchRootView::contentPadding(NotchRootView::Content::expanded, drawnNotch()).toMargins());
        int framesCut = 0; // the silhouette not yet (or no longer) around all of the content
        int framesCovered = 0;
        // Returns the first frame in which the content has moved or a compared pixel differs, or
        // -1 if all 90 agree, and logs where it went wrong.
        auto firstWrongFrame = [&] {
            for (int frame = 0; frame < 90; ++frame) {
                clock.advance(1.0 / 60);
                const QImage screen = shown();
                // With the host hidden there is no content to compare, and such frames are left
                // out of both counts.
                if (s.view.contentHost()->isHidden())
                    continue;
                const QRect content = s.view.expandedContentArea();
                if (content != place) {
                    qWarning() << "frame" << frame << "moves the content to" << content;
                    return frame;
                }
                // The content is grown by 2 pixels before the check, so a silhouette edge that
                // only just reaches it, with its softened pixels, still counts as cutting.
                const bool covered = (QRegion(content.adjusted(-2, -2, 2, 2)) - s.view.silhouetteRegion()).isEmpty();
                ++(covered ? framesCovered : framesCut);
                // The silhouette's own edges are the other test's: where it cuts through the content,
                // only its steady inside.
                const QRegion compared = covered ? QRegion(content)
                                                 : NotchRootView::steadyInterior(s.view.surfaceRect(), s.view.currentCornerRadius()) & content;
                // The screen is opaque, so the reference is put over black before the comparison,
                // and differences outside the compared region are dropped.
                const QRegion wrong = differingPixels(screen, overBlack(s.renderContentOverSurface())) & compared;
                if (!wrong.isEmpty()) {
                    qWarning() << "frame" << frame << "differs in" << wrong.boundingRect();
                    return frame;
                }
            }
            return -1;
        };
        shown();
        s.model.hoverChanged(true);
        QCOMPARE(firstWrongFrame(), -1);
        QVERIFY(s.view.expandedContent());
        // The counters keep running through the closing, so the opening's totals are kept to tell
        // the two phases apart.
        const int openingCut = framesCut;
        const int openingCovered = framesCovered;
        s.model.hoverChanged(false);
        QCOMPARE(firstWrongFrame(), -1);
        QVERIFY(!s.view.isAnimating());
        QVERIFY(openingCut > 5 && openingCovered > 10);
        // The closing has to add frames of both kinds by itself. Otherwise a run that skipped
        // them, with the host hidden, would pass unnoticed.
        QVERIFY(framesCut > openingCut + 5 && framesCovered > openingCovered + 5);
    }

    void glowShowsAroundTheNotchOnlyWhileMusicPlays()
    {
        test::VirtualScheduler clock;
        Surface s;
        // Row 33 lies just below the 32 pixel high notch, where only the glow can colour a pixel.
        // A media peek on the drawn notch keeps that height.
        auto glowBelow = [&] { return s.render().pixelColor(400, 33); };
        s.model.media().apply(QJsonObject{{"title", "Song"}, {"playing", true}, {"artworkData", pngBase64(QColor(220, 30, 30))}});
        clock.drainBackground();
        QVERIFY(s.model.media().current().accent);
        const QColor lit = glowBelow();
        // Red artwork has to give a reddish glow, which shows that the colour comes from the
        // picture.
        QVERIFY(lit.alpha() > 0 && lit.red() > lit.green());

        // The switch takes effect on the next rendering, both ways, without a change in the media
        // state.
        AppSettings::shared().setAmbientGlow(false);
        QCOMPARE(glowBelow().alpha(), 0);
        AppSettings::shared().setAmbientGlow(true);
        QVERIFY(glowBelow().alpha() > 0);
        // Pausing alone ends the glow. Animations are instant in this test, so no fade is left to
        // wait for.
        s.model.media().apply(QJsonObject{{"title", "Song"}, {"playing", false}});
        clock.drainBackground();
        QCOMPARE(glowBelow().alpha(), 0);
    }

    void panelTakesTheSilhouettesShapeWithoutACompositorAndDropsReachTheShelf()
    {
        test::VirtualScheduler clock;
        // Without a compositor the window itself has to take the silhouette's shape, which the
        // simulated shaper records for each window. init() turns the compositor back on for the
        // next test.
        platform_.shaper->setCompositor(false);
        screensOnePlain();
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        controller.panel()->orderFront();
        clock.runUntilIdle();
        QWindow* window = controller.panel()->windowHandle();
        // Shapes are in window coordinates, so these are the same rectangles as in the fixture's
        // view: 280 from the left when collapsed and 60 when open.
        QCOMPARE(platform_.shaper->visibleShapes.value(window).boundingRect(), QRect(280, 0, 240, 32));

        model.hoverChanged(true);
        clock.runUntilIdle();
        QCOMPARE(platform_.shaper->visibleShapes.value(window).boundingRect(), QRect(60, 0, 680, 208));

        // An existing, empty file is dropped; the folder removes it when it goes out of scope.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const auto mime = files({QUrl::fromLocalFile(path)});
        NotchRootView* root = controller.rootView();
        // Enter comes before drop, as in a real drag. No drop handler is set by the test, so the
        // drop takes the route that the controller has wired up, through to the model's tray.
        QDragEnterEvent enter(QPoint(400, 100), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(root, &enter);
        QDropEvent drop(QPointF(400, 100), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(root, &drop);
        QVERIFY(drop.isAccepted());
        clock.runUntilIdle();
        QCOMPARE(model.tray().items().size(), 1);
        QCOMPARE(model.tray().items().first().url, QUrl::fromLocalFile(path));
        // Emptied while the file still exists, since the temporary folder and its contents go at
        // the end of the scope.
        model.tray().clear();
        controller.panel()->hide();
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QUORVEL_TEST(NotchRootViewTest)
#include "tst_NotchRootView.moc"
