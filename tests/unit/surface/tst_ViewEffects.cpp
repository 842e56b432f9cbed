/*
 * Runs the animated view effects on a virtual clock and checks their opacity, scale, palette or
 * rendered pixels, so no test waits for real time. The platform doubles are installed once, and
 * before each test function and data row the shared settings, accessibility flags and compositor
 * state go back to known values. Animation tests create a VirtualScheduler first, trigger a
 * change, advance the clock with run() and then read the effect. Drawing tests render into a
 * transparent or plainly filled image and look at single pixels or compare whole images.
 */
#include "SurfacePlatform.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "design/FrostedWindowBackground.h"
#include "design/GlassSurfaces.h"
#include "design/HoverLift.h"
#include "design/Motion.h"
#include "design/NotchEntrance.h"
#include "design/NotchEntranceEffect.h"
#include "design/PressableButton.h"
#include "design/PressableButtonStyle.h"
#include "design/SparsePicture.h"
#include "preferences/AppSettings.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace quorvel;

namespace {

// Advances in steps of 1/120 s, as frames would arrive, instead of one jump. The loop steps while
// t is below the target, so it can overshoot by up to one step, about 0.0083 s. Tests that must
// stop before a moment leave a wider margin than that. Zero or negative seconds advance nothing.
void run(test::VirtualScheduler& clock, double seconds)
{
    for (double t = 0; t < seconds; t += 1.0 / 120)
        clock.advance(1.0 / 120);
}

// Springs approach their target without necessarily landing on it exactly, so settled values are
// compared within an absolute 0.01. The bound is strict and suits values of the order of 1, such
// as opacities and scales.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.01;
}

QImage rendered(QWidget& widget)
{
    // Starting from a transparent image makes the alpha of a pixel tell whether, and how strongly,
    // the widget painted there. DrawWindowBackground is left out of the flags, since a filled
    // window background would hide that difference. Offscreen rendering also works for widgets
    // that were never shown.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A button that fills its whole rectangle, so the press effect shows at its edges.
class FilledButton final : public PressableButton {
public:
    using PressableButton::PressableButton;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override { painter.fillRect(bounds, Qt::white); }
};

} // namespace

// The platform handle is kept as a member because both init() and single tests switch its
// accessibility flags and compositor while the suite runs.
class ViewEffectsTest : public QObject {
    Q_OBJECT

    test::SurfacePlatform platform_;

private Q_SLOTS:
    void initTestCase() { platform_ = test::SurfacePlatform::install(); }

    // Qt Test calls this before each test function and each data row. AppSettings::shared()
    // outlives a test, so a value changed by one, or left behind when a failed check returns
    // early, would otherwise reach the next. The frost test, for example, ends with the compositor
    // off and relies on this to turn it on again.
    void init()
    {
        AppSettings& settings = AppSettings::shared();
        settings.setAnimationSpeed(1);
        settings.setUseGlass(true);
        settings.setGlassIntensity(GlassIntensity::medium);
        settings.setWindowTheme(WindowTheme::system);
        settings.setAccentHex(QStringLiteral("#3D9BFF"));
        platform_.a11y->set(false, false);
        platform_.shaper->setCompositor(true);
    }

    // Follows one part through its whole entrance: hidden and at 92 % size, waiting for its
    // staggered turn, settled, deaf to a second appear(), and ready to play again after reset().
    void entranceWaitsForItsTurnThenFadesAndGrows()
    {
        test::VirtualScheduler clock;
        NotchEntrance part; // as a view built when the panel opens has it
        QCOMPARE(part.opacity(), 0.0);
        QCOMPARE(part.scale(), 0.92);
        QVERIFY(!part.shown());
        part.appear(3, false);
        const double delay = Motion::entranceDelay(3, false);
        // Stops 0.02 s short of the delay. run() may overshoot by up to 0.0083 s, so the clock is
        // still before the part's turn and the opacity must be exactly 0.
        run(clock, delay - 0.02);
        QCOMPARE(part.opacity(), 0.0);
        run(clock, 1.5);
        QVERIFY(near(part.opacity(), 1) && near(part.scale(), 1));
        // Shown once per life of the view, unless the view starts over.
        part.appear(3, false);
        // The second appear() must not start anything: a part that has been shown ignores it until
        // reset() puts it back to opacity 0 and scale 0.92.
        QVERIFY(!part.isAnimating());
        part.reset(false);
        QCOMPARE(part.opacity(), 0.0);
        QCOMPARE(part.scale(), 0.92);
        part.appear(0, false);
        QVERIFY(part.isAnimating());
    }

    // With Reduce Motion the scale must be 1 from construction on, not only at the end, because
    // any change of size would be movement.
    void entranceUnderReduceMotionOnlyFades()
    {
        test::VirtualScheduler clock;
        NotchEntrance part(true);
        QCOMPARE(part.opacity(), 0.0);
        QCOMPARE(part.scale(), 1.0);
        part.appear(5, true);
        // Index 5 would have to wait for its turn in a staggered entrance. Being partly opaque
        // after 0.1 s shows that the reduced fade started at once.
        clock.advance(0.1);
        QVERIFY(part.opacity() > 0 && part.opacity() < 1); // no stagger, the short reduced fade
        QCOMPARE(part.scale(), 1.0);
        run(clock, 0.2);
        // An exact comparison works here because the fade has a fixed end: 0.3 s after appear() it
        // is finished, not just close to 1.
        QCOMPARE(part.opacity(), 1.0);

        const ContentTransition fade = notchEntrance(0, true);
        QCOMPARE(fade.insertion.scale, 1.0);
        QVERIFY(!fade.insertion.animation && !fade.removal.animation); // follows the host's animation
    }

    // Interrupts a removal halfway and brings the part back, then lets a second removal run to its
    // end.
    void switchedPartLeavesToItsRemovalLookAndComesBackFromWhereItIs()
    {
        test::VirtualScheduler clock;
        NotchEntrance part;
        ContentTransition t;
        t.removal = {0, 0.94, Animation::spring(0.32, 1.0)};
        // Puts the part in place without an animation, so the removal that follows starts from a
        // fully visible part.
        part.insertAtOnce();
        part.remove(t, Animation::easeInOut(0.2));
        // Presence and visibility part ways here: isPresent() turns false as soon as remove() is
        // called, while isVisible() stays true until the leaving animation has ended.
        QVERIFY(!part.isPresent());
        QVERIFY(part.isVisible()); // still on its way out
        run(clock, 0.08);
        const double midway = part.opacity();
        QVERIFY(midway > 0 && midway < 1);
        part.insert(notchEntrance(0, false), Animation::easeInOut(0.2));
        // The new insertion has to continue from the opacity the removal had reached. Restarting
        // at 0 would show as a flash; the 1e-9 only allows for rounding.
        QVERIFY(part.opacity() >= midway - 1e-9); // no jump back to transparent
        run(clock, 1.5);
        QVERIFY(near(part.opacity(), 1));
        part.remove(t, Animation::easeInOut(0.2));
        run(clock, 1.5);
        QVERIFY(!part.isVisible());
        QVERIFY(near(part.scale(), 0.94));
        // The removal scale is anchored at the top centre: the top edge stays put.
        const QRectF bounds(100, 0, 200, 50);
        // The bounds run from x = 100 to 300, so their top centre is (200, 0). Scaling by 0.94
        // about that point leaves it there, whereas scaling about the origin would move it to x =
        // 188.
        const QPointF topCentre = part.transform(bounds).map(QPointF(200, 0));
        QVERIFY(near(topCentre.x(), 200) && near(topCentre.y(), 0));
    }

    // Two stacked parts, each covered by a child widget, show that the effect fades and scales the
    // children as well, and that each part waits for its own turn.
    void entranceEffectBringsInAPartMadeOfWidgetsThenStepsAside()
    {
        test::VirtualScheduler clock;
        QWidget panel;
        panel.resize(300, 200);
        QWidget* parts[2];
        for (int i = 0; i < 2; ++i) {
            parts[i] = new QWidget(&panel);
            parts[i]->setGeometry(0, i * 100, 300, 100);
            auto* child = new QWidget(parts[i]); // a button, say: the painter of the part does not reach it
            child->setGeometry(0, 0, 300, 100);
            child->setAutoFillBackground(true);
            QPalette palette;
            palette.setColor(QPalette::Window, Qt::green);
            child->setPalette(palette);
            NotchEntranceEffect::install(parts[i], i, false);
        }
        panel.show();
        // Samples the middle column. The parts are 100 high, so y = 50 lies in the middle of the
        // first and y = 150 in the middle of the second.
        auto greenAt = [&](int y) { return rendered(panel).pixelColor(150, y).alpha(); };
        QCOMPARE(greenAt(50), 0);
        QCOMPARE(greenAt(150), 0);

        // Just before the second part's turn the first one is already under way, so this single
        // moment shows both the stagger and an unfinished entrance.
        clock.advance(Motion::entranceDelay(1, false) - 0.005);
        QVERIFY(greenAt(50) > 0);
        QCOMPARE(greenAt(150), 0); // its turn comes later
        // Grows from 92 % about its top centre: the top edge is in place, the bottom not yet.
        const QImage early = rendered(panel);
        // Equal alpha at rows 1 and 50 means the top edge is fully covered and only faded. The
        // part is 100 high, so at a scale near 0.92 it ends around row 92 and leaves row 98 clear.
        QCOMPARE(early.pixelColor(150, 1).alpha(), early.pixelColor(150, 50).alpha());
        QCOMPARE(early.pixelColor(150, 98).alpha(), 0);

        run(clock, 1.5);
        clock.runUntilIdle();
        QCOMPARE(greenAt(50), 255);
        QCOMPARE(greenAt(150), 255);
        // Once the entrance has ended the effect must be gone from the widget, since an installed
        // graphics effect makes Qt render the part through an offscreen picture on each repaint.
        QVERIFY(!parts[0]->graphicsEffect() && !parts[1]->graphicsEffect());
    }

    // Drawn through its inked tiles, a mostly clear picture gives the very pixels a plain drawPixmap
    // gives, however it is scaled, moved, faded, sampled, and however many rectangles the clip has.
    void sparsePictureDrawsWhatThePlainPictureDraws_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("tall"); // ink down the whole side, under a clip of one tall rectangle
        const QTransform about = QTransform::fromTranslate(70, 8);
        // QTransform products apply from left to right: move (70, 8) to the origin, scale, move
        // back. That point therefore stays fixed, while at 0.92 a point at (170, 108) goes to
        // (162, 100). The factors give most positions a fractional pixel, where sampling
        // differences between the two ways of drawing would show.
        auto scaledBy = [&](double scale) { return about.inverted() * QTransform::fromScale(scale, scale) * about; };
        QTest::newRow("in place") << QTransform() << false << 1.0 << false;
        QTest::newRow("half a pixel over") << QTransform::fromTranslate(0.5, 0.3) << false << 1.0 << false;
        QTest::newRow("entrance start") << scaledBy(0.92) << false << 1.0 << false;
        QTest::newRow("nearly in") << scaledBy(0.997) << false << 1.0 << false;
        QTest::newRow("leaving, smooth") << scaledBy(0.94) << true << 1.0 << false;
        QTest::newRow("grown, smooth") << scaledBy(1.07) << true << 1.0 << false;
        QTest::newRow("double density") << scaledBy(0.95) << false << 2.0 << false;
        QTest::newRow("double density, smooth") << scaledBy(0.96) << true << 2.0 << false;
        QTest::newRow("tall, in place, smooth") << QTransform() << true << 1.0 << true;
        QTest::newRow("tall, leaving, smooth") << scaledBy(0.94) << true << 1.0 << true;
        QTest::newRow("tall, entrance start") << scaledBy(0.92) << false << 1.0 << true;
    }

    void sparsePictureDrawsWhatThePlainPictureDraws()
    {
        QFETCH(QTransform, transform);
        QFETCH(bool, smooth);
        QFETCH(double, ratio);
        QFETCH(bool, tall);
        const int height = tall ? 200 : 90;
        // Ink in a few places: a corner pixel, a word, a pixel on a tile's edge, one barely visible.
        QImage ink(QSize(140, height) * ratio, QImage::Format_ARGB32_Premultiplied);
        // The image has no device pixel ratio yet, so the painter works in raw pixels and each
        // rectangle is multiplied by the ratio by hand. The ratio is set only after the ink is
        // complete.
        ink.fill(Qt::transparent);
        {
            QPainter painter(&ink);
            painter.setPen(Qt::white);
            painter.drawText(QRect(QPoint(50, 40) * ratio, QSize(80, 30) * ratio), Qt::AlignCenter, QStringLiteral("Ink"));
            if (tall)
                painter.fillRect(QRect(QPoint(135, 0) * ratio, QSize(2, height) * ratio), QColor(90, 200, 120, 180));
        }
        ink.setPixel(0, 0, qRgba(255, 255, 255, 255));
        ink.setPixel(31, 47, qRgba(200, 40, 40, 200));
        // White at alpha 1 of 255 becomes (1, 1, 1, 1) when premultiplied, the faintest ink the
        // format can hold. It must still count as ink, or the exact comparison could lose it.
        ink.setPixel(ink.width() - 1, 3, qPremultiply(qRgba(255, 255, 255, 1)));
        ink.setDevicePixelRatio(ratio);
        const SparsePicture picture(QPixmap::fromImage(ink));
        // Guards the purpose of the test: if the whole picture counted as inked, the sparse way
        // would draw everything and equality would prove little. The inked region is in the
        // pixmap's own pixels, hence the multiplication by the ratio.
        QVERIFY(!picture.inked().contains(QPoint(100 * ratio, 10 * ratio))); // some of it is left out

        enum class Way { nothing, plain, sparse };
        // Draws the same frame in one of three ways, with everything but the drawing call alike,
        // so a difference between two results can come from that call only.
        auto draw = [&](Way way) {
            QImage target(QSize(200, height + 40) * ratio, QImage::Format_ARGB32_Premultiplied);
            target.setDevicePixelRatio(ratio);
            target.fill(QColor(10, 20, 30));
            // As the window system clips a frame: to what it repaints, here two separate areas or one tall one.
            const QRegion repainted = tall ? QRegion(QRect(QPoint(0, 0), target.size()))
                                           : QRegion(QRect(QPoint(0, 0), QSize(200, 60) * ratio))
                    + QRegion(QRect(QPoint(30, 70) * ratio, QSize(170, 60) * ratio));
            // The system clip is given in device pixels, so its rectangles are scaled by the
            // ratio, unlike the painter's coordinates below. In the case of two areas, rows 60 to
            // 70 lie between them and stay untouched.
            target.paintEngine()->setSystemClip(repainted);
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter.setOpacity(0.45);
            painter.setTransform(transform);
            if (way == Way::sparse)
                picture.draw(painter, QPointF(20.25, 12));
            else if (way == Way::plain)
                painter.drawPixmap(QPointF(20.25, 12), picture.pixmap());
            painter.end();
            return target;
        };
        const QImage plain = draw(Way::plain);
        // Makes sure the plain drawing leaves a mark at all; otherwise two equal but empty frames
        // would pass the comparison that follows.
        QVERIFY(plain != draw(Way::nothing));
        QCOMPARE(draw(Way::sparse), plain);
    }

    // A fully clear picture has an empty inked region, and drawing it must leave each pixel of the
    // target as it was.
    void sparsePictureOfNothingDrawsNothing()
    {
        QPixmap clear(40, 40);
        clear.fill(Qt::transparent);
        const SparsePicture picture(clear);
        QVERIFY(picture.inked().isEmpty());
        QImage target(60, 60, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::blue);
        const QImage before = target;
        QPainter painter(&target);
        picture.draw(painter, QPointF(5, 5));
        painter.end();
        QCOMPARE(target, before);
    }

    void hoverLiftBrightensAndEnlargesExceptUnderReduceMotion_data()
    {
        QTest::addColumn<bool>("hovering");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<double>("scale");
        QTest::newRow("at rest") << false << false << 0.5 << 1.0;
        QTest::newRow("hovered") << true << false << 1.0 << 1.12;
        QTest::newRow("hovered, Reduce Motion") << true << true << 1.0 << 1.0;
    }
    // Settles in the opposite hover state first, so the state under test is reached by a real
    // transition and not just by being the initial one.
    void hoverLiftBrightensAndEnlargesExceptUnderReduceMotion()
    {
        QFETCH(bool, hovering);
        QFETCH(bool, reduceMotion);
        QFETCH(double, opacity);
        QFETCH(double, scale);
        test::VirtualScheduler clock;
        HoverLift lift(1.12, 0.5);
        lift.setHovering(!hovering, reduceMotion);
        run(clock, 1.5);
        lift.setHovering(hovering, reduceMotion);
        run(clock, 1.5);
        QVERIFY(near(lift.opacity(), opacity));
        QVERIFY(near(lift.scale(), scale));
    }

    void pressShrinksOrDimsUnderReduceMotion_data()
    {
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::newRow("shrinks") << false << 0.86 << 1.0;
        QTest::newRow("Reduce Motion dims") << true << 1.0 << 0.7;
    }
    // Pressing must change one property only: the scale goes to 0.86 normally, the opacity to 0.7
    // under Reduce Motion, and the other one stays at 1. Releasing brings both back to 1.
    void pressShrinksOrDimsUnderReduceMotion()
    {
        QFETCH(bool, reduceMotion);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        test::VirtualScheduler clock;
        PressableButtonStyle style;
        style.setPressed(true, reduceMotion);
        run(clock, 1);
        QVERIFY(near(style.scale(), scale));
        QVERIFY(near(style.opacity(), opacity));
        style.setPressed(false, reduceMotion);
        run(clock, 1);
        QVERIFY(near(style.scale(), 1) && near(style.opacity(), 1));
    }

    void pressedButtonDrawsItsLabelSmallerAboutTheCentre()
    {
        test::VirtualScheduler clock;
        FilledButton button;
        button.resize(40, 40);
        QCOMPARE(rendered(button).pixelColor(1, 1).alpha(), 255);
        // The press only sets the animation going. The clock has to run before rendering, or the
        // label would still be drawn near its full size.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        run(clock, 1);
        QImage pressed = rendered(button);
        QCOMPARE(pressed.pixelColor(1, 1).alpha(), 0);   // 0.86 of 40 leaves a 2.8 point margin
        QCOMPARE(pressed.pixelColor(20, 20).alpha(), 255);
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        run(clock, 1);
        QCOMPARE(rendered(button).pixelColor(1, 1).alpha(), 255);
    }

    // At speed 3 the press spring must equal the fixed spring(0.15, 0.85), while the hover spring
    // gets shorter. The speed is put back at the end, and init() restores it if a check fails
    // before that.
    void pressSpringIgnoresTheAnimationSpeed()
    {
        AppSettings::shared().setAnimationSpeed(3);
        QCOMPARE(PressableButtonStyle::animation(false), Animation::spring(0.15, 0.85));
        QVERIFY(HoverLift::animation(false).duration < 0.2); // the hover spring does follow it
        AppSettings::shared().setAnimationSpeed(1);
    }

    void solidSurfacesUseTheWindowColourWithAFaintBorder()
    {
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(30, 30, 32));
        // Hovered and pressed are both set here, yet the fill must be exactly the palette's window
        // colour: a solid surface shows no pointer feedback in its fill.
        const SurfaceLook solid = surfaceLook(false, true, {true, true}, palette);
        QCOMPARE(solid.fill, QColor(30, 30, 32));
        QVERIFY(near(solid.border.alphaF(), 0.10));
        QCOMPARE(solid.borderWidth, 1.0);

        // Glass lets the backdrop through and answers the pointer only when interactive.
        const SurfaceLook rest = surfaceLook(true, true, {}, palette);
        const SurfaceLook hovered = surfaceLook(true, true, {true, false}, palette);
        const SurfaceLook pressed = surfaceLook(true, true, {true, true}, palette);
        QVERIFY(rest.fill.alpha() < 255);
        QVERIFY(rest.fill.alpha() < hovered.fill.alpha() && hovered.fill.alpha() < pressed.fill.alpha());
        // A glass surface that is not interactive ignores hover and press, so its look must equal
        // the interactive one at rest.
        QCOMPARE(surfaceLook(true, false, {true, true}, palette), rest);

        QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Paints a solid panel over a clear image: the centre shows the plain fill, the corner
        // pixel stays clear because of the radius of 12, and the top edge is lighter where the
        // border lies over the fill.
        panelSurface(painter, QRectF(0, 0, 100, 40), 12, false, palette);
        painter.end();
        QCOMPARE(image.pixelColor(50, 20), QColor(30, 30, 32));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);             // rounded corner
        QVERIFY(image.pixelColor(50, 0).red() > 30);             // the inner border lightens the edge
    }

    void windowBackdropIsFrostedOnlyWithGlassTransparencyAndACompositor_data()
    {
        QTest::addColumn<bool>("useGlass");
        QTest::addColumn<bool>("reduceTransparency");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<bool>("frosted");
        QTest::newRow("glass") << true << false << true << true;
        QTest::newRow("glass off") << false << false << true << false;
        QTest::newRow("Reduce Transparency") << true << true << true << false;
        QTest::newRow("no compositor") << true << false << false << false;
    }
    // The inputs are passed as arguments, so the rule is tested apart from the live settings.
    // Frost needs all three conditions, and each of the later rows breaks exactly one of them.
    void windowBackdropIsFrostedOnlyWithGlassTransparencyAndACompositor()
    {
        QFETCH(bool, useGlass);
        QFETCH(bool, reduceTransparency);
        QFETCH(bool, compositor);
        QFETCH(bool, frosted);
        QCOMPARE(FrostedWindowBackground::backdrop(useGlass, reduceTransparency, GlassIntensity::heavy, compositor).frosted,
                 frosted);
    }

    // Changes settings, accessibility and compositor while one background exists, and expects each
    // change to show in its next rendering without the background being told.
    void frostFollowsTheSettingsLiveAndTheIntensitiesDiffer()
    {
        test::VirtualScheduler clock;
        FrostedWindowBackground background;
        background.resize(200, 100);
        QMap<GlassIntensity, int> alpha;
        for (GlassIntensity intensity : glassIntensity::allCases()) {
            AppSettings::shared().setGlassIntensity(intensity);
            QCOMPARE(background.backdrop(), (FrostedWindowBackground::Backdrop{true, intensity}));
            // The alpha at the centre measures how much of the backdrop is covered. It has to grow
            // from light to heavy and yet stay below 255, or heavy glass would be as opaque as no
            // glass.
            alpha[intensity] = rendered(background).pixelColor(100, 50).alpha();
        }
        QVERIFY(alpha[GlassIntensity::light] < alpha[GlassIntensity::medium]);
        QVERIFY(alpha[GlassIntensity::medium] < alpha[GlassIntensity::heavy]);
        QVERIFY(alpha[GlassIntensity::heavy] < 255);

        // The second flag stands for Reduce Transparency. It makes the background fully opaque;
        // clearing it and then removing the compositor must give the same result by the other
        // route.
        platform_.a11y->set(false, true);
        QVERIFY(!background.backdrop().frosted);
        QCOMPARE(rendered(background).pixelColor(100, 50).alpha(), 255);
        platform_.a11y->set(false, false);
        platform_.shaper->setCompositor(false);
        QCOMPARE(rendered(background).pixelColor(100, 50).alpha(), 255);
    }

    // Checks the palette calculation by itself first, then that changed settings reach a content
    // widget placed in the background.
    void themeAndAccentReachTheWindow()
    {
        test::VirtualScheduler clock;
        QPalette light;
        light.setColor(QPalette::Window, QColor(240, 240, 240));
        const QPalette dark = FrostedWindowBackground::themePalette(WindowTheme::dark, QStringLiteral("#FF6FA8"), light);
        // The base palette is nearly white at 240, so a lightness below 0.3 can only come from the
        // dark theme. The system theme further down keeps the 240 unchanged.
        QVERIFY(dark.color(QPalette::Window).lightnessF() < 0.3);
        QCOMPARE(dark.color(QPalette::Highlight), QColor(0xFF, 0x6F, 0xA8));
        const QPalette system = FrostedWindowBackground::themePalette(WindowTheme::system, QStringLiteral("teal"), light);
        QCOMPARE(system.color(QPalette::Window), QColor(240, 240, 240));
        QCOMPARE(system.color(QPalette::Highlight), QColor(0x3D, 0x9B, 0xFF)); // an unreadable accent falls back

        auto* content = new QWidget;
        FrostedWindowBackground background(content);
        // The theme and the accent change after the background was built, so the content's palette
        // has to follow the settings and not only take them over at construction.
        AppSettings::shared().setWindowTheme(WindowTheme::dark);
        QVERIFY(content->palette().color(QPalette::Window).lightnessF() < 0.3);
        AppSettings::shared().setAccentHex(QStringLiteral("#4FD07A"));
        QCOMPARE(content->palette().color(QPalette::Highlight), QColor(0x4F, 0xD0, 0x7A));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the generated .moc must be included after it;
// without that include its meta-object, which Qt Test uses to find the slots, would be undefined.
QUORVEL_TEST(ViewEffectsTest)
#include "tst_ViewEffects.moc"
