/*
 * Builds the menu panel from a title, a card of feature switches and a card of commands. Each
 * switch is bound directly to a property of AppSettings, so the view keeps no copy of the values.
 * The command rows call the callbacks handed to the constructor, and an extra row comes and goes
 * with the version UpdateChecker reports. Where the panel goes on the screen is worked out by
 * placement(), which uses nothing but its arguments.
 */
#include "settings/SettingsMenuView.h"

#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "onboarding/SurfaceCard.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "settings/Binding.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleList.h"
#include "settings/SymbolView.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kPadding = 12;
constexpr int kBlockSpacing = 10;
constexpr int kCardPadding = 11;
constexpr int kRowSpacing = 6;
constexpr double kCardRadius = 16;
constexpr double kTextSize = 12;
constexpr int kSymbolColumn = 18;
constexpr int kLabelGap = 8;
constexpr int kPopupGap = 4;

// A full-width command: the whole row, blank space included, is the button.
class CommandRow final : public QAbstractButton {
public:
    // Without a tint the colour is taken from the palette at each paint and so follows a palette
    // change, while a tint given here stays fixed. The title is also the key by which command()
    // finds the row.
    CommandRow(const QString& symbol, const QString& title, std::optional<QColor> tint)
        : symbol_(symbol)
        , tint_(tint)
    {
        setText(title);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The width can be 0 because the Expanding policy lets the layout stretch the row; only the
    // height of 22 counts.
    QSize sizeHint() const override { return QSize(0, 22); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pressed wins over hovered, with twice the strength: 0.12 against 0.06.
        if (isDown() || underMouse())
            painter.fillRect(rect(), settingsStyle::withOpacity(settingsStyle::primary(palette()), isDown() ? 0.12 : 0.06));
        const QColor colour = tint_.value_or(settingsStyle::primary(palette()));
        const double centreY = height() / 2.0;
        drawSymbol(painter, QRectF(0, centreY - kTextSize / 2, kSymbolColumn, kTextSize), symbol_, colour);
        painter.setPen(colour);
        painter.setFont(settingsStyle::font(kTextSize));
        painter.drawText(QRectF(kSymbolColumn + kLabelGap, 0, width() - kSymbolColumn - kLabelGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The hover fill depends on underMouse(), so entering and leaving both have to ask for a
        // repaint, or the old look would stay.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    QString symbol_;
    std::optional<QColor> tint_;
};

QWidget* toggleRow(const QString& symbol, const QString& title, const Binding<bool>& binding)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kLabelGap);
    auto* icon = new SymbolView(symbol, kTextSize, kSymbolColumn);
    line->addWidget(icon);
    line->addWidget(new SettingsText(title, settingsStyle::font(kTextSize), SettingsText::Tone::primary), 1);
    SettingsSwitch* toggle = boundSwitch(binding);
    // The visible label is a separate widget, so the switch needs the title as its own name for
    // screen readers.
    toggle->setAccessibleName(title);
    line->addWidget(toggle);
    return row;
}

SurfaceCard* card(AppSettings& settings)
{
    auto* card = new SurfaceCard(settings, kCardRadius);
    card->column()->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    card->column()->setSpacing(kRowSpacing);
    return card;
}

QColor red()
{
    return QColor(0xFF, 0x45, 0x3A);
}
} // namespace

SettingsMenuView::SettingsMenuView(AppSettings& settings, UpdateChecker& updates, std::function<void()> onReposition,
                                   std::function<void()> onOpenSettings, std::function<void()> onQuit, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , updates_(updates)
    , onReposition_(std::move(onReposition))
    , onOpenSettings_(std::move(onOpenSettings))
    , onQuit_(std::move(onQuit))
{
    setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kBlockSpacing);
    // Ties the panel's size limits to those of the layout, so they change along with it when the
    // update row comes or goes.
    column->setSizeConstraint(QLayout::SetMinAndMaxSize);
    column->addWidget(header());
    column->addWidget(switches());
    column->addWidget(commands());
    // The signal only tells of later changes, so a version already known is shown by hand. This
    // has to follow commands(), which sets the column that the update row goes into.
    showUpdate(updates_.availableVersion());
    connect(&updates_, &UpdateChecker::availableVersionChanged, this, &SettingsMenuView::showUpdate);
}

QWidget* SettingsMenuView::header()
{
    auto* header = new QWidget;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(7);
    auto* symbol = new SymbolView("rectangle.topthird.inset.filled"_sym, 13);
    symbol->setTint(settingsStyle::accent(palette()));
    line->addWidget(symbol);
    line->addWidget(new SettingsText(QStringLiteral("Quorvel"), settingsStyle::font(13, QFont::DemiBold), SettingsText::Tone::primary), 1);
    return header;
}

QWidget* SettingsMenuView::switches()
{
    AppSettings* s = &settings_;
    SurfaceCard* box = card(settings_);
    const auto add = [&](const char* symbol, const QString& title, const Binding<bool>& binding) {
        box->column()->addWidget(toggleRow(QString::fromLatin1(symbol), title, binding));
    };
    // The getter, setter and signal of a binding must belong to the same property; if they were
    // mixed, the switch would show one setting and change another.
    add("sparkles", QStringLiteral("Ambient Glow"),
        Binding<bool>::of(s, &AppSettings::ambientGlow, &AppSettings::setAmbientGlow, &AppSettings::ambientGlowChanged));
    add("music.note", QStringLiteral("Now Playing"),
        Binding<bool>::of(s, &AppSettings::showMedia, &AppSettings::setShowMedia, &AppSettings::showMediaChanged));
    add("tray.full", QStringLiteral("Shelf"),
        Binding<bool>::of(s, &AppSettings::showShelf, &AppSettings::setShowShelf, &AppSettings::showShelfChanged));
    add("calendar", QStringLiteral("Calendar"),
        Binding<bool>::of(s, &AppSettings::showCalendar, &AppSettings::setShowCalendar, &AppSettings::showCalendarChanged));
    add("cloud.sun", QStringLiteral("Weather"),
        Binding<bool>::of(s, &AppSettings::showWeather, &AppSettings::setShowWeather, &AppSettings::showWeatherChanged));
    add("speaker.wave.2", QStringLiteral("Volume & Brightness"),
        Binding<bool>::of(s, &AppSettings::showHUD, &AppSettings::setShowHUD, &AppSettings::showHUDChanged));
    return box;
}

QWidget* SettingsMenuView::commands()
{
    SurfaceCard* box = card(settings_);
    box->column()->addWidget(toggleRow("power"_sym, QStringLiteral("Launch at Login"),
                                       Binding<bool>::of(&settings_, &AppSettings::launchAtLogin, &AppSettings::setLaunchAtLogin,
                                                         &AppSettings::launchAtLoginChanged)));
    box->column()->addWidget(new SettingsDivider);
    // Kept for showUpdate(), which inserts by position: the login switch is 0 and the divider 1,
    // so the update row goes in at 2. Anything added above the commands shifts that number.
    commandColumn_ = box->column();
    const auto add = [&](const char* symbol, const QString& title, std::optional<QColor> tint, std::function<void()>* action) {
        auto* row = new CommandRow(QString::fromLatin1(symbol), title, tint);
        // The pointer leads to a callback member of the view, so the callback is looked up at the
        // click and an empty one does nothing. With the view as context, the handler can't run
        // after the view is gone.
        connect(row, &QAbstractButton::clicked, this, [action] {
            if (*action)
                (*action)();
        });
        box->column()->addWidget(row);
    };
    add("gearshape", QStringLiteral("Settings\u2026"), std::nullopt, &onOpenSettings_);
    add("arrow.up.to.line", QStringLiteral("Reposition"), std::nullopt, &onReposition_);
    add("xmark.circle", QStringLiteral("Quit Quorvel"), red(), &onQuit_);
    return box;
}

void SettingsMenuView::showUpdate(const std::optional<QString>& version)
{
    // Deleting a widget also takes it out of its layout, so the column never holds two update
    // rows, and with no version it is left with none.
    delete updateRow_;
    updateRow_ = nullptr;
    if (!version)
        return;
    auto* row = new CommandRow("arrow.down.circle.fill"_sym, QStringLiteral("Update to ") + *version,
                               settingsStyle::accent(palette()));
    connect(row, &QAbstractButton::clicked, &updates_, &UpdateChecker::openReleasesPage);
    // Above "Settings…", below the divider.
    commandColumn_->insertWidget(2, row);
    updateRow_ = row;
}

// The title must match exactly, including the single ellipsis character in "Settings…". The cast
// keeps out other kinds of button with the same text, and the result is null when nothing matches.
QAbstractButton* SettingsMenuView::command(const QString& title) const
{
    const auto rows = findChildren<QAbstractButton*>();
    const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](QAbstractButton* row) {
        return row->text() == title && dynamic_cast<CommandRow*>(row);
    });
    return found == rows.cend() ? nullptr : *found;
}

// Centres the panel on the tray icon, below it in the upper half of the screen and above it
// otherwise. For an icon at (1000, 0) of 24 × 24, a panel of 280 × 400 and a 1920 × 1080 screen,
// the centre is x 1011 and the bottom 23, so the panel goes to (871, 28).
QPoint SettingsMenuView::placement(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen)
{
    QPoint topLeft;
    if (icon.isValid() && !icon.isEmpty()) {
        const bool trayAtTop = icon.center().y() < screen.center().y();
        // QRect::bottom() is the last row inside the rectangle, so the + 1 steps just past it. The
        // screen's right() and bottom() get the same correction below.
        topLeft = QPoint(icon.center().x() - size.width() / 2,
                         trayAtTop ? icon.bottom() + 1 + kPopupGap : icon.top() - kPopupGap - size.height());
    } else {
        // Without a usable icon rectangle the panel hangs from the pointer and flips to its other
        // side where it would cross an edge. On a 1080 high screen, a pointer at y 900 and a
        // height of 400 would end at 1300, so the top moves to 500.
        topLeft = pointer;
        if (pointer.y() + size.height() > screen.bottom() + 1)
            topLeft.setY(pointer.y() - size.height());
        if (pointer.x() + size.width() > screen.right() + 1)
            topLeft.setX(pointer.x() - size.width());
    }
    // std::clamp requires the lower bound not to exceed the upper. The inner max ensures that for
    // a panel larger than the screen, which then lines up with the left or top edge.
    topLeft.setX(std::clamp(topLeft.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    topLeft.setY(std::clamp(topLeft.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return topLeft;
}

} // namespace quorvel
