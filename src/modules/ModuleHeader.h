#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;

namespace quorvel {

// The header row of a module pane: its title in small capitals on the left and the pane's actions
// at the trailing end.
class ModuleHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 16;

    explicit ModuleHeader(const QString& title, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    // Appends an action at the trailing end; the header shows and hides it as the pane says.
    void addAction(QWidget* action);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QHBoxLayout* layout_;
};

} // namespace quorvel
