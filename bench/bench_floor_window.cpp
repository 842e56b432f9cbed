// What Qt itself costs for a hover animation, as a floor to read the program's hover figure against:
// a bare translucent top-level of the open panel's size, centred at the top of the screen, that on
// pointer enter grows one anti-aliased rounded rectangle over 41 frames and on leave shrinks it over
// 31, at 60 Hz, repainting only the union of the old and new bounds. Nothing else: no content, rim,
// glow or window shape. Measure it as the program is measured:
//     bench/idle_and_start.sh build/bench/bench_floor_window
// (it writes no "first frame drawn" note, so that line reads "-").
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

constexpr int openingFrames = 41;
constexpr int closingFrames = 31;
constexpr QSize collapsed(200, 32);
constexpr QSize expanded(680, 208);

class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
        resize(expanded + QSize(80, 52));
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(16);
        connect(&ticker_, &QTimer::timeout, this, [this] { step(); });
    }

protected:
    void enterEvent(QEnterEvent*) override { animate(openingFrames, 1.0); }
    void leaveEvent(QEvent*) override { animate(closingFrames, 0.0); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(shapeAt(progress_), 20, 20);
        painter.fillPath(path, Qt::black);
    }

private:
    QRectF shapeAt(double progress) const
    {
        const double w = collapsed.width() + (expanded.width() - collapsed.width()) * progress;
        const double h = collapsed.height() + (expanded.height() - collapsed.height()) * progress;
        return {(width() - w) / 2, 0, w, h};
    }

    void animate(int frames, double target)
    {
        from_ = progress_;
        to_ = target;
        frames_ = frames;
        frame_ = 0;
        ticker_.start();
    }

    void step()
    {
        const QRect before = shapeAt(progress_).toAlignedRect();
        ++frame_;
        const double eased = 1 - std::pow(1 - double(frame_) / frames_, 3);
        progress_ = from_ + (to_ - from_) * eased;
        update(before.united(shapeAt(progress_).toAlignedRect()));
        if (frame_ >= frames_)
            ticker_.stop();
    }

    QTimer ticker_;
    double progress_ = 0, from_ = 0, to_ = 0;
    int frame_ = 0, frames_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FloorWindow window;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center().x() - window.width() / 2, screen.top());
    window.show();
    return app.exec();
}
