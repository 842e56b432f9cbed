#pragma once

#include "settings/FocusRing.h"
#include "design/AnimatedValue.h"

#include <QStringList>
#include <QWidget>

namespace quorvel {

// A row of mutually exclusive segments, one of them selected. The pointer picks a segment; with the
// keyboard focus the arrow keys (and Home/End) move the selection. `activated` carries the user's
// choices only; `setCurrentIndex` moves it without telling.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(const QStringList& labels, QWidget* parent = nullptr);

    QStringList labels() const { return labels_; }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The segment under `x`, or -1 outside.
    int segmentAt(double x) const;

Q_SIGNALS:
    void activated(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose(int index);
    QRectF segmentRect(double position) const;
    void updateAccessibleDescription();

    QStringList labels_;
    int current_ = 0;
    AnimatedValue selection_{0};
    FocusRing focusRing_;
};

} // namespace quorvel
