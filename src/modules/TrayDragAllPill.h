#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

namespace quorvel {

class MultiFileDragHandle;

// "Drag all": a small capsule from which every shelf file is dragged out in one go.
class TrayDragAllPill : public QWidget {
    Q_OBJECT
public:
    explicit TrayDragAllPill(const QList<QUrl>& urls, QWidget* parent = nullptr);

    const QList<QUrl>& urls() const;
    void setUrls(const QList<QUrl>& urls);
    MultiFileDragHandle* handle() const { return handle_; }

    static QString helpText(qsizetype count);
    QSize sizeHint() const override;
    // Where room is short the pill gives up its label and keeps its symbol.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MultiFileDragHandle* handle_;
};

} // namespace quorvel
