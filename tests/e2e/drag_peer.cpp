// A second X client for the end-to-end drag test, so a drag crosses between two programs over XDND
// as it does between the shelf and a file manager:
//   drag_peer receive X Y   a window at X,Y that takes file drops and prints "drop <url>" for each
//                           dropped URL and "action <copy|move|link>" for how it was offered
//   drag_peer send FILE...  the shelf pane holding FILE..., printing "pill <x> <y>" (the global centre
//                           of its "Drag all" pill) once shown and "finished <action> <files left>"
//                           when a drag out of it ends

#include "design/AnimationTicker.h"
#include "modules/FileDragSource.h"
#include "modules/TrayDragAllPill.h"
#include "modules/TrayView.h"
#include "services/TrayModel.h"
#include "support/SimulatedPlatform.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

using namespace quorvel;

namespace {

const char* actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction:
        return "copy";
    case Qt::MoveAction:
        return "move";
    case Qt::LinkAction:
        return "link";
    default:
        return "ignore";
    }
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Receiver : public QWidget {
public:
    Receiver()
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("Drop Receiver"));
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        for (const QUrl& url : event->mimeData()->urls())
            say("drop " + url.toEncoded());
        say(QByteArray("action ") + actionName(event->dropAction()));
        event->acceptProposedAction();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "receive") == 0) {
        Receiver receiver;
        receiver.setGeometry(atoi(argv[2]), atoi(argv[3]), 300, 200);
        receiver.show();
        return app.exec();
    }
    if (argc < 3 || qstrcmp(argv[1], "send") != 0) {
        std::fputs("usage: drag_peer receive X Y | send FILE...\n", stderr);
        return 2;
    }
    test::SimulatedPlatform::install();
    AnimationTicker::shared().setInstantAnimations(true);
    TrayModel tray;
    tray.clear();
    QList<QUrl> files;
    for (int i = 2; i < argc; ++i)
        files.append(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    tray.add(files);

    TrayView view(tray, true);
    view.setWindowTitle(QStringLiteral("Shelf Sender"));
    view.setGeometry(40, 40, 320, 150);
    view.setStyleSheet(QStringLiteral("background: black"));
    FileDragSource::shared().setRunner([&tray](QDrag& drag, Qt::DropActions supported, Qt::DropAction proposed) {
        const Qt::DropAction result = FileDragSource::runNativeDrag(drag, supported, proposed);
        say(QByteArray("finished ") + actionName(result) + " " + QByteArray::number(tray.items().size()));
        return result;
    });
    view.show();
    QMetaObject::invokeMethod(
        &view,
        [&view] {
            const QPoint centre = view.dragAllPill()->mapToGlobal(view.dragAllPill()->rect().center());
            say("pill " + QByteArray::number(centre.x()) + " " + QByteArray::number(centre.y()));
        },
        Qt::QueuedConnection);
    return app.exec();
}
