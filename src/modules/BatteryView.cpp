#include "modules/BatteryView.h"

#include "design/ContinuousCorners.h"
#include "design/InkCache.h"
#include "design/Motion.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "services/BatteryMonitor.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr double kPaddingX = 9;
constexpr double kPaddingY = 5;
constexpr double kSpacing = 7;
constexpr double kInset = 2;
constexpr double kBoltSize = 10;
constexpr double kSweepWidth = 12;
constexpr double kSweepTravel = 24;
constexpr double kContentResponse = 0.3;
// The bolt rises this far as it comes in (the blur of the system's transition is left out).
constexpr double kBoltRise = 4;

const QFont& percentFont()
{
    static const QFont font = notchFont(12, QFont::DemiBold);
    return font;
}

Animation contentSpring()
{
    return Animation::spring(scaled(kContentResponse), 1.0);
}

QString percentText(double level)
{
    return QString::number(BatteryView::percent(level)) + QLatin1Char('%');
}

} // namespace

BatteryView::BatteryView(BatteryMonitor& battery, QWidget* parent)
    : QWidget(parent)
    , battery_(&battery)
    , level_(battery.level())
    , boltPresence_(battery.isCharging() ? 1 : 0)
    , sweep_(0, 1, Motion::chargeShimmer(), false)
{
    setAttribute(Qt::WA_TranslucentBackground);
    percentText_.setText(percentText(battery.level()));
    const auto repaint = [this] { update(); };
    level_.setOnFrame(repaint);
    boltPresence_.setOnFrame(repaint);
    sweep_.setOnFrame(repaint);
    percentText_.setOnFrame(repaint);
    follow();
    setVisible(battery.isPresent());
}

int BatteryView::percent(double level)
{
    return static_cast<int>(std::round(level * 100));
}

QColor BatteryView::fillColor(double level, bool isCharging, bool isPluggedIn)
{
    // Outside power outranks a low level, so a battery at 10 % on its charger is green, not red.
    if (isCharging || isPluggedIn)
        return green;
    // The raw level is compared, not the rounded percentage: 0.196 reads "20%" and is still red,
    // while exactly 0.2 is white.
    if (level < lowLevel)
        return red;
    return white(0.85);
}

double BatteryView::fillWidth(double width, double level)
{
    // The inset comes off both sides: a glyph 28 wide at level 0.5 gives 24 * 0.5 = 12. The floor
    // of 2 keeps a sliver in view at level 0.
    return std::max(2.0, (width - 2 * kInset) * level);
}

void BatteryView::follow()
{
    BatteryMonitor* battery = battery_.data();
    connect(battery, &BatteryMonitor::levelChanged, this, [this] { levelChanged(); });
    connect(battery, &BatteryMonitor::isChargingChanged, this, [this] { chargingChanged(); });
    // The plugged-in state affects the fill's colour but not the size, so a repaint is enough.
    connect(battery, &BatteryMonitor::isPluggedInChanged, this, [this] { update(); });
    connect(battery, &BatteryMonitor::isPresentChanged, this, [this](bool present) {
        setVisible(present);
        updateGeometry();
    });
}

void BatteryView::levelChanged()
{
    const double level = battery_->level();
    level_.animateTo(level, contentSpring());
    const QString text = percentText(level);
    // Compared before rollTo takes the new text. Going from "99%" to "100%" adds a character and
    // needs a new layout; "57%" to "58%" does not.
    if (text.size() != percentText_.text().size())
        updateGeometry();
    percentText_.rollTo(text, contentSpring());
}

void BatteryView::chargingChanged()
{
    const bool charging = battery_->isCharging();
    boltPresence_.animateTo(charging ? 1 : 0, contentSpring());
    // sizeHint reads the charging state itself, so the bolt's room is made or given up at once
    // while the bolt is still fading.
    updateGeometry();
    followSweep();
    update();
}

void BatteryView::followSweep()
{
    // A charging change that arrives while the view is hidden leaves the sweep stopped; showEvent
    // calls this again and starts it then.
    if (battery_ && battery_->isCharging() && isVisible())
        sweep_.start();
    else
        sweep_.stop();
}

void BatteryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followSweep();
}

void BatteryView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Nothing sweeps off screen.
    sweep_.stop();
}

QSize BatteryView::sizeHint() const
{
    const bool charging = battery_ && battery_->isCharging();
    double width = kPaddingX * 2 + glyphWidth + kSpacing + percentText_.width(percentFont());
    if (charging)
        width += kSpacing + kBoltSize;
    const double height = kPaddingY * 2 + std::max(glyphHeight, lineHeight(percentFont()));
    return QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
}

void BatteryView::paintEvent(QPaintEvent*)
{
    if (!battery_ || !battery_->isPresent())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    InkCache::shared().fillPath(painter, continuousCorners::capsule(bounds), white(0.08));

    const double middle = bounds.center().y();
    const QRectF glyph(kPaddingX, middle - glyphHeight / 2, glyphWidth, glyphHeight);
    paintGlyph(painter, glyph);

    const double textLeft = glyph.right() + kSpacing;
    const double textWidth = percentText_.width(percentFont());
    const QRectF textBox(textLeft, bounds.top(), textWidth, bounds.height());
    percentText_.paint(painter, textBox, Qt::AlignLeft, percentFont(), white(0.85));

    const double bolt = std::clamp(boltPresence_.value(), 0.0, 1.0);
    if (bolt > 0) {
        const QRectF boltBox(textBox.right() + kSpacing, middle - kBoltSize / 2 + kBoltRise * (1 - bolt), kBoltSize,
                             kBoltSize);
        painter.setOpacity(bolt);
        drawSymbol(painter, boltBox, "bolt.fill"_sym, green);
        painter.setOpacity(1);
    }
}

void BatteryView::paintGlyph(QPainter& painter, const QRectF& glyph) const
{
    // A 1 wide stroke inside the border: the path runs half a point in.
    InkCache::shared().strokePath(painter, continuousCorners::roundedRect(glyph.adjusted(0.5, 0.5, -0.5, -0.5), 2.5),
                                  QPen(white(0.5), 1));

    const double level = std::clamp(level_.value(), 0.0, 1.0);
    const QRectF fillArea = glyph.adjusted(kInset, kInset, -kInset, -kInset);
    const QRectF fill(fillArea.left(), fillArea.top(), fillWidth(glyph.width(), level), fillArea.height());
    InkCache::shared().fillPath(painter, continuousCorners::roundedRect(fill, 2),
                                fillColor(battery_->level(), battery_->isCharging(), battery_->isPluggedIn()));
    if (battery_->isCharging())
        paintSweep(painter, fill);

    const QRectF terminal(glyph.right() - 2 + 3, glyph.center().y() - 3, 2, 6);
    InkCache::shared().fillPath(painter, continuousCorners::roundedRect(terminal, 1), white(0.5));
}

void BatteryView::paintSweep(QPainter& painter, const QRectF& fill) const
{
    // The band's own frame sits centred on the fill; the band slides from -24 to +24 about it and
    // shows only inside that frame's rounded shape, so the light passes through as it moves.
    const QRectF frame(fill.center().x() - kSweepWidth / 2, fill.top(), kSweepWidth, fill.height());
    // The shift is -24 at 0, 0 at 0.5 and +24 at 1. Band and frame are both 12 wide, so they
    // overlap only between 0.25 and 0.75 and no light shows at either end.
    const double shift = -kSweepTravel + 2 * kSweepTravel * sweep_.value();
    const QRectF band = frame.translated(shift, 0);
    QLinearGradient gradient(band.topLeft(), band.topRight());
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, white(0.55));
    gradient.setColorAt(1, Qt::transparent);
    painter.save();
    painter.setClipPath(continuousCorners::roundedRect(frame, 2), Qt::IntersectClip);
    painter.fillRect(band, gradient);
    painter.restore();
}

} // namespace quorvel
