/*
 * Places one page by hand and paints the leaving page's picture behind it, since a child widget
 * paints over its parent. Changes of page, shift and size all end in placePage, while the picture
 * gets its own offset in paintEvent.
 */
#include "settings/SettingsPane.h"

#include <QPainter>

namespace quorvel {

SettingsPane::SettingsPane(QWidget* parent)
    : QWidget(parent)
{
    // Without a layout, the policy itself must say that the height depends on the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SettingsPane::setPage(QWidget* page)
{
    delete page_;
    page_ = page;
    if (page_) {
        page_->setParent(this);
        page_->show();
    }
    updateGeometry();
    placePage();
}

void SettingsPane::setDeparting(const QPixmap& picture)
{
    departing_ = picture;
    update();
}

void SettingsPane::setShift(double entering, double leaving, double leavingOpacity)
{
    entering_ = entering;
    leaving_ = leaving;
    leavingOpacity_ = leavingOpacity;
    placePage();
    update();
}

int SettingsPane::heightForWidth(int width) const
{
    if (!page_)
        return inset;
    // There is no inset at the top: a pane 400 wide gives the page 364, and a page 200 high makes
    // the pane 218.
    const int pageWidth = std::max(0, width - 2 * inset);
    const int pageHeight = page_->hasHeightForWidth() ? page_->heightForWidth(pageWidth) : page_->sizeHint().height();
    return pageHeight + inset;
}

QSize SettingsPane::sizeHint() const
{
    const int width = page_ ? page_->sizeHint().width() + 2 * inset : 2 * inset;
    return {width, heightForWidth(width)};
}

void SettingsPane::placePage()
{
    if (!page_)
        return;
    const int pageWidth = std::max(0, width() - 2 * inset);
    // The shift moves the page in whole pixels and leaves its width alone, so text does not rewrap
    // mid-slide.
    page_->setGeometry(inset + static_cast<int>(entering_), 0, pageWidth, std::max(0, height() - inset));
}

void SettingsPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePage();
}

void SettingsPane::paintEvent(QPaintEvent*)
{
    if (departing_.isNull() || leavingOpacity_ <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(leavingOpacity_);
    painter.drawPixmap(QPointF(leaving_, 0), departing_);
}

} // namespace quorvel
