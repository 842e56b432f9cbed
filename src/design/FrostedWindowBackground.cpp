/*
 * Paints a window's background and supplies its palette. The constructor lays out the content,
 * connects to the settings, the compositor and the glass transition, and applies the theme; from
 * then on each signal leads to a repaint or to applyTheme(). The frost itself is not stored:
 * paintEvent() reads the current settings afresh, so a repaint is enough to pick up a change.
 * Translucency has to be requested from the top-level widget before its native window is created,
 * so it is tried in the constructor and again when the parent changes.
 */
#include "design/FrostedWindowBackground.h"

#include "design/AccentPalette.h"
#include "design/AccessibilityPreferences.h"
#include "design/GlassTransition.h"
#include "platform/Platform.h"
#include "platform/WindowShaper.h"
#include "preferences/AppSettings.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kGrainTileSize = 96;

// QPalette(button, window) derives the roles not set below, such as the bevel shades, from these
// two colours. The setColor() calls name no group, so each one applies to the active, inactive and
// disabled groups alike.
QPalette fixedPalette(bool dark)
{
    const QColor window = dark ? QColor(0x1E, 0x1E, 0x20) : QColor(0xEC, 0xEC, 0xEE);
    const QColor base = dark ? QColor(0x2A, 0x2A, 0x2D) : QColor(Qt::white);
    const QColor text = dark ? QColor(0xF2, 0xF2, 0xF4) : QColor(0x1C, 0x1C, 0x1E);
    const QColor button = dark ? QColor(0x34, 0x34, 0x38) : QColor(0xF6, 0xF6, 0xF8);
    QPalette palette(button, window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, dark ? QColor(0x8E, 0x8E, 0x93) : QColor(0x8A, 0x8A, 0x8E));
    palette.setColor(QPalette::BrightText, Qt::white);
    return palette;
}
} // namespace

FrostedWindowBackground::FrostedWindowBackground(QWidget* content, QWidget* parent)
    : FrostedWindowBackground(AppSettings::shared(), AccessibilityPreferences::shared(), content, parent)
{
}

// systemPalette_ is read from the application before applyTheme() puts a palette on this widget,
// so a later return to the system theme still has the unmodified one to start from.
FrostedWindowBackground::FrostedWindowBackground(AppSettings& settings, AccessibilityPreferences& a11y,
                                                 QWidget* content, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , a11y_(a11y)
    , systemPalette_(QApplication::palette())
{
    // setContent() adds to layout(), so the layout has to be in place before the content is.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        setContent(content);
    observe();
    applyTheme();
    requestTranslucentWindow();
}

void FrostedWindowBackground::setContent(QWidget* content)
{
    // Setting the current content again must stop here, or the delete below would destroy the very
    // widget about to be added.
    if (content_ == content)
        return;
    delete content_;
    content_ = content;
    if (content_)
        layout()->addWidget(content_);
}

// Each connection has this widget as its context, so it ends when the widget is destroyed. The
// shaper's signal is connected only if a shaper is installed by the time the constructor runs.
void FrostedWindowBackground::observe()
{
    auto repaint = [this] { update(); };
    auto retheme = [this] { applyTheme(); };
    connect(&GlassTransition::of(settings_), &GlassTransition::changed, this, repaint);
    connect(&settings_, &AppSettings::glassIntensityChanged, this, repaint);
    connect(&settings_, &AppSettings::windowThemeChanged, this, retheme);
    connect(&settings_, &AppSettings::accentHexChanged, this, retheme);
    connect(&a11y_, &AccessibilityPreferences::reduceTransparencyChanged, this, repaint);
    if (platform::isInstalled<platform::WindowShaper>())
        connect(&platform::get<platform::WindowShaper>(), &platform::WindowShaper::compositorChanged, this, repaint);
}

bool FrostedWindowBackground::hasCompositor() const
{
    // The installed check comes first so that get() is not reached without a shaper; no shaper
    // counts as no compositor.
    return platform::isInstalled<platform::WindowShaper>() && platform::get<platform::WindowShaper>().hasCompositor();
}

FrostedWindowBackground::Backdrop FrostedWindowBackground::backdrop() const
{
    return backdrop(settings_.useGlass(), a11y_.reduceTransparency(), settings_.glassIntensity(), hasCompositor());
}

FrostedWindowBackground::Backdrop FrostedWindowBackground::backdrop(bool useGlass, bool reduceTransparency,
                                                                    GlassIntensity intensity, bool hasCompositor)
{
    // Without a compositor the window's transparent pixels would show black, not the desktop.
    if (!useGlass || reduceTransparency || !hasCompositor)
        return {};
    return {true, intensity};
}

FrostedWindowBackground::Frost FrostedWindowBackground::frost(GlassIntensity intensity)
{
    switch (intensity) {
    case GlassIntensity::light:
        return {0.62, 0.035};
    case GlassIntensity::medium:
        return {0.78, 0.05};
    case GlassIntensity::heavy:
        return {0.90, 0.07};
    }
    // Reached only by a value outside the three cases, which gets the medium sheet.
    return {0.78, 0.05};
}

QPalette FrostedWindowBackground::themePalette(WindowTheme theme, const QString& accentHex, const QPalette& systemPalette)
{
    // The accent roles are written after the base palette is chosen, so they replace the system's
    // highlight and link colours too.
    QPalette result = theme == WindowTheme::system ? systemPalette : fixedPalette(theme == WindowTheme::dark);
    const QColor accent = accentColor(accentHex);
    result.setColor(QPalette::Highlight, accent);
    result.setColor(QPalette::HighlightedText, Qt::white);
    result.setColor(QPalette::Link, accent);
    return result;
}

void FrostedWindowBackground::applyTheme()
{
    setPalette(themePalette(settings_.windowTheme(), settings_.accentHex(), systemPalette_));
    update();
}

// Does nothing while this widget is its own window, and nothing once the native window exists,
// since the attribute must be set before that. Being placed in another window brings a
// ParentChange event and a new try.
void FrostedWindowBackground::requestTranslucentWindow()
{
    QWidget* top = window();
    if (top == this || top->testAttribute(Qt::WA_WState_Created))
        return;
    top->setAttribute(Qt::WA_TranslucentBackground);
}

bool FrostedWindowBackground::event(QEvent* event)
{
    // The parent has already changed when this event arrives, so window() finds the new top-level
    // widget.
    if (event->type() == QEvent::ParentChange)
        requestTranslucentWindow();
    return QWidget::event(event);
}

// Builds the tile on the first frosted paint and returns the kept pixmap afterwards.
const QPixmap& FrostedWindowBackground::grainTile()
{
    if (!grain_.isNull())
        return grain_;
    QImage tile(kGrainTileSize, kGrainTileSize, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(0x51u); // the same grain every run
    for (int y = 0; y < kGrainTileSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kGrainTileSize; ++x) {
            const int alpha = static_cast<int>(random.bounded(256));
            const int grey = random.bounded(2) ? 255 : 0;
            // The image format stores colours already multiplied by alpha: white at alpha 100 is
            // kept as 100, 100, 100, 100.
            line[x] = qPremultiply(qRgba(grey, grey, grey, alpha));
        }
    }
    grain_ = QPixmap::fromImage(tile);
    return grain_;
}

// Passes true in place of the preference, because the preference flips at once while the
// transition's amount is still moving. That way the frost can fade out after glass is switched
// off, with the amount alone deciding how much of it shows.
void FrostedWindowBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    // How frosted: all the way with glass on, part of the way while the glass look changes.
    const Backdrop frostable = backdrop(true, a11y_.reduceTransparency(), settings_.glassIntensity(), hasCompositor());
    const double amount = frostable.frosted ? std::clamp(GlassTransition::of(settings_).amount(), 0.0, 1.0) : 0.0;
    if (amount <= 0) {
        painter.fillRect(rect(), window);
        return;
    }
    const Frost sheet = frost(frostable.intensity);
    QColor tinted = window;
    // Goes from opaque at amount 0 to the sheet's own opacity at amount 1. Medium frost at 0.5
    // gives 1 - 0.5 * (1 - 0.78) = 0.89.
    tinted.setAlphaF(float(1 - amount * (1 - sheet.opacity)));
    // Source mode writes the translucent colour with its alpha instead of blending it over what is
    // there; the grain then needs SourceOver to lie on top of it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(sheet.grain * amount);
    painter.drawTiledPixmap(rect(), grainTile());
}

} // namespace quorvel
