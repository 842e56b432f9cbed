/*
 * Lays out one button per entry and draws a single pill behind the selected one. Clicks and arrow
 * keys only emit picked() with an index; the selection changes when the owner answers with
 * setSelected(), which updates the buttons and sends the pill to the new button's geometry. The
 * pill's left edge and width are animated, and each frame repaints the bar.
 */
#include "settings/SettingsTabBar.h"

#include "design/AccessibilityPreferences.h"
#include "design/GlassSurfaces.h"
#include "design/GlassTransition.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "preferences/AppSettings.h"
#include "settings/SettingsTabButton.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quorvel {

namespace {
constexpr int kPadding = 5;
constexpr int kSpacing = 4;
} // namespace

SettingsTabBar::SettingsTabBar(const QList<Entry>& entries, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    for (int i = 0; i < entries.size(); ++i) {
        auto* button = new SettingsTabButton(entries.at(i).title, entries.at(i).symbol, this);
        connect(button, &QAbstractButton::clicked, this, [this, i] { Q_EMIT picked(i); });
        connect(button, &SettingsTabButton::neighbourWanted, this, [this, i](int direction) {
            // The arrows stop at both ends: Left on the first tab and Right on the last do
            // nothing.
            const int next = i + direction;
            if (next < 0 || next >= buttons_.size())
                return;
            // Focus moves along with the pick, so the next arrow press starts from the neighbour.
            buttons_.at(next)->setFocus(Qt::TabFocusReason);
            Q_EMIT picked(next);
        });
        layout->addWidget(button);
        buttons_.append(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pillLeft_.setOnFrame([this] { update(); });
    pillWidth_.setOnFrame([this] { update(); });
    connect(&GlassTransition::of(settings_), &GlassTransition::changed, this, [this] { update(); });
    // Matches the initial selected_ of 0, so the first tab is coloured as active before
    // setSelected() is called.
    if (!buttons_.isEmpty())
        buttons_.first()->setActive(true, false);
}

QRectF SettingsTabBar::targetRect(int index) const
{
    // The empty rectangle gives the pill zero width, and paintEvent() then leaves it out.
    if (index < 0 || index >= buttons_.size())
        return {};
    return QRectF(buttons_.at(index)->geometry());
}

void SettingsTabBar::setSelected(int index, bool animated)
{
    if (index < 0 || index >= buttons_.size())
        return;
    const int previous = selected_;
    selected_ = index;
    // Only the tab gaining the selection and the one losing it may bounce; the others get their
    // state without animation.
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_.at(i)->setActive(i == index, animated && (i == index || i == previous));
    const QRectF target = targetRect(index);
    if (!animated) {
        pillLeft_.jumpTo(target.left());
        pillWidth_.jumpTo(target.width());
        update();
        return;
    }
    const Animation move = AccessibilityPreferences::shared().reduceMotion() ? Motion::reduced()
                                                                               : Animation::spring(scaled(0.3), 1.0);
    pillLeft_.animateTo(target.left(), move);
    pillWidth_.animateTo(target.width(), move);
}

QRectF SettingsTabBar::pillRect() const
{
    const QRectF target = targetRect(selected_);
    // Only the horizontal part is animated. Top and height come straight from the selected button.
    return {pillLeft_.value(), target.top(), pillWidth_.value(), target.height()};
}

void SettingsTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Laid out for the first time (or again): the pill sits under its tab without moving there.
    const QRectF target = targetRect(selected_);
    // A pill still travelling is cut short here, since its old target no longer fits the new
    // layout.
    pillLeft_.jumpTo(target.left());
    pillWidth_.jumpTo(target.width());
}

void SettingsTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glass = GlassTransition::of(settings_).amount();
    capsuleSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), glass, false, palette());
    const QRectF pill = pillRect();
    if (pill.width() > 0) {
        // value() returns null for an index outside the list, hence the null checks on `active`
        // below.
        const SettingsTabButton* active = buttons_.value(selected_);
        capsuleSurface(painter, pill, glass, true, palette(),
                       {active && active->underMouse(), active && active->isDown()});
    }
}

} // namespace quorvel
