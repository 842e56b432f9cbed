/*
 * Paints a month title and a strip of days on the left, a separator, and upcoming events or a
 * short note on the right. Nothing from the calendar or the settings is cached: their signals
 * merely schedule a repaint, and painting reads the current values. The one piece of time kept is
 * now_, which is renewed when the widget is shown and then by the minute timeline until it is
 * hidden. The static functions choose days and texts from their arguments alone, and the painting
 * code lays them out.
 */
#include "modules/FocusedCalendar.h"

#include "design/AccentPalette.h"
#include "design/ContinuousCorners.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/TabularDigits.h"
#include "foundation/Scheduler.h"
#include "preferences/AppSettings.h"
#include "services/CalendarModel.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kColumnSpacing = 16;
constexpr double kStackSpacing = 8;
constexpr double kRowSpacing = 4;
} // namespace

FocusedCalendar::FocusedCalendar(CalendarModel& calendar, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , calendar_(&calendar)
    , settings_(settings)
    , now_(Scheduler::current().now())
{
    // QWidget::update is overloaded, so qOverload<>() picks the version without arguments, which
    // repaints the whole widget.
    connect(&calendar, &CalendarModel::upcomingChanged, this, qOverload<>(&QWidget::update));
    connect(&calendar, &CalendarModel::isAuthorizedChanged, this, qOverload<>(&QWidget::update));
    connect(&settings, &AppSettings::accentHexChanged, this, qOverload<>(&QWidget::update));
}

QList<QDateTime> FocusedCalendar::stripDays(const QDateTime& now)
{
    QList<QDateTime> days;
    for (int offset = -3; offset <= 3; ++offset) {
        const QDateTime day = now.addDays(offset);
        // An invalid date is left out, so callers must not count on exactly seven entries.
        if (day.isValid())
            days.append(day);
    }
    return days;
}

QString FocusedCalendar::monthTitle(const QDateTime& now, const QLocale& locale)
{
    return locale.standaloneMonthName(now.date().month(), QLocale::LongFormat);
}

QString FocusedCalendar::message(bool isAuthorized, const QList<UpcomingEvent>& upcoming)
{
    // Permission is checked before emptiness; otherwise a calendar without access and without
    // events would claim that today is free.
    if (!isAuthorized)
        return QStringLiteral("Allow Calendar in Settings → Access");
    if (upcoming.isEmpty())
        return QStringLiteral("Nothing for today");
    return {};
}

QString FocusedCalendar::timeText(const UpcomingEvent& event, const QLocale& locale)
{
    if (event.isAllDay)
        return QStringLiteral("All day");
    // Converted to local time first, so an event starting at 09:00 UTC reads as 11:00 where the
    // clock is two hours ahead.
    return locale.toString(event.start.toLocalTime().time(), QLocale::ShortFormat);
}

QList<UpcomingEvent> FocusedCalendar::shownEventList() const
{
    // A non-empty message means the right column shows that note, so no events are listed beside
    // it. calendar_ is a QPointer and turns null if the model is destroyed first.
    if (!calendar_ || !message(calendar_->isAuthorized(), calendar_->upcoming()).isEmpty())
        return {};
    // first() must not be asked for more than the list holds: five events give three, two give
    // two.
    return calendar_->upcoming().first(std::min<qsizetype>(calendar_->upcoming().size(), shownEvents));
}

void FocusedCalendar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timeline stands still while the widget is hidden, so now_ may be hours or days old by
    // this point.
    now_ = Scheduler::current().now();
    timeline_.start(this, [this](const QDateTime& minute) {
        now_ = minute;
        update();
    });
}

void FocusedCalendar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    timeline_.stop();
}

void FocusedCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seven cells of 24 and six gaps of 4 make 192, which puts the separator at 208 and the right
    // column at 225.
    const double stripWidth = 7 * cellWidth + 6 * cellSpacing;
    const QRectF left(0, 0, stripWidth, height());
    paintStrip(painter, left);
    const double separatorX = left.right() + kColumnSpacing;
    painter.fillRect(QRectF(separatorX, 0, 1, height()), white(0.12));
    const double rightX = separatorX + 1 + kColumnSpacing;
    // A widget narrower than the left part would give a negative width, so it is held at 0.
    paintEvents(painter, QRectF(rightX, 0, std::max(0.0, width() - rightX), height()));
}

void FocusedCalendar::paintStrip(QPainter& painter, const QRectF& area) const
{
    const QLocale locale;
    const QColor accent = accentColor(settings_.accentHex());
    const QFont monthFont = notchFont(18, QFont::Bold);
    const double monthHeight = lineHeight(monthFont);
    painter.setFont(monthFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), monthHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     monthTitle(now_, locale));

    const QFont weekdayFont = notchFont(10, QFont::DemiBold);
    const QFont todayFont = notchFont(12, QFont::Bold);
    const QFont dayFont = notchFont(12, QFont::Normal);
    const double weekdayHeight = lineHeight(weekdayFont);
    const double top = area.top() + monthHeight + kStackSpacing;
    const QDate today = now_.date();
    double x = area.left();
    for (const QDateTime& day : stripDays(now_)) {
        const bool isToday = day.date() == today;
        painter.setFont(weekdayFont);
        painter.setPen(isToday ? accent : white(0.35));
        painter.drawText(QRectF(x, top, cellWidth, weekdayHeight), Qt::AlignCenter,
                         locale.dayName(day.date().dayOfWeek(), QLocale::NarrowFormat));
        const QFont& numberFont = isToday ? todayFont : dayFont;
        const QString number = QString::number(day.date().day());
        // Measured with the same tabular digits that draw the number, so that it is truly centred
        // in its cell.
        const double numberWidth = tabularDigits::width(numberFont, number);
        const QFontMetricsF metrics(numberFont);
        // Text is drawn from its baseline, so the font's ascent is added to the top of the number
        // row.
        const double baseline = top + weekdayHeight + kRowSpacing + metrics.ascent();
        tabularDigits::draw(painter, QPointF(x + (cellWidth - numberWidth) / 2, baseline), numberFont, number,
                            isToday ? accent : white(0.65));
        x += cellWidth + cellSpacing;
    }
}

void FocusedCalendar::paintEvents(QPainter& painter, const QRectF& area) const
{
    if (!calendar_)
        return;
    const QString note = message(calendar_->isAuthorized(), calendar_->upcoming());
    const QFont textFont = notchFont(11, QFont::Normal);
    if (!note.isEmpty()) {
        painter.setFont(textFont);
        painter.setPen(white(0.5));
        painter.drawText(QRectF(area.left(), area.top(), area.width(), lineHeight(textFont)), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(textFont).elidedText(note, Qt::ElideRight, area.width()));
        return;
    }
    const QLocale locale;
    const QFont timeFont = notchFont(10, QFont::DemiBold);
    // Never lower than the tint bar, which is 12 high, so bars of neighbouring rows cannot touch.
    const double rowHeight = std::max(12.0, lineHeight(textFont));
    double y = area.top();
    for (const UpcomingEvent& event : shownEventList()) {
        painter.fillPath(continuousCorners::roundedRect(QRectF(area.left(), y + (rowHeight - 12) / 2, 3, 12), 1.5), event.tint);
        const QFontMetricsF timeMetrics(timeFont);
        const QFontMetricsF textMetrics(textFont);
        // Centres the title's ascent and descent in the row: with a height of 14, an ascent of 10
        // and a descent of 3 the baseline lies 10.5 down. The smaller time text uses the same
        // baseline, so both stand on one line.
        const double baseline = y + (rowHeight + textMetrics.ascent() - textMetrics.descent()) / 2;
        tabularDigits::draw(painter, QPointF(area.left() + 3 + 8, baseline), timeFont, timeText(event, locale), white(0.55));
        // The time column has a fixed width, so titles start 71 from the left edge of the area
        // however long the time is.
        const double titleX = area.left() + 3 + 8 + timeWidth + 8;
        painter.setFont(textFont);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(titleX, baseline),
                         textMetrics.elidedText(event.title, Qt::ElideRight, std::max(0.0, area.right() - titleX)));
        y += rowHeight + kRowSpacing;
    }
}

} // namespace quorvel
