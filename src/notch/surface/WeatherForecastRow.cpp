/*
 * Lays out and paints one line: the current conditions at the left, the hourly cells in the middle
 * and a close button, the only child widget, at the right. The row stores no snapshot: sizeHint()
 * and paintEvent() each read the provider's current one, and currentChanged asks for a new layout
 * and a repaint. Measuring and painting share the same width helpers, so a change in how a part is
 * drawn has to be matched in its helper.
 */
#include "notch/surface/WeatherForecastRow.h"

#include "design/MulticolorSymbol.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/SymbolButton.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "design/TabularDigits.h"
#include "services/WeatherProvider.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr double kSpacing = 12;
constexpr double kMinimumGap = 4;
constexpr double kConditionSpacing = 5;
constexpr double kConditionSymbol = 15;
constexpr double kCellSpacing = 2;
constexpr double kCellSymbol = 14;
constexpr double kCloseFontSize = 11;

const QFont& summaryFont()
{
    static const QFont font = notchFont(10, QFont::DemiBold);
    return font;
}

const QFont& hourFont()
{
    static const QFont font = notchFont(10, QFont::Medium);
    return font;
}

const QFont& temperatureFont()
{
    static const QFont font = notchFont(10, QFont::DemiBold);
    return font;
}

double cellHeight()
{
    return lineHeight(hourFont()) + kCellSpacing + kCellSymbol + kCellSpacing + lineHeight(temperatureFont());
}

bool localeUsesAmPm(const QLocale& locale)
{
    // Qt writes the AM/PM marker of a time format with the letters A and P, and no other time
    // field uses an A. So "h:mm AP" matches and "HH:mm" does not.
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

} // namespace

WeatherForecastRow::WeatherForecastRow(WeatherProvider& weather, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , weather_(&weather)
    , close_(new SymbolButton("xmark"_sym, kCloseFontSize, this))
{
    close_->setHoverLift(1.12, 0.5);
    connect(close_, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] {
        // Calling an empty std::function throws, so a row made without a handler has to skip the
        // call.
        if (onClose)
            onClose();
    });
    connect(&weather, &WeatherProvider::currentChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString WeatherForecastRow::hourText(const QDateTime& date, const QLocale& locale)
{
    // In English, 15:00 reads "3 PM" on a 12-hour clock and "15" on a 24-hour one.
    return localeUsesAmPm(locale) ? locale.toString(date.time(), QStringLiteral("h AP"))
                                  : locale.toString(date.time(), QStringLiteral("H"));
}

QSize WeatherForecastRow::sizeHint() const
{
    // The guarded pointer turns null when the provider is destroyed; the row then measures as it
    // does without a snapshot.
    const std::optional<WeatherSnapshot> snapshot = weather_ ? weather_->current() : std::nullopt;
    double width = close_->sizeHint().width();
    double height = close_->sizeHint().height();
    if (snapshot) {
        // These spacings and gaps must add up to those in paintEvent(): two spacings and one gap
        // after the conditions, and the same again after the hours.
        width += conditionsWidth(*snapshot) + kSpacing * 2 + kMinimumGap;
        if (!snapshot->hourly.isEmpty())
            width += hoursWidth(*snapshot) + kSpacing * 2 + kMinimumGap;
        height = std::max(height, snapshot->hourly.isEmpty() ? kConditionSymbol : cellHeight());
    }
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void WeatherForecastRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
}

void WeatherForecastRow::placeCloseButton()
{
    const QSize size = close_->sizeHint();
    // The button is pinned to the right edge, so it has to be placed again whenever the row's size
    // changes.
    close_->setGeometry(width() - size.width(), (height() - size.height()) / 2, size.width(), size.height());
}

double WeatherForecastRow::conditionsWidth(const WeatherSnapshot& snapshot) const
{
    return kConditionSymbol + kConditionSpacing + QFontMetricsF(summaryFont()).horizontalAdvance(snapshot.summary);
}

double WeatherForecastRow::cellWidth(const WeatherSnapshot::Hour& hour) const
{
    const double hourWidth = QFontMetricsF(hourFont()).horizontalAdvance(hourText(hour.date));
    const double temperatureWidth = tabularDigits::width(temperatureFont(), WeatherSnapshot::format(hour.temperatureC));
    // The widest of the three parts sets the cell's width, so cells may differ. The temperature is
    // measured through tabularDigits because it is also drawn that way.
    return std::max({hourWidth, kCellSymbol, temperatureWidth});
}

double WeatherForecastRow::hoursWidth(const WeatherSnapshot& snapshot) const
{
    double width = 0;
    for (const WeatherSnapshot::Hour& hour : snapshot.hourly)
        width += cellWidth(hour);
    // There is one spacing fewer than there are cells; the max keeps an empty list from giving
    // -12.
    return width + kSpacing * std::max<qsizetype>(0, snapshot.hourly.size() - 1);
}

void WeatherForecastRow::paintEvent(QPaintEvent*)
{
    const std::optional<WeatherSnapshot> snapshot = weather_ ? weather_->current() : std::nullopt;
    if (!snapshot)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintConditions(painter, *snapshot, 0);
    if (snapshot->hourly.isEmpty())
        return;
    // Conditions, gap, hours, gap, close: the two gaps share what is left.
    const double fixed = conditionsWidth(*snapshot) + hoursWidth(*snapshot) + close_->width() + kSpacing * 4;
    // At the width sizeHint() asks for, the gap comes to about 4. A row 20 wider has 28 to share,
    // so each gap gets 14; in a narrower row the gap stays at 4.
    const double gap = std::max(kMinimumGap, (width() - fixed) / 2);
    paintHours(painter, *snapshot, conditionsWidth(*snapshot) + kSpacing * 2 + gap);
}

void WeatherForecastRow::paintConditions(QPainter& painter, const WeatherSnapshot& snapshot, double left) const
{
    const double middle = height() / 2.0;
    const QRectF symbolBox(left, middle - kConditionSymbol / 2, kConditionSymbol, kConditionSymbol);
    drawSymbol(painter, symbolBox, snapshot.symbolName, multicolorSymbolColor(snapshot.symbolName));
    // The box takes the whole conditions width, 20 more than the text needs, as it starts after
    // the symbol. The text is left-aligned, so the surplus stays empty at its right.
    const QRectF textBox(symbolBox.right() + kConditionSpacing, 0, conditionsWidth(snapshot), height());
    painter.setFont(summaryFont());
    painter.setPen(white(0.75));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, snapshot.summary);
}

void WeatherForecastRow::paintHours(QPainter& painter, const WeatherSnapshot& snapshot, double left) const
{
    // Centres the stack of hour, symbol and temperature; in a row lower than the stack this is
    // negative and both ends stick out equally.
    const double top = (height() - cellHeight()) / 2;
    const double hourLine = lineHeight(hourFont());
    double x = left;
    for (const WeatherSnapshot::Hour& hour : snapshot.hourly) {
        const double w = cellWidth(hour);
        painter.setFont(hourFont());
        painter.setPen(white(0.45));
        painter.drawText(QRectF(x, top, w, hourLine), Qt::AlignCenter | Qt::TextSingleLine, hourText(hour.date));
        const QRectF symbolBox(x + (w - kCellSymbol) / 2, top + hourLine + kCellSpacing, kCellSymbol, kCellSymbol);
        drawSymbol(painter, symbolBox, hour.symbolName, multicolorSymbolColor(hour.symbolName));
        const QString temperature = WeatherSnapshot::format(hour.temperatureC);
        const double tw = tabularDigits::width(temperatureFont(), temperature);
        const QFontMetricsF metrics(temperatureFont());
        // The temperature is placed by its baseline, not by a box: the top of its line plus the
        // font's ascent.
        const double baseline = symbolBox.bottom() + kCellSpacing + metrics.ascent();
        tabularDigits::draw(painter, QPointF(x + (w - tw) / 2, baseline), temperatureFont(), temperature, white(0.85));
        x += w + kSpacing;
    }
}

} // namespace quorvel
