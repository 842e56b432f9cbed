#include "onboarding/SurfaceCard.h"

#include "design/GlassSurfaces.h"
#include "preferences/AppSettings.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

SurfaceCard::SurfaceCard(AppSettings& settings, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , cornerRadius_(cornerRadius)
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    connect(&settings_, &AppSettings::useGlassChanged, this, qOverload<>(&QWidget::update));
}

void SurfaceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    panelSurface(painter, QRectF(rect()), cornerRadius_, settings_.useGlass(), palette());
}

} // namespace quorvel
