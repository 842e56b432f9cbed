#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// What the settings window's scroll area holds: the page on show, inset 18 at the sides and the
// bottom, and, while the tab changes, a picture of the page that is leaving. Both can be shifted
// sideways and the leaving one faded, which is how the pages slide.
class SettingsPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int inset = 18;

    explicit SettingsPane(QWidget* parent = nullptr);

    // Shows `page` (taken over) in place of the previous one, which is deleted.
    void setPage(QWidget* page);
    QWidget* page() const { return page_; }
    // A picture of the leaving page as it was on screen; an empty one ends the departure.
    void setDeparting(const QPixmap& picture);
    bool isDeparting() const { return !departing_.isNull(); }
    // Sideways shifts of the page on show and of the leaving one, and the leaving one's opacity.
    void setShift(double entering, double leaving, double leavingOpacity);
    double enteringShift() const { return entering_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placePage();

    QPointer<QWidget> page_;
    QPixmap departing_;
    double entering_ = 0;
    double leaving_ = 0;
    double leavingOpacity_ = 0;
};

} // namespace quorvel
