/*
 * Drives the expanded panel's content through opening, animating and closing, and checks widget
 * geometry, lifetimes and rendered pixels. Most tests open a Surface by reporting hover to its
 * model, which makes the root view ask the placeholder factory for a new widget. Closing goes
 * through the same model and leaves the host with a picture that shrinks and fades. Time moves
 * only when a test advances its VirtualScheduler, which is created before the objects under test
 * so that it outlives them. Animations are instant unless a test turns that off, and dropped
 * widgets are counted only after deferred deletes have been delivered.
 */
#include "PlaceholderContent.h"
#include "SurfacePlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "design/Motion.h"
#include "design/PanelLayout.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchRootView.h"
#include "preferences/AppSettings.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <cmath>

using namespace quorvel;

namespace {

using test::PlaceholderContent;

// One frame at 60 per second, in seconds: 90 frames make 1.5 s of virtual time and 120 make 2 s.
constexpr double kFrame = 1.0 / 60;

// A 240 x 32 notch on a plain 1920 x 1080 screen, with no panel measured for a layout yet; the
// first test adds one through withPanel.
std::optional<NotchMetrics> drawnNotch()
{
    return NotchMetrics{QSizeF(240, 32), test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080)), false};
}

// Compares red with the other channels instead of matching one colour, so a half-faded field still
// counts. With green and blue at 40, red has to exceed 140; white fails because 255 is far below 3
// * 255 + 20. The alpha floor drops pixels that have almost faded out.
bool isField(const QColor& c)
{
    return c.alpha() > 40 && c.red() > 3 * c.green() + 20 && c.red() > 3 * c.blue() + 20;
}

// Matches a bar that has fully arrived: a half-faded white bar over the red field lets too much
// red through to pass on green and blue.
bool isWhite(const QColor& c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() > 200;
}

// The view model and the root view in a panel-sized frame, with placeholder content and the pointer
// under test control.
struct Surface {
    // The view is constructed from references to the model and its media and battery, so the model
    // has to stay declared before it. Members are destroyed in reverse order, which also takes the
    // view down first.
    NotchViewModel model;
    NotchRootView view;
    test::PlaceholderFactory placeholders;
    // Starts below the 268 high view, so the pointer is outside until a test moves it.
    QPoint pointer{400, 500};

    // The flag reaches only the placeholders. A test that wants the view itself under Reduce
    // Motion also has to set it on the platform's accessibility object before building the
    // surface.
    explicit Surface(bool reduceMotion = false)
        : view(model, AppSettings::shared(), AccessibilityPreferences::shared(), &model.media(), &model.battery())
    {
        placeholders.reduceMotion = reduceMotion;
        model.setMetrics(drawnNotch());
        view.resize(800, 268);
        // Reads the member on each call, so assigning to pointer is enough to move the simulated
        // pointer. The lambda holds this, which ties it to the surface's address.
        view.pointerLocation = [this] { return view.mapToGlobal(pointer); };
        view.setContentFactory(placeholders.factory());
    }

    // The cast is unchecked and holds only while the placeholder factory is installed; with no
    // content it yields null.
    PlaceholderContent* content() const { return static_cast<PlaceholderContent*>(view.expandedContent()); }

    void frames(test::VirtualScheduler& clock, int count)
    {
        for (int i = 0; i < count; ++i)
            clock.advance(kFrame);
    }

    // Leaves the panel and waits 0.25 s, long enough for the collapse to have happened while a
    // leaving animation is still under way. A failed QCOMPARE returns from this helper only: the
    // test is marked as failed, but the calling test function carries on.
    void close(test::VirtualScheduler& clock)
    {
        model.hoverChanged(false);
        clock.advance(0.25);
        QCOMPARE(model.panelState(), PanelState::collapsed());
    }

    // Draws without DrawWindowBackground onto a transparent image, so a pixel nobody painted keeps
    // alpha 0 and cannot be mistaken for content.
    QImage render()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    // Pixels of the content's red field that lie outside the silhouette as drawn now, and inside it.
    std::pair<int, int> fieldOutsideAndInside()
    {
        // Picture and silhouette are taken with no clock step between them, so both describe the
        // same animation frame.
        const QImage image = render();
        const QRegion silhouette = view.silhouetteRegion();
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!isField(image.pixelColor(x, y)))
                    continue;
                (silhouette.contains(QPoint(x, y)) ? inside : outside) += 1;
            }
        }
        return {outside, inside};
    }
};

// Deleting with deleteLater waits for an event loop that these tests do not run. A null receiver
// delivers the pending deletes of all objects, after which alive() counts only widgets that are
// really held.
void deleteDropped()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Qt Test runs the private slots in order, with init and cleanup around each test and each data
// row. A slot ending in _data supplies the rows for the test of the same name.
class ExpandedContentHostTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }

    // The settings and the ticker are shared objects that keep what an earlier test wrote, so each
    // test starts by putting them back to known values.
    void init()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setPanelLayout(PanelLayout::columns);
        settings.setPanelWidth(680);
        settings.setAnimationSpeed(1);
        settings.setAmbientGlow(false);
        platform_.a11y->set(false, false);
        AnimationTicker::shared().setInstantAnimations(true);
    }

    // Also runs after a failed test, so the instant mode does not leak into other test classes
    // that use the shared ticker.
    void cleanup() { AnimationTicker::shared().setInstantAnimations(false); }

    void eachOpeningBuildsAFreshContentThatIsGoneOnceClosed()
    {
        test::VirtualScheduler clock;
        Surface s;
        QVERIFY(!s.view.expandedContent());
        QVERIFY(s.placeholders.built->empty());

        s.model.hoverChanged(true);
        PlaceholderContent* first = s.content();
        QVERIFY(first);
        QCOMPARE(first->layout, PanelLayout::columns);
        // Inside the open surface (60, 0, 680 x 208): 20 at the sides, the notch's 32 + 8 on top, 12 below.
        QCOMPARE(QRect(first->mapTo(&s.view, QPoint(0, 0)), first->size()), QRect(80, 40, 640, 156));

        s.close(clock);
        QVERIFY(!s.view.expandedContent());
        // Without this the closed content could still be waiting for its deferred delete and be
        // counted as alive.
        deleteDropped();
        QCOMPARE(s.placeholders.alive(), 0);
        QVERIFY(s.view.contentHost()->isHidden());

        s.model.hoverChanged(true);
        // The built list keeps an entry for each content ever made, while alive() counts the
        // survivors: two built and one alive means the first was not reused.
        QCOMPARE(s.placeholders.built->size(), size_t(2));
        QCOMPARE(s.placeholders.alive(), 1);
        QVERIFY(s.content() && s.content() == s.placeholders.built->back());

        // Choosing the other layout while open shows that layout's content at once.
        AppSettings::shared().setPanelLayout(PanelLayout::focused);
        deleteDropped();
        QCOMPARE(s.placeholders.alive(), 1);
        QCOMPARE(s.content()->layout, PanelLayout::focused);
        // The window controller measures for the new layout; the content takes the taller panel.
        s.model.setMetrics(s.model.metrics()->withPanel(PanelLayout::focused, 520));
        // A 520 wide panel centred in the 800 wide view starts at x = 140; 20 of side padding
        // gives 160 and a width of 520 - 40 = 480. The height is what remains of 232 after 40 on
        // top and 12 below, 180.
        QCOMPARE(QRect(s.content()->mapTo(&s.view, QPoint(0, 0)), s.content()->size()), QRect(160, 40, 480, 232 - 40 - 12));
    }

    void aLayoutWithoutContentOpensAnEmptyPanel()
    {
        test::VirtualScheduler clock;
        Surface s;
        int asked = 0;
        // Replaces the placeholder factory with one that returns null, which stands for a layout
        // that has nothing to show. The host must then stay hidden, and closing must cope with
        // having no content to dismiss.
        s.view.setContentFactory([&](PanelLayout, const PanelModels&, QWidget*) {
            ++asked;
            return std::unique_ptr<QWidget>();
        });
        s.model.hoverChanged(true);
        QCOMPARE(asked, 1);
        QVERIFY(!s.view.expandedContent());
        QVERIFY(s.view.contentHost()->isHidden());
        s.close(clock);
        QVERIFY(s.view.contentHost()->isHidden());
    }

    void partsFadeAndGrowInOneAfterAnother_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("motion") << false;
        QTest::newRow("reduce motion") << true;
    }
    void partsFadeAndGrowInOneAfterAnother()
    {
        QFETCH(bool, reduceMotion);
        // Has to come before the opening, otherwise the bars would be at their end values as soon
        // as they were built.
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s(reduceMotion);
        s.view.show();
        s.model.hoverChanged(true);
        PlaceholderContent* content = s.content();
        QVERIFY(content && content->isVisible());
        for (const NotchEntrance& bar : content->bars) {
            QCOMPARE(bar.opacity(), 0.0);
            // Under Reduce Motion the bars only fade, so their scale is 1 from the start.
            QCOMPARE(bar.scale(), reduceMotion ? 1.0 : 0.92);
        }
        // The content itself, apart from the silhouette, which is still small.
        const QPoint barCentre = content->barRect(1).center();
        // The bars are still at opacity 0, so the red field shows where the second bar will
        // appear. Grabbing the content alone leaves out the clip that the host puts on it.
        QVERIFY(isField(content->grab().toImage().pixelColor(barCentre)));

        // Past the first part's delay, before the second's.
        const double between = (Motion::entranceDelay(0, false) + Motion::entranceDelay(1, false)) / 2;
        clock.advance(between);
        if (reduceMotion) {
            QVERIFY(content->bars[0].opacity() > 0 && content->bars[1].opacity() > 0);
        } else {
            QVERIFY(content->bars[0].opacity() > 0);
            QCOMPARE(content->bars[1].opacity(), 0.0);
        }
        s.frames(clock, 90);
        for (const NotchEntrance& bar : content->bars) {
            QCOMPARE(bar.opacity(), 1.0);
            QCOMPARE(bar.scale(), 1.0);
        }
        QVERIFY(isWhite(s.render().pixelColor(content->mapTo(&s.view, barCentre))));

        // The next opening plays it again, in a new content.
        s.close(clock);
        // Lets the leaving picture finish, so the second opening starts from a panel at rest.
        s.frames(clock, 90);
        s.model.hoverChanged(true);
        QVERIFY(s.content() != content);
        QCOMPARE(s.content()->bars[1].opacity(), 0.0);
        s.view.hide();
    }

    void contentNeverShowsOutsideTheAnimatedSilhouette()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s;
        s.view.show();
        s.model.hoverChanged(true);
        // Growing: the content is clipped to the silhouette, which is still smaller than the content.
        bool sawClipped = false;
        for (int frame = 0; frame < 40; ++frame) {
            s.frames(clock, 1);
            const auto [outside, inside] = s.fieldOutsideAndInside();
            QCOMPARE(outside, 0);
            // The content ends at 40 + 156 = 196, so a surface lower than that must be cutting it
            // off. Seeing red inside at such a frame proves that the clip was at work.
            sawClipped = sawClipped || (inside > 0 && s.view.surfaceRect().height() < 196);
        }
        // Guards against an empty success: with no content drawn during growth, the outside count
        // would be 0 as well.
        QVERIFY(sawClipped);
        s.frames(clock, 60);
        QVERIFY(!s.view.isAnimating());
        QCOMPARE(s.fieldOutsideAndInside().first, 0);
        // The content covers 640 x 156 = 99840 pixels. The threshold of 60000 leaves room for the
        // bars and the child that hide part of the red.
        QVERIFY(s.fieldOutsideAndInside().second > 600 * 100);

        // Shrinking: neither the content nor its leaving picture trails the silhouette.
        s.close(clock);
        // Checks before advancing, so the frame right after close is covered too.
        for (int frame = 0; frame < 40; ++frame) {
            QCOMPARE(s.fieldOutsideAndInside().first, 0);
            s.frames(clock, 1);
        }
        s.view.hide();
    }

    void leavingPictureShrinksAboutItsTopCentreAndFades()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        QWidget parent;
        parent.resize(800, 268);
        ExpandedContentHost host(&parent);
        host.place(QRect(80, 40, 640, 156));
        // The clip spans the whole parent, so any edge found in the picture below comes from its
        // scaling and not from the mask.
        host.clipTo(QRegion(0, 0, 800, 268));
        auto content = std::make_unique<QWidget>();
        content->setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, PlaceholderContent::field);
        content->setPalette(palette);
        // Clears itself when the widget is destroyed, which shows that the host animates a picture
        // and no longer needs the content.
        QPointer<QWidget> built = content.get();
        host.present(std::move(content));
        parent.show();

        host.dismiss(NotchRootView::transition(NotchRootView::Content::expanded, false), Animation());
        deleteDropped();
        QVERIFY(!built && !host.content());
        QVERIFY(host.isLeaving() && !host.isHidden());
        // Early enough that both scale and opacity are between their end values; the expected
        // edges are then computed from what the host reports.
        clock.advance(0.1);
        const double scale = host.leavingScale();
        const double opacity = host.leavingOpacity();
        QVERIFY(scale > 0.94 && scale < 0.99);
        QVERIFY(opacity > 0.05 && opacity < 0.95);

        // Larger than the host, so the rows and columns just past the content are in the image.
        QImage image(parent.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Rendering starts at the masked area's corner: placed there, image and host coordinates agree.
        host.render(&image, host.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
        // The content spanned the host, 640 x 156; its top centre stays put.
        const double left = 320 - 320 * scale;
        const double bottom = 156 * scale;
        const QColor top = image.pixelColor(320, 1);
        QVERIFY(isField(top));
        // The field is drawn over nothing, so the pixel's alpha is the picture's opacity; 0.03
        // allows for rounding to 8 bits.
        QVERIFY(std::abs(top.alphaF() - opacity) < 0.03);
        QVERIFY(isField(image.pixelColor(int(left) + 2, 60)));
        QVERIFY(!isField(image.pixelColor(int(left) - 2, 60)));
        QVERIFY(isField(image.pixelColor(320, int(bottom) - 2)));
        QVERIFY(!isField(image.pixelColor(320, int(bottom) + 2)));

        for (int frame = 0; frame < 120; ++frame)
            clock.advance(kFrame);
        QVERIFY(!host.isLeaving());
        QVERIFY(host.isHidden());
    }

    void closingPaintsTheContentOnItsWayOutThenNothing_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::newRow("motion") << false;
        QTest::newRow("reduce motion keeps the spring") << true;
    }
    void closingPaintsTheContentOnItsWayOutThenNothing()
    {
        QFETCH(bool, reduceMotion);
        test::VirtualScheduler clock;
        // Set before the surface is built, so the view starts out with the preference already in
        // place.
        platform_.a11y->set(reduceMotion, false);
        Surface s(reduceMotion);
        s.view.show();
        s.model.hoverChanged(true);
        // The panel was opened in instant mode and stands at full size; switching now means that
        // only the closing takes time.
        AnimationTicker::shared().setInstantAnimations(false);

        s.close(clock);
        QVERIFY(!s.view.expandedContent());
        ExpandedContentHost* host = s.view.contentHost();
        QVERIFY(host->isLeaving());
        deleteDropped();
        QCOMPARE(s.placeholders.alive(), 0); // only its picture remains
        // Two rows below the content's top edge at y = 40 and on its centre line, a spot the
        // picture still covers as it shrinks towards its top centre.
        QVERIFY(isField(s.render().pixelColor(400, 42)));

        // Midway it shrinks as it fades: not the plain fade that Reduce Motion gives other parts.
        clock.advance(0.12);
        QVERIFY(host->leavingScale() < 0.99 && host->leavingScale() > 0.94);
        QVERIFY(host->leavingOpacity() < 0.9 && host->leavingOpacity() > 0);
        QVERIFY(s.fieldOutsideAndInside().second > 0);

        s.frames(clock, 120);
        QVERIFY(!host->isLeaving());
        QVERIFY(host->isHidden());
        QCOMPARE(s.fieldOutsideAndInside(), std::make_pair(0, 0));
        // An animation left registered would keep the ticker running after the panel has come to
        // rest.
        QVERIFY(!AnimationTicker::shared().isRunning());
        s.view.hide();
    }

    void reopeningWhileTheOldContentLeavesShowsOnlyTheNewOne()
    {
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        Surface s;
        s.model.hoverChanged(true);
        s.frames(clock, 60);
        s.close(clock);
        QVERIFY(s.view.contentHost()->isLeaving());
        s.model.hoverChanged(true);
        QVERIFY(!s.view.contentHost()->isLeaving());
        // Two contents were built; once the first one's deferred delete is delivered, only the
        // second may remain.
        deleteDropped();
        QCOMPARE(s.placeholders.built->size(), size_t(2));
        QCOMPARE(s.placeholders.alive(), 1);
        // The view is never shown in this test, so isVisible would be false; isVisibleTo tells
        // whether the content would appear along with it.
        QVERIFY(s.content()->isVisibleTo(&s.view));
    }

    void windowControllerHandsItsFactoryToThePanel_data()
    {
        QTest::addColumn<bool>("beforeBuilding");
        QTest::newRow("set before the panel is built") << true;
        QTest::newRow("set after") << false;
    }
    // The factory may arrive before or after buildPanel, and the opened panel must have content
    // either way. The controller therefore has to keep an early factory until the root view
    // exists, and pass a late one on.
    void windowControllerHandsItsFactoryToThePanel()
    {
        QFETCH(bool, beforeBuilding);
        test::VirtualScheduler clock;
        platform_.screens->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))});
        NotchViewModel model;
        NotchWindowController controller(model);
        test::PlaceholderFactory placeholders;
        if (beforeBuilding)
            controller.setContentFactory(placeholders.factory());
        controller.buildPanel();
        if (!beforeBuilding)
            controller.setContentFactory(placeholders.factory());
        model.hoverChanged(true);
        clock.runUntilIdle();
        QCOMPARE(placeholders.alive(), 1);
        QVERIFY(controller.rootView()->expandedContent());
    }

    void pointerOnTheContentKeepsThePanelOpenAndReachesIt()
    {
        test::VirtualScheduler clock;
        Surface s;
        s.view.show();
        // The click further down goes through the native window handle, so the window has to be
        // exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        int stateChanges = 0;
        connect(&s.model, &NotchViewModel::panelStateChanged, &s.view, [&] { ++stateChanges; });
        // Sets the simulated pointer before sending the event, so that a view asking for the
        // pointer's position gets the same answer as the event carries.
        auto moveTo = [&](QPoint to) {
            s.pointer = to;
            QTest::mouseMove(&s.view, to);
        };
        // Starts outside so that the next move, to y = 10 within the 32 high notch, is an entry
        // and opens the panel.
        moveTo(QPoint(400, 500));
        moveTo(QPoint(400, 10));
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        PlaceholderContent* content = s.content();
        const QPoint onChild = content->child->mapTo(&s.view, QPoint(20, 20));
        const QPoint onField = content->mapTo(&s.view, QPoint(300, 100));

        moveTo(onField);
        moveTo(onChild);
        QCOMPARE(content->child->enters, 1);
        // Through the window, as a real click: it reaches the widget under the pointer.
        QTest::mouseClick(s.view.windowHandle(), Qt::LeftButton, Qt::NoModifier, onChild);
        QCOMPARE(content->child->presses, 1);
        moveTo(onField);
        QCOMPARE(content->child->leaves, 1);
        // Much longer than the 0.25 s that suffices for closing, so a collapse left pending by the
        // moves between field and child would show up here.
        clock.advance(1);
        QCOMPARE(s.model.panelState(), PanelState::expanded());
        QVERIFY(s.model.isHovering());
        QCOMPARE(stateChanges, 1); // opened once, never closed and reopened on the way

        // Out of the content and below the silhouette: the root view sees it leave.
        moveTo(QPoint(400, 240));
        clock.advance(0.25);
        QCOMPARE(s.model.panelState(), PanelState::collapsed());
        s.view.hide();
    }
};

// The class has Q_OBJECT and is declared in a .cpp, so the moc file has to be included after it.
QUORVEL_TEST(ExpandedContentHostTest)
#include "tst_ExpandedContentHost.moc"
