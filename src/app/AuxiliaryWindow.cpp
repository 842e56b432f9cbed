#include "app/AuxiliaryWindow.h"

#include "platform/Platform.h"
#include "platform/Screens.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvel {

AuxiliaryWindow::AuxiliaryWindow(const QString& title, bool minimizable, QWidget* content)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | (minimizable ? Qt::WindowMinimizeButtonHint : Qt::WindowFlags()))
    , content_(content)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // The content decides the window's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Where the person is working, as the notch is: the screen under the pointer, else the primary one.
const QScreen* AuxiliaryWindow::screenUnderPointer()
{
    if (platform::isInstalled<platform::Screens>()) {
        const QPoint pointer = platform::get<platform::Screens>().pointerLocation().toPoint();
        if (const QScreen* screen = QGuiApplication::screenAt(pointer))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

void AuxiliaryWindow::present()
{
    if (!centred_) {
        adjustSize();
        if (const QScreen* screen = screenUnderPointer()) {
            QRect frame = geometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        centred_ = true;
    }
    show();
    // A window manager may never map the window; only the native window's exposure tells.
    if (QWindow* native = windowHandle(); native && !wasOnScreen_) {
        native->removeEventFilter(this);
        native->installEventFilter(this);
        wasOnScreen_ = native->isExposed();
    }
    raise();
    activateWindow();
    // Content that names where its keys go gets them from the start; else the window's focus chain decides.
    if (!focusWidget() && content_->focusProxy())
        content_->setFocus(Qt::ActiveWindowFocusReason);
}

bool AuxiliaryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        wasOnScreen_ = true;
        watched->removeEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void AuxiliaryWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT willClose();
    QWidget::closeEvent(event);
}

} // namespace quorvel
