#include "settings/SettingsDivider.h"

#include "settings/SettingsStyle.h"

#include <QPainter>

namespace quorvel {

namespace {
constexpr double kSeparator = 0.3; // the strength of a plain separator line
constexpr double kOpacity = 0.35; // a card's dividers are fainter still
} // namespace

SettingsDivider::SettingsDivider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsDivider::paintEvent(QPaintEvent*)
{
    using namespace settingsStyle;
    QPainter painter(this);
    painter.fillRect(QRect(rowInsetX, 0, width() - rowInsetX, 1), withOpacity(primary(palette()), kSeparator * kOpacity));
}

} // namespace quorvel
