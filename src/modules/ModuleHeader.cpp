/*
 * Holds the action widgets in a row of fixed height, while the title is painted beneath them and
 * takes no part in the layout.
 */
#include "modules/ModuleHeader.h"

#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "modules/ModuleText.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quorvel {

ModuleHeader::ModuleHeader(const QString& title, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
    // Added before any action, so it takes up the free width and pushes them to the trailing end.
    layout_->addStretch(1);
    setFixedHeight(height);
}

void ModuleHeader::addAction(QWidget* action)
{
    layout_->addWidget(action, 0, Qt::AlignVCenter);
}

void ModuleHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(sectionTitleFont());
    painter.setPen(white(0.5));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, title_.toUpper());
}

} // namespace quorvel
