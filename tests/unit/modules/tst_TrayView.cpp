/*
 * Drives the shelf pane as a real widget: a tray model is filled with file URLs, a view is built
 * on it and put on screen, and the assertions read back chips, header buttons, drop zone and taps.
 * The slots share one simulated platform, a folder that is new for each test, and a list of drags
 * filled by a runner installed on the shared drag source. Tests that build a view declare the
 * clock first, then the model, then the view, so the view is destroyed before what it uses.
 * Animations are instant by default; the two tests about motion switch them back on and step the
 * frames by hand.
 */
#include "ModulesPlatform.h"
#include "PaneFrames.h"

#include "design/AnimationTicker.h"
#include "design/PressableButton.h"
#include "modules/FileDragSource.h"
#include "modules/MultiFileDragHandle.h"
#include "modules/TrayChip.h"
#include "modules/TrayClearButton.h"
#include "modules/TrayDragAllPill.h"
#include "modules/TrayView.h"
#include "services/TrayModel.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedThumbnailer.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvel;

namespace {

// What a drag that the shelf started asked for, recorded instead of running the drag's own loop.
struct RecordedDrag {
    QList<QUrl> urls;
    Qt::DropActions supported;
    Qt::DropAction proposed = Qt::IgnoreAction;
    // In device-independent pixels, so the expected size is the same at whatever scale the screen
    // has.
    QSize imageSize;
    // Read while the runner is still being called; the state after the drag has to be asked for
    // separately.
    bool draggingWhileRunning = false;
};

// Chips are built for what the pane shows, so a pane has to be laid out on screen to have any.
void onScreen(QWidget& pane, QSize size = {300, 200})
{
    // Sized before it is shown, so the first layout already works with the size that decides which
    // chips are built.
    pane.resize(size);
    pane.show();
}

} // namespace

class TrayViewTest : public QObject {
    Q_OBJECT

    const test::SimulatedPlatform* platform_ = nullptr;
    // Replaced in init(); dropping the old object deletes its folder, so files from one test are
    // not seen by the next.
    std::unique_ptr<QTemporaryDir> dir_;
    // Emptied before each test, so a test can expect its own drag at index 0.
    QList<RecordedDrag> drags_;

    // Writes a real file and returns its URL. The QFile closes when it goes out of scope, which
    // flushes the contents. Asking for the same name twice in one test gives the same path again.
    QUrl file(const QString& name)
    {
        QFile created(dir_->filePath(name));
        created.open(QIODevice::WriteOnly);
        created.write("contents");
        return QUrl::fromLocalFile(created.fileName());
    }

    // files(3) gives file0.txt, file1.txt and file2.txt in that order. A second call in the same
    // test would repeat those names, so a further file needs a name of its own.
    QList<QUrl> files(int count)
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(file(QStringLiteral("file%1.txt").arg(i)));
        return urls;
    }

    // A running total on the shared platform that is not reset between tests, so compare it with a
    // count taken beforehand.
    int taps() const { return static_cast<int>(platform_->haptics->performed.size()); }

private Q_SLOTS:
    void initTestCase()
    {
        platform_ = &test::modulesPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
        // The runner is called where the drag's blocking loop would be. It copies the URLs out,
        // since the mime data belongs to the drag, and answers with a copy, as if a target had
        // accepted the files.
        FileDragSource::shared().setRunner([this](QDrag& drag, Qt::DropActions supported, Qt::DropAction proposed) {
            drags_.append({drag.mimeData()->urls(), supported, proposed, drag.pixmap().deviceIndependentSize().toSize(),
                           FileDragSource::shared().isDragging()});
            return Qt::CopyAction;
        });
    }
    void cleanupTestCase()
    {
        // The drag source is shared and outlives this object, while the runner captures this; left
        // installed, it would call into a destroyed test.
        FileDragSource::shared().setRunner({});
        AnimationTicker::shared().setInstantAnimations(false);
    }
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        drags_.clear();
    }

    // Clearing makes sense from one file on, dragging all together only from two.
    void theHeaderOffersWhatTheShelfHolds_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("dragAll");
        QTest::addColumn<bool>("clear");
        QTest::newRow("empty") << 0 << false << false;
        QTest::newRow("one file") << 1 << false << true;
        QTest::newRow("two files") << 2 << true << true;
    }
    void theHeaderOffersWhatTheShelfHolds()
    {
        QFETCH(int, count);
        QFETCH(bool, dragAll);
        QFETCH(bool, clear);
        test::VirtualScheduler clock;
        TrayModel tray;
        // Emptied first so that the counts do not depend on what a new model starts with.
        tray.clear();
        tray.add(files(count));
        TrayView view(tray, true);
        onScreen(view);
        QCOMPARE(view.chips().size(), count);
        // isHidden() tells the button's own state, where isVisible() would also depend on its
        // parents being shown.
        QCOMPARE(!view.dragAllPill()->isHidden(), dragAll);
        QCOMPARE(!view.clearButton()->isHidden(), clear);
        // Two files is the one row with the pill, so the number in the text can be fixed.
        if (dragAll)
            QCOMPARE(view.dragAllPill()->toolTip(), QStringLiteral("Drag all 2 files out together"));
        QCOMPARE(view.clearButton()->toolTip(), QStringLiteral("Empty the shelf"));
    }

    void droppedFilesLandWithOneTap()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        TrayView view(tray, true);
        onScreen(view);
        QMimeData drop;
        drop.setUrls(files(3));
        // Three files must give one tap, not three, and the tap comes with the drop itself, before
        // the scheduler has run.
        const int before = taps();
        QVERIFY(view.takeDrop(drop));
        QCOMPARE(taps(), before + 1);
        QVERIFY(view.chips().isEmpty()); // the files land in later turns
        clock.runUntilIdle();
        QCOMPARE(view.chips().size(), 3);
        QCOMPARE(tray.items().size(), 3);
    }

    void aDropWithoutFilesIsRefusedSilently()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        TrayView view(tray, true);
        onScreen(view);
        QMimeData text;
        // A path as plain text names a file but carries no URL, so it must not count as a file
        // drop.
        text.setText(dir_->filePath("a.txt"));
        const int before = taps();
        QVERIFY(!view.takeDrop(text));
        // Accepted files land in later turns, so checking the model without running those turns
        // would pass even if the drop had been taken.
        clock.runUntilIdle();
        QCOMPARE(taps(), before);
        QVERIFY(tray.items().isEmpty());

        // The hover is refused as well as the drop: the pane neither accepts the event nor lights
        // up.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &enter);
        QVERIFY(!enter.isAccepted());
        QVERIFY(!view.isTargeted());
    }

    void aFileDragOverThePaneLightsTheZone()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        TrayView view(tray, true);
        onScreen(view);
        view.resize(300, 150);
        QMimeData drag;
        drag.setUrls(files(1));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &drag, Qt::LeftButton, Qt::NoModifier); // on the header
        QApplication::sendEvent(&view, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(view.isTargeted());
        // With instant animations the scale has its final value as soon as the event returns, so
        // no frames need to run.
        QCOMPARE(view.zoneScale(), TrayView::targetedScale);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&view, &leave);
        QVERIFY(!view.isTargeted());
        QCOMPARE(view.zoneScale(), 1.0);
    }

    void hoveringAChipOffersToRemoveExactlyThatFile()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        const QList<QUrl> urls = files(3);
        tray.add(urls);
        TrayView view(tray, true);
        onScreen(view);
        // Not used again after its remove button is clicked, because that click takes the chip out
        // of the view.
        TrayChip* middle = view.chips()[1];
        QCOMPARE(middle->toolTip(), QStringLiteral("file1.txt"));
        QVERIFY(middle->removeButton()->isHidden());
        QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QApplication::sendEvent(middle, &enter);
        QVERIFY(middle->isHovering());
        QVERIFY(!middle->removeButton()->isHidden());
        QTest::mouseClick(middle->removeButton(), Qt::LeftButton);
        QCOMPARE(tray.items().size(), 2);
        // Comparing both remaining URLs shows that file1 went and that the order of the others
        // held.
        QCOMPARE(tray.items()[0].url, urls[0]);
        QCOMPARE(tray.items()[1].url, urls[2]);
        QCOMPARE(view.chips().size(), 2);

        QEvent leave(QEvent::Leave);
        // The chips are fetched anew after the removal. The same enter event serves again, and the
        // leave must hide the button it brought up.
        QApplication::sendEvent(view.chips()[0], &enter);
        QApplication::sendEvent(view.chips()[0], &leave);
        QVERIFY(view.chips()[0]->removeButton()->isHidden());
    }

    void dragAllHandsOutEveryFileForCopyingOnly()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        const QList<QUrl> urls = files(4);
        tray.add(urls);
        TrayView view(tray, true);
        onScreen(view);
        view.resize(400, 150);
        view.show();
        // Pressing the handle is enough to start this drag; no move follows. The runner returns at
        // once, so the drag is already recorded when mousePress() returns.
        QTest::mousePress(view.dragAllPill()->handle(), Qt::LeftButton);
        QCOMPARE(drags_.size(), 1);
        QCOMPARE(drags_[0].urls, urls);
        QCOMPARE(drags_[0].supported, Qt::DropActions(Qt::CopyAction));
        QCOMPARE(drags_[0].proposed, Qt::CopyAction);
        QVERIFY(drags_[0].draggingWhileRunning);
        // Four icons fan out in steps of 5, so the last starts at 15; with an icon side of 28 the
        // image is 28 + 15 = 43 each way.
        QCOMPARE(drags_[0].imageSize, QSize(28 + 15, 28 + 15));
        // True inside the runner and false here: the flag covers just the time the drag runs.
        QVERIFY(!FileDragSource::shared().isDragging());
        QCOMPARE(tray.items().size(), 4); // dragging out removes nothing
        QCOMPARE(MultiFileDragHandle::iconOffsets(4), (QList<QPoint>{{0, 0}, {5, 5}, {10, 10}, {15, 15}}));
    }

    void theDragImageStaysBoundedForAFullShelf()
    {
        test::VirtualScheduler clock;
        QList<QUrl> many;
        // The paths need not exist; the image is composed from the URLs alone.
        for (int i = 0; i < 500; ++i)
            many.append(QUrl::fromLocalFile(QStringLiteral("/tmp/%1").arg(i)));
        const QPixmap image = MultiFileDragHandle::composeDragImage(many, 2);
        // A fan of n icons has n - 1 steps between them. The side depends on the maximum and not
        // on the 500 files, which keeps the image small.
        const int side = MultiFileDragHandle::iconSide + MultiFileDragHandle::fanStep * (MultiFileDragHandle::maximumFannedIcons - 1);
        QCOMPARE(image.deviceIndependentSize().toSize(), QSize(side, side));
    }

    void aChipDragsOutItsOneFile()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        const QList<QUrl> urls = files(2);
        tray.add(urls);
        TrayView view(tray, true);
        onScreen(view);
        view.resize(300, 150);
        view.show();
        TrayChip* chip = view.chips()[1];
        // Taken from the chip's own thumbnail rectangle, so the press stays on the picture if the
        // layout changes.
        const QPoint inside = TrayChip::thumbnailRect().center().toPoint();
        QTest::mousePress(chip, Qt::LeftButton, Qt::NoModifier, inside);
        // No button changes during a move, while the left one is reported as held. The press and
        // the 20 pixel move together must give exactly one drag.
        QMouseEvent move(QEvent::MouseMove, inside + QPoint(20, 0), chip->mapToGlobal(inside + QPoint(20, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chip, &move);
        QCOMPARE(drags_.size(), 1);
        QCOMPARE(drags_[0].urls, QList<QUrl>{urls[1]});
        QCOMPARE(drags_[0].supported, Qt::DropActions(Qt::CopyAction));
    }

    void aChipShowsAPlaceholderUntilItsThumbnailArrives()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        const QUrl url = file("picture.png");
        tray.add({url});
        TrayView view(tray, false);
        onScreen(view);
        TrayChip* chip = view.chips()[0];
        const QPoint middle = TrayChip::thumbnailRect().center().toPoint();
        // Renders the chip without its window background, so the black fill shows through whatever
        // is translucent, and reads the pixel at the centre of the thumbnail.
        auto middleColour = [&] {
            QImage shot(chip->size(), QImage::Format_ARGB32);
            shot.fill(Qt::black); // the notch behind it
            chip->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
            return shot.pixelColor(middle);
        };
        const QColor placeholder = middleColour();
        // White at 8 % over black is about 0.08 * 255 = 20, well inside 5 to 40; equal red and
        // green tell grey from a tint.
        QVERIFY2(placeholder.red() > 5 && placeholder.red() < 40 && placeholder.red() == placeholder.green(),
                 qPrintable(placeholder.name())); // white at 8 % over black
        QImage red(80, 80, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Answered by hand, after the placeholder was sampled, so both states can be seen in turn.
        QVERIFY(platform_->thumbnails->respond(url, red));
        clock.runUntilIdle();
        // The picture goes into the existing chip. A rebuilt one would also leave the pointer used
        // below dangling.
        QCOMPARE(view.chips()[0], chip);
        const QColor shown = middleColour();
        QVERIFY2(shown.red() > 200 && shown.green() < 60, qPrintable(shown.name(QColor::HexArgb)));
    }

    void emptyingTheShelfLeavesTheDropZone()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        tray.add(files(2));
        TrayView view(tray, true);
        onScreen(view);
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        QVERIFY(tray.items().isEmpty());
        QVERIFY(view.chips().isEmpty());
        QVERIFY(view.clearButton()->isHidden());
        QVERIFY(view.dragAllPill()->isHidden());
        // An empty shelf still needs a place to drop on, so the zone keeps its minimum height.
        QVERIFY(view.zoneRect().height() >= TrayView::minimumZoneHeight);
    }

    void theGridFitsAsManyColumnsAsTheWidthAllows_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        // Even a width too small for one chip gives one column, never zero.
        QTest::newRow("narrower than a chip") << 30.0 << 1;
        QTest::newRow("one chip") << 95.0 << 1;
        // The limits fit cells 44 wide with gaps of 8: two need 2 * 44 + 8 = 96, three need 3 * 44
        // + 2 * 8 = 148. One less on either side drops a column.
        QTest::newRow("two chips") << 96.0 << 2;
        QTest::newRow("just short of three") << 147.0 << 2;
        QTest::newRow("three") << 148.0 << 3;
    }
    void theGridFitsAsManyColumnsAsTheWidthAllows()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(TrayView::columnCount(width), columns);
    }

    // A new file's chip fades in from 0.6 of its size; a removed one fades and shrinks away where it
    // stood, taking no clicks, and is deleted once gone, while the chips after it glide one cell back.
    void chipsComeAndGoWhileTheOthersGlide()
    {
        test::VirtualScheduler clock;
        // Undoes the instant animations of initTestCase() for this test, so values between start
        // and end can be seen.
        test::LiveAnimations live;
        TrayModel tray;
        tray.clear();
        tray.add(files(3));
        TrayView view(tray, true);
        onScreen(view);
        // Noted before anything changes, as the fixed points the moving chips are measured
        // against.
        const QPointF secondCell = view.cellPosition(1);
        const QPointF thirdCell = view.cellPosition(2);
        TrayChip* third = view.chipAt(2);
        QCOMPARE(third->pos(), thirdCell.toPoint());

        tray.add({file(QStringLiteral("new.txt"))});
        TrayChip* added = view.chipAt(3);
        QVERIFY(added);
        // A tenth of a second falls inside the transition, so the bounds are loose and exclude
        // just the two ends.
        test::runFrames(clock, 0.1);
        QVERIFY(added->transition().opacity() > 0.1 && added->transition().opacity() < 0.95);
        QVERIFY(added->transition().scale() > TrayChip::enteringScale && added->transition().scale() < 1);
        test::runFrames(clock, 1.0);
        QCOMPARE(added->transition().opacity(), 1.0);
        QCOMPARE(added->transition().scale(), 1.0);

        // A QPointer turns null when its widget is deleted, which is how the end of the chip is
        // noticed below.
        QPointer<TrayChip> second = view.chipAt(1);
        tray.remove(tray.items()[1]);
        // Four files less one. chips() leaves out the departing chip at once, although the widget
        // still exists and is still drawn.
        QCOMPARE(view.chips().size(), 3);
        QVERIFY(!view.chips().contains(second.data()));
        QVERIFY(second && second->transition().isLeaving());
        QVERIFY(second->testAttribute(Qt::WA_TransparentForMouseEvents));
        test::runFrames(clock, 0.1);
        QVERIFY(second->transition().opacity() > 0.05 && second->transition().opacity() < 0.95);
        QVERIFY(second->transition().scale() > TrayChip::enteringScale && second->transition().scale() < 1);
        QCOMPARE(second->pos(), secondCell.toPoint()); // leaves where it stood
        QCOMPARE(view.chipAt(1), third);
        // Strictly between the two cells, so it glides and does not jump. Comparing x alone relies
        // on both cells being in one row at this width.
        QVERIFY(third->pos().x() < thirdCell.x() && third->pos().x() > secondCell.x());
        test::runFrames(clock, 1.0);
        // Runs what is still queued after the last frame, so a deletion put off to a later turn
        // has happened before the check.
        clock.runUntilIdle();
        QVERIFY(!second);
        QCOMPARE(third->pos(), secondCell.toPoint());
    }

    void emptyingTheShelfLetsEveryChipFadeOut()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        TrayModel tray;
        tray.clear();
        tray.add(files(2));
        TrayView view(tray, true);
        onScreen(view);
        QPointer<TrayChip> first = view.chipAt(0);
        QTest::mouseClick(view.clearButton(), Qt::LeftButton);
        QVERIFY(tray.items().isEmpty());
        QVERIFY(view.chips().isEmpty());
        QVERIFY(first && first->transition().isLeaving());
        test::runFrames(clock, 1.0);
        clock.runUntilIdle();
        QVERIFY(!first);
        // Searches the widget tree, since chips() does not list departing chips and would be empty
        // even if some were left behind.
        QVERIFY(view.findChildren<TrayChip*>().isEmpty());
    }

    // A large shelf builds only the rows in sight and a margin; scrolling builds the rest, and every
    // file is still there, in order, for its chip and for "Drag all".
    void aLargeShelfBuildsOnlyTheChipsInSight()
    {
        test::VirtualScheduler clock;
        TrayModel tray;
        tray.clear();
        const QList<QUrl> urls = files(500);
        tray.add(urls);
        TrayView view(tray, true);
        onScreen(view, {488, 146});
        QCOMPARE(view.fileCount(), 500);
        // The exact number depends on the margin, so only bounds are checked: some chips, but far
        // fewer than 500.
        const qsizetype built = view.chips().size();
        QVERIFY2(built > 0 && built < 100, qPrintable(QString::number(built)));
        for (qsizetype i = 0; i < built; ++i)
            QVERIFY(view.chipAt(i)); // from the top, without gaps
        // Chips 0 to built - 1 exist and the next does not, so what was built is one unbroken run
        // from the top.
        QVERIFY(!view.chipAt(built));
        QCOMPARE(view.dragAllPill()->toolTip(), QStringLiteral("Drag all 500 files out together"));

        // Jumping ahead builds the chips around 250 without those skipped on the way, hence still
        // fewer than 250 in all.
        view.scrollTo(250);
        QVERIFY(view.chipAt(250));
        QVERIFY(view.chips().size() < 250);
        // Steps of 20 are short enough for the built stretches to meet. The loop ends at 480, so
        // the last file is scrolled to separately.
        for (qsizetype i = 0; i < 500; i += 20)
            view.scrollTo(i);
        view.scrollTo(499);
        // Chips stay built once scrolled past; otherwise the count could not reach 500.
        QCOMPARE(view.chips().size(), 500);
        // The chips were built out of order, so each index is checked for both its file and its
        // cell.
        for (qsizetype i = 0; i < 500; ++i) {
            QCOMPARE(view.chipAt(i)->item().url, urls[i]);
            QCOMPARE(view.chipAt(i)->pos(), view.cellPosition(i).toPoint());
        }
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QUORVEL_TEST(TrayViewTest)
#include "tst_TrayView.moc"
