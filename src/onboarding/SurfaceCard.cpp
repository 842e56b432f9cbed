/*
 * Draws the card behind a column layout, taking the glass amount from the shared transition at
 * each paint, so this class stores no look of its own.
 */
#include "onboarding/SurfaceCard.h"

#include "design/GlassSurfaces.h"
#include "design/GlassTransition.h"

#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

SurfaceCard::SurfaceCard(AppSettings& settings, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , glass_(GlassTransition::of(settings))
    , cornerRadius_(cornerRadius)
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // A change only asks for a repaint; paintEvent then reads the new amount.
    connect(&glass_, &GlassTransition::changed, this, qOverload<>(&QWidget::update));
}

void SurfaceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    panelSurface(painter, QRectF(rect()), cornerRadius_, glass_.amount(), palette());
}

} // namespace quorvel
