#pragma once

#include <QWidget>

namespace quorvel {

class PassthroughHostingView;

// The notch's one window: frameless, translucent, a dock above normal windows and panels on every
// desktop, outside the taskbar and pager, and never focused when shown. Its frame stays fixed at the largest
// size the notch takes; the silhouette animates inside it. Where the input region does not pass clicks
// on (XWayland), the window covers only the part of the frame that takes clicks or is drawn; the
// content keeps the whole frame's size and place on screen.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    NotchPanel(const QRect& frame, PassthroughHostingView* content);

    PassthroughHostingView* content() const { return content_; }
    // Moves and resizes the window at once (no animation); the size is then fixed until the next call.
    void setFrame(const QRect& frame);
    QRect frame() const { return frame_; }
    // The part of the frame the window covers, in frame coordinates: the whole frame unless the
    // window follows the click area.
    QRect coveredPart() const { return covered_; }
    // Creates the native window, gives it its role and shapes, then shows it without activating.
    void orderFront();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void prepareNativeWindow();
    void applyRoleAndShapes();
    void followShaper();
    void cover(const QRect& part);

    PassthroughHostingView* content_;
    QRect frame_;
    QRect covered_;
    bool followsClickArea_ = false;
};

} // namespace quorvel
