/*
 * Paints the short month name, the seven days around today and a line about the first upcoming
 * event. Everything is drawn in `paintEvent` from a stored time, the calendar model and the accent
 * setting, so a change in any of them needs only a repaint. A timer renews the stored time while
 * the widget is visible. The measuring methods serve both `sizeHint` and the painting, which keeps
 * the requested size and the drawn layout in step.
 */
#include "notch/surface/CalendarWeekStrip.h"

#include "design/AccentPalette.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "design/TabularDigits.h"
#include "foundation/Scheduler.h"
#include "preferences/AppSettings.h"
#include "services/CalendarModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr double kSpacing = 8;
constexpr double kMonthSpacing = 12;
constexpr double kCellInnerSpacing = 4;
constexpr double kSubtitleSpacing = 4;
constexpr double kSubtitleSymbol = 14;
constexpr double kContentResponse = 0.3;
// The subtitle starts from this opacity when the events change.
constexpr double kSubtitleFadeFrom = 0.4;

const QFont& monthFont()
{
    static const QFont font = notchFont(18, QFont::Bold);
    return font;
}

const QFont& weekdayFont()
{
    static const QFont font = notchFont(10, QFont::DemiBold);
    return font;
}

const QFont& dayFont(bool today)
{
    static const QFont regular = notchFont(12);
    static const QFont bold = notchFont(12, QFont::Bold);
    return today ? bold : regular;
}

const QFont& subtitleFont()
{
    static const QFont font = notchFont(11);
    return font;
}

QString monthText(const QDateTime& now)
{
    // The standalone form matters in languages where a month's name changes when it stands next to
    // a day number.
    return QLocale().standaloneMonthName(now.date().month(), QLocale::ShortFormat);
}

} // namespace

CalendarWeekStrip::CalendarWeekStrip(CalendarModel& calendar, QWidget* parent)
    : QWidget(parent)
    , calendar_(&calendar)
    , now_(Scheduler::current().now())
    , subtitleFade_(1)
{
    subtitleFade_.setOnFrame([this] { update(); });
    connect(&calendar, &CalendarModel::upcomingChanged, this, [this] {
        // Jumping back first makes each change of events visible, even when the previous fade has
        // not finished.
        subtitleFade_.jumpTo(kSubtitleFadeFrom);
        subtitleFade_.animateTo(1, Animation::spring(scaled(kContentResponse), 1.0));
    });
    connect(&calendar, &CalendarModel::isAuthorizedChanged, this, [this] { update(); });
    connect(&AppSettings::shared(), &AppSettings::accentHexChanged, this, [this] { update(); });
}

QList<QDateTime> CalendarWeekStrip::days(const QDateTime& now)
{
    QList<QDateTime> result;
    // Today is the middle one of the seven: on the 10th the list runs from the 7th to the 13th.
    // Qt's date arithmetic carries it over the ends of months and years.
    for (int offset = -3; offset <= 3; ++offset) {
        const QDateTime day = now.addDays(offset);
        if (day.isValid())
            result.append(day);
    }
    return result;
}

QString CalendarWeekStrip::subtitle(bool isAuthorized, const QList<UpcomingEvent>& upcoming, const QLocale& locale)
{
    // Checked before the list, so that missing access is not shown as an empty day.
    if (!isAuthorized)
        return QStringLiteral("Allow Calendar in Settings → Access");
    if (upcoming.isEmpty())
        return QStringLiteral("Nothing for today");
    // Only the front entry is used, so the order of the list decides which event is shown.
    const UpcomingEvent& first = upcoming.front();
    const QString when = first.isAllDay ? QStringLiteral("All day") : locale.toString(first.start.time(), QLocale::ShortFormat);
    return when + QStringLiteral(" · ") + first.title;
}

void CalendarWeekStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The time stood still while the widget was hidden, so it is renewed at once instead of at the
    // timer's first call.
    now_ = Scheduler::current().now();
    minutes_.start(this, [this](const QDateTime& now) {
        now_ = now;
        update();
    });
}

void CalendarWeekStrip::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Stopped while hidden, so that no repaints are asked for that nobody would see.
    minutes_.stop();
}

double CalendarWeekStrip::monthWidth() const
{
    return QFontMetricsF(monthFont()).horizontalAdvance(monthText(now_));
}

double CalendarWeekStrip::daysRowWidth() const
{
    // Seven cells have six gaps between them, with none after the last. The 7 has to match the
    // number of days that `days` returns.
    return 7 * cellWidth + 6 * cellSpacing;
}

double CalendarWeekStrip::daysRowHeight() const
{
    // The taller of the month and a day cell decides the height. The bold font is measured for the
    // cell because today is drawn in it.
    return std::max(lineHeight(monthFont()), lineHeight(weekdayFont()) + kCellInnerSpacing + lineHeight(dayFont(true)));
}

QSize CalendarWeekStrip::sizeHint() const
{
    const double width = monthWidth() + kMonthSpacing + daysRowWidth();
    const double height = daysRowHeight() + kSpacing + std::max(kSubtitleSymbol, lineHeight(subtitleFont()));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void CalendarWeekStrip::paintEvent(QPaintEvent*)
{
    if (!calendar_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor(AppSettings::shared().accentHex());
    const double subtitleLine = std::max(kSubtitleSymbol, lineHeight(subtitleFont()));
    // Centres the days row, the gap and the subtitle as one block, so spare height is split evenly
    // above and below.
    const double top = (height() - daysRowHeight() - kSpacing - subtitleLine) / 2;

    // The month and the days, centred as one line.
    const double rowWidth = monthWidth() + kMonthSpacing + daysRowWidth();
    double x = (width() - rowWidth) / 2;
    painter.setFont(monthFont());
    painter.setPen(Qt::white);
    // One pixel more than measured, so that rounding does not cut the last letter.
    painter.drawText(QRectF(x, top, monthWidth() + 1, daysRowHeight()), Qt::AlignLeft | Qt::AlignVCenter, monthText(now_));
    x += monthWidth() + kMonthSpacing;

    const QLocale locale;
    const double cellHeight = lineHeight(weekdayFont()) + kCellInnerSpacing + lineHeight(dayFont(true));
    // Centres the cells in the row when the month's larger font makes the row taller than they
    // are.
    const double cellTop = top + (daysRowHeight() - cellHeight) / 2;
    for (const QDateTime& day : days(now_)) {
        const bool today = day.date() == now_.date();
        const QRectF weekdayBox(x, cellTop, cellWidth, lineHeight(weekdayFont()));
        painter.setFont(weekdayFont());
        painter.setPen(today ? accent : white(0.3));
        painter.drawText(weekdayBox, Qt::AlignCenter, locale.standaloneDayName(day.date().dayOfWeek(), QLocale::NarrowFormat));
        const QString number = QString::number(day.date().day());
        const QFont& font = dayFont(today);
        // Measured with the same helper that draws it, so the number sits in the middle of its
        // cell.
        const double numberWidth = tabularDigits::width(font, number);
        // `draw` is given a point on the baseline, so the font's ascent is added to the top of the
        // number's line.
        const double baseline = weekdayBox.bottom() + kCellInnerSpacing + QFontMetricsF(font).ascent();
        tabularDigits::draw(painter, QPointF(x + (cellWidth - numberWidth) / 2, baseline), font, number,
                            today ? accent : white(0.6));
        x += cellWidth + cellSpacing;
    }

    // The line about the next event, one line at most.
    const QString text = subtitle(calendar_->isAuthorized(), calendar_->upcoming(), locale);
    const double lineTop = top + daysRowHeight() + kSpacing;
    // Never negative, so a widget narrower than the symbol and its gap leaves no room for text
    // instead of a negative width.
    const double available = std::max(0.0, width() - kSubtitleSymbol - kSubtitleSpacing);
    const QString shown = QFontMetricsF(subtitleFont()).elidedText(text, Qt::ElideRight, available);
    // Measured after shortening, because the centring must use the text as drawn. In a width of
    // 200, text 100 wide makes a line of 14 + 4 + 100 = 118, which starts at (200 - 118) / 2 = 41.
    const double lineWidth = kSubtitleSymbol + kSubtitleSpacing + QFontMetricsF(subtitleFont()).horizontalAdvance(shown);
    const double left = std::max(0.0, (width() - lineWidth) / 2);
    // Set only after the month and days are drawn, so the fade touches the subtitle alone. The
    // value is clamped because a spring may pass its target.
    painter.setOpacity(std::clamp(subtitleFade_.value(), 0.0, 1.0));
    drawSymbol(painter, QRectF(left, lineTop + (subtitleLine - kSubtitleSymbol) / 2, kSubtitleSymbol, kSubtitleSymbol),
               "calendar"_sym, white(0.5));
    painter.setFont(subtitleFont());
    painter.setPen(white(0.5));
    painter.drawText(QRectF(left + kSubtitleSymbol + kSubtitleSpacing, lineTop, available, subtitleLine),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace quorvel
