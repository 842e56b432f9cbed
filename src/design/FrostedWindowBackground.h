#pragma once

#include "design/GlassIntensity.h"
#include "design/WindowTheme.h"
#include "foundation/Subscription.h"

#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;

// The background of the program's own windows, holding their content. With glass on (`useGlass`) and
// Reduce Transparency off, a frosted sheet through which the desktop shows, more or less frosted by
// the glass intensity; otherwise, and wherever no compositor blends windows, the solid window colour.
// It also gives the window its light or dark theme and the accent as its tint. Follows the
// preferences, the accessibility settings and the compositor live.
class FrostedWindowBackground : public QWidget {
    Q_OBJECT
public:
    // What is painted behind the content.
    struct Backdrop {
        bool frosted = false;
        GlassIntensity intensity = GlassIntensity::medium; // meaningful when frosted

        bool operator==(const Backdrop&) const = default;
    };

    // How a frosted sheet is drawn: the window colour at `opacity` with a grain of `grain` opacity.
    struct Frost {
        double opacity;
        double grain;

        bool operator==(const Frost&) const = default;
    };

    explicit FrostedWindowBackground(QWidget* content = nullptr, QWidget* parent = nullptr);
    FrostedWindowBackground(AppSettings& settings, AccessibilityPreferences& a11y, QWidget* content = nullptr,
                            QWidget* parent = nullptr);

    // Places `content` over the whole background (the previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    Backdrop backdrop() const;

    static Backdrop backdrop(bool useGlass, bool reduceTransparency, GlassIntensity intensity, bool hasCompositor);
    static Frost frost(GlassIntensity intensity);
    // The window's palette: the system's for `system`, else a fixed light or dark one; the accent
    // (the fallback blue for a text that names no colour) as highlight and link colour.
    static QPalette themePalette(WindowTheme theme, const QString& accentHex, const QPalette& systemPalette);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void observe();
    void applyTheme();
    // Frost needs an alpha channel in the window; asked for before the native window exists.
    void requestTranslucentWindow();
    bool hasCompositor() const;
    const QPixmap& grainTile();

    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    QWidget* content_ = nullptr;
    QPalette systemPalette_;
    QPixmap grain_;
    SubscriptionSet subscriptions_;
};

} // namespace quorvel
