#pragma once

#include <QWidget>

class QScreen;

namespace quorvel {

// One of the program's own windows (settings, welcome, release notes): created once, hidden rather than
// destroyed when closed, and reused with its content as it was left.
class AuxiliaryWindow : public QWidget {
    Q_OBJECT
public:
    AuxiliaryWindow(const QString& title, bool minimizable, QWidget* content);

    QWidget* content() const { return content_; }
    // Brings the window forward and gives it the keyboard focus.
    void present();
    // Whether the window has ever been on screen (mapped and exposed), not merely asked to show.
    bool wasOnScreen() const { return wasOnScreen_; }

Q_SIGNALS:
    // The window is about to close (by its close button or by the program).
    void willClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static const QScreen* screenUnderPointer();

    QWidget* content_;
    bool centred_ = false;
    bool wasOnScreen_ = false;
};

} // namespace quorvel
