#pragma once

#include <QWidget>

namespace quorvel {

class PassthroughHostingView;

// The notch's one window: frameless, translucent, a dock above normal windows and panels on every
// desktop, outside the taskbar and pager, and never focused when shown. Its frame stays fixed at the largest
// size the notch takes; the silhouette animates inside it.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    NotchPanel(const QRect& frame, PassthroughHostingView* content);

    PassthroughHostingView* content() const { return content_; }
    // Moves and resizes the window at once (no animation); the size is then fixed until the next call.
    void setFrame(const QRect& frame);
    // Creates the native window, gives it its role and shapes, then shows it without activating.
    void orderFront();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepareNativeWindow();
    void applyRoleAndShapes();
    void followCompositor();

    PassthroughHostingView* content_;
};

} // namespace quorvel
