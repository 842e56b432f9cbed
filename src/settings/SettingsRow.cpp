/*
 * Builds a settings row from an icon, a text column and a trailing control, and turns pointer and
 * key events into a hover fill or a call of the row's action. The badge and description views
 * exist from the start and are shown or hidden as their optional values change, so the layout is
 * built once. Hover and focus both end in paintEvent, which reads the animated highlight and the
 * focus ring's state.
 */
#include "settings/SettingsRow.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SymbolView.h"

#include <QFocusEvent>
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr double kIconSize = 13;
constexpr double kBadgeSize = 11;
constexpr int kTitleGap = 6;
constexpr int kTextSpacing = 3;
constexpr int kMinimumGap = 12;
constexpr double kHighlightRadius = 8;
constexpr double kHighlightInset = 4;

// Under Reduce Motion the response and damping are ignored and the shared reduced animation is
// used instead.
Animation spring(double response, double damping, bool reduceMotion)
{
    return reduceMotion ? Motion::reduced() : Animation::spring(scaled(response), damping);
}

// Names a label-less control after its row, for assistive technology.
void nameControl(QWidget* control, const QString& title)
{
    // A name already set, or a button's own text, wins over the row's title.
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (control->accessibleName().isEmpty() && !(button && !button->text().isEmpty()))
        control->setAccessibleName(title);
}
} // namespace

SettingsRow::SettingsRow(const QString& title, const std::optional<QString>& symbol,
                         const std::optional<QString>& description, QWidget* control, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , description_(description)
    , layout_(new QHBoxLayout(this))
{
    using namespace settingsStyle;
    layout_->setContentsMargins(rowInsetX, rowInsetY, rowInsetX, rowInsetY);
    layout_->setSpacing(gap);
    if (symbol) {
        icon_ = new SymbolView(*symbol, kIconSize, iconColumn, this);
        layout_->addWidget(icon_, 0, Qt::AlignTop);
    }
    auto* text = new QVBoxLayout;
    text->setSpacing(kTextSpacing);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(kTitleGap);
    titleText_ = new SettingsText(title, settingsStyle::font(titleSize), SettingsText::Tone::primary, this);
    titleLine->addWidget(titleText_);
    badgeView_ = new SymbolView(QString(), kBadgeSize, 0, this);
    // Starts absent and without animation, so a row that gets no badge shows no trace of one.
    badgeView_->setPresent(false, std::nullopt);
    titleLine->addWidget(badgeView_, 0, Qt::AlignVCenter);
    titleLine->addStretch(1);
    text->addLayout(titleLine);
    descriptionText_ = new SettingsText(description.value_or(QString()), settingsStyle::font(detailSize), SettingsText::Tone::secondary, this);
    // Visibility follows whether a description was given, not its length: an empty string still
    // counts as one.
    descriptionText_->setVisible(description.has_value());
    text->addWidget(descriptionText_);
    layout_->addLayout(text, 1);
    // The layout already leaves `gap` between the text and the control, so adding the difference
    // makes the distance kMinimumGap, 12.
    layout_->addSpacing(kMinimumGap - gap);
    setAccessibleName(title);
    highlight_.setOnFrame([this] { update(); });
    // Comes last because setControl appends to the layout, which puts the control after the text
    // and the spacing. With no control it returns at once.
    setControl(control);
}

void SettingsRow::setDescription(const std::optional<QString>& description)
{
    if (description_ == description)
        return;
    description_ = description;
    descriptionText_->setText(description.value_or(QString()));
    descriptionText_->setVisible(description.has_value());
}

void SettingsRow::setSymbolTint(const std::optional<QColor>& tint)
{
    if (icon_)
        icon_->setTint(tint);
}

void SettingsRow::setSymbol(const QString& symbol)
{
    // The icon is created only in the constructor, so a row built without a symbol ignores this
    // call, as it does setSymbolTint.
    if (icon_)
        icon_->setSymbol(symbol);
}

void SettingsRow::setBadge(const std::optional<Badge>& badge)
{
    if (badge_ == badge)
        return;
    // A row that is not visible takes its new badge at once, with no animation.
    const bool animate = isVisible();
    badge_ = badge;
    // When the badge is removed, the view keeps its last symbol and tint, so there is still
    // something to draw while it animates out.
    if (badge) {
        badgeView_->setSymbol(badge->symbol);
        badgeView_->setTint(badge->tint);
    }
    badgeView_->setPresent(badge.has_value(),
                           animate ? std::optional<Animation>(spring(0.3, 1.0, reduceMotion())) : std::nullopt);
}

void SettingsRow::setHighlightsOnHover(bool highlights)
{
    highlightsOnHover_ = highlights;
    // The fill is cleared here because setHovering returns early once highlighting is off and
    // could no longer fade it out.
    if (!highlights) {
        hovering_ = false;
        highlight_.jumpTo(0);
    }
}

void SettingsRow::setControl(QWidget* control)
{
    // Setting the same control again must stop here, or the delete below would destroy the widget
    // about to be added.
    if (control_ == control)
        return;
    delete control_;
    control_ = control;
    if (!control_)
        return;
    nameControl(control_, title_);
    // Adding it to the layout makes the control a child of the row, which then owns it.
    layout_->addWidget(control_, 0, Qt::AlignTop | Qt::AlignRight);
}

void SettingsRow::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    // An empty action turns the row back into a plain one, with no Tab stop and the ordinary
    // cursor.
    setFocusPolicy(action_ ? Qt::TabFocus : Qt::NoFocus);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SettingsRow::setDimmed(bool dimmed)
{
    // Dims only the texts and the icon; the control, the badge and the action are left as they
    // are.
    titleText_->setDimmed(dimmed);
    descriptionText_->setDimmed(dimmed);
    if (icon_)
        icon_->setDimmed(dimmed);
}

bool SettingsRow::reduceMotion() const
{
    return AccessibilityPreferences::shared().reduceMotion();
}

void SettingsRow::setHovering(bool hovering)
{
    if (!highlightsOnHover_)
        return;
    hovering_ = hovering;
    highlight_.animateTo(hovering ? hoverOpacity : 0, spring(0.2, 0.85, reduceMotion()));
}

void SettingsRow::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void SettingsRow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void SettingsRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row cancels the click, as with a button.
    if (action_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        action_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SettingsRow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (action_ && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        action_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsRow::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    const QRectF area = QRectF(rect()).adjusted(kHighlightInset, 0, -kHighlightInset, 0);
    const bool focused = focusRing_.shows(*this);
    // The usual case, neither hovered nor focused, paints nothing and lets the card show through.
    if (highlight_.value() <= 0 && !focused)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (highlight_.value() > 0)
        painter.fillPath(continuousCorners::roundedRect(area, kHighlightRadius), withOpacity(primary(palette()), highlight_.value()));
    if (focused)
        drawFocusRing(painter, area, kHighlightRadius, palette());
}

void SettingsRow::focusInEvent(QFocusEvent* event)
{
    // The focus reason is passed on here because paintEvent later asks focusRing_ whether to draw
    // the ring.
    focusRing_.focusIn(event->reason());
    QWidget::focusInEvent(event);
}

} // namespace quorvel
