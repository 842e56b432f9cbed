#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace quorvel {

// A transparent cover that starts one drag of several files on mouse-down: the files' icons fanned
// out diagonally, down and to the right, as one drag image.
class MultiFileDragHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconSide = 28;
    static constexpr int fanStep = 5;
    // More icons than this are not drawn into the drag image (the drag still carries every file).
    static constexpr int maximumFannedIcons = 10;

    explicit MultiFileDragHandle(QWidget* parent = nullptr);

    const QList<QUrl>& urls() const { return urls_; }
    void setUrls(const QList<QUrl>& urls) { urls_ = urls; }

    // Where each file's icon sits in the drag image, in file order.
    static QList<QPoint> iconOffsets(int count);
    // The fanned icons of `urls` as one picture at `devicePixelRatio`.
    static QPixmap composeDragImage(const QList<QUrl>& urls, double devicePixelRatio);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QList<QUrl> urls_;
};

} // namespace quorvel
