/*
 * Drives a clipboard list and its rows through mouse clicks, history changes and offscreen
 * painting, and checks the outcome against simulated services. Most cases set a history on a
 * manager, let the list build rows from it, then click or swap the history and read the rows back.
 * Time moves only when a case advances its virtual clock, so marks and fades can be inspected
 * midway. The simulated pasteboard and haptics are shared by all cases, so their counters are
 * compared with a value read beforehand. Animations jump to their ends unless a case holds a
 * LiveAnimations guard.
 */
#include "ModulesPlatform.h"
#include "PaneFrames.h"

#include "design/AnimationTicker.h"
#include "design/ContinuousCorners.h"
#include "design/InkCache.h"
#include "design/NotchColors.h"
#include "design/SymbolName.h"
#include "modules/ClipboardClearButton.h"
#include "modules/ClipboardList.h"
#include "modules/ClipboardRow.h"
#include "services/ClipboardManager.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedPasteboard.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace quorvel;

namespace {

ClipItem textItem(const QString& text)
{
    return ClipItem(ClipItem::Kind::text(text), QDateTime());
}

// The paths differ by index, so a count of 2 gives /tmp/file0.txt and /tmp/file1.txt. The files
// need not exist, since only their URLs go into the item.
ClipItem filesItem(int count)
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls.append(QUrl::fromLocalFile(QStringLiteral("/tmp/file%1.txt").arg(i)));
    return ClipItem(ClipItem::Kind::files(urls), QDateTime());
}

// Solid red makes the thumbnail easy to tell from a row's white-based background when a pixel is
// read back. The byte array is no decodable picture, so anything drawn has to come from the
// thumbnail.
ClipItem imageItem()
{
    QImage thumbnail(40, 20, QImage::Format_ARGB32);
    thumbnail.fill(Qt::red);
    return ClipItem(ClipItem::Kind::image(thumbnail, QByteArray("png")), QDateTime());
}

// Inserts from the highest number down because each insert lands on top: for a count of 3 the
// order is entry 2, entry 1, entry 0, which leaves "entry 0" as the newest at index 0.
ClipboardHistory historyOf(int count)
{
    ClipboardHistory history;
    for (int i = count - 1; i >= 0; --i)
        history.insert(textItem(QStringLiteral("entry %1").arg(i)));
    return history;
}

// Collects every marked row in list order rather than stopping at the first, so a comparison with
// a one-row list also proves that no second row is marked. The pointers still belong to the list.
QList<ClipboardRow*> copiedRows(const ClipboardList& list)
{
    QList<ClipboardRow*> copied;
    for (ClipboardRow* row : list.rows())
        if (row->isCopied())
            copied.append(row);
    return copied;
}

} // namespace

// Lets a ClipItem be a column of test data, fetched again with QFETCH. It specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(quorvel::ClipItem)

class ClipboardListTest : public QObject {
    Q_OBJECT

    const test::SimulatedPlatform* platform_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // The platform comes first, before any case can create a model that would look for its
        // services.
        platform_ = &test::modulesPlatform();
        AnimationTicker::shared().setInstantAnimations(true);
    }
    // The ticker is shared by the whole process, so the setting is put back for test classes that
    // run afterwards.
    void cleanupTestCase() { AnimationTicker::shared().setInstantAnimations(false); }

    void compactListShowsTheFourNewestWithoutSizes_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("details");
        QTest::newRow("full") << false << 6 << true;
        QTest::newRow("compact") << true << 4 << false;
    }
    void compactListShowsTheFourNewestWithoutSizes()
    {
        QFETCH(bool, compact);
        QFETCH(int, rows);
        QFETCH(bool, details);
        // Declared first so that it is destroyed last: the manager and the list go away while the
        // clock they run on still exists.
        test::VirtualScheduler clock;
        ClipboardManager clipboard;
        clipboard.setHistory(historyOf(6));
        ClipboardList list(clipboard, compact, true);
        QCOMPARE(list.rows().size(), rows);
        // Row i has to hold history item i, so the compact list must keep the first four of six,
        // entries 0 to 3, and in that order.
        for (int i = 0; i < rows; ++i)
            QCOMPARE(list.rows()[i]->item(), clipboard.history().items[i]);
        QCOMPARE(ClipboardRow::showsDetail(compact, false), details);
        QVERIFY(!ClipboardRow::showsDetail(false, true)); // "Copied" replaces the size
    }

    void aClickCopiesBackAndASecondClickMovesTheMark()
    {
        test::VirtualScheduler clock;
        ClipboardManager clipboard;
        clipboard.setHistory(historyOf(3));
        const ClipboardHistory before = clipboard.history();
        ClipboardList list(clipboard, false, true);
        const int tapsBefore = static_cast<int>(platform_->haptics->performed.size());

        QTest::mouseClick(list.rows()[0], Qt::LeftButton);
        QCOMPARE(platform_->pasteboard->content.text, std::optional<QString>(QStringLiteral("entry 0")));
        QCOMPARE(copiedRows(list), QList<ClipboardRow*>{list.rows()[0]});
        QCOMPARE(list.rows()[0]->toolTip(), QStringLiteral("Copied"));
        QCOMPARE(list.rows()[1]->toolTip(), QStringLiteral("Copy again: entry 1"));
        QCOMPARE(platform_->haptics->performed.size(), tapsBefore + 1);

        // The second click falls 0.5 s into the first mark, so two spans overlap from here on.
        clock.advance(0.5);
        QTest::mouseClick(list.rows()[1], Qt::LeftButton);
        QCOMPARE(copiedRows(list), QList<ClipboardRow*>{list.rows()[1]});
        QCOMPARE(list.rows()[0]->toolTip(), QStringLiteral("Copy again: entry 0"));
        // The last step shows that a mark is gone 1.1 s after its click. A countdown left over
        // from the first click would therefore have ended by now, at 1.2 s, and taken the second
        // row's mark with it.
        clock.advance(0.7); // 1.2 s after the first click, 0.7 s after the second
        QCOMPARE(copiedRows(list), QList<ClipboardRow*>{list.rows()[1]});
        clock.advance(0.4);
        QVERIFY(copiedRows(list).isEmpty());
        QVERIFY(!list.justCopied());
        QCOMPARE(clipboard.history(), before); // copying back records nothing
    }

    void theMarkSurvivesARedrawOfTheHistory()
    {
        test::VirtualScheduler clock;
        ClipboardManager clipboard;
        clipboard.setHistory(historyOf(2));
        ClipboardList list(clipboard, true, false);
        ClipboardRow* first = list.rows()[0];
        QTest::mouseClick(first, Qt::LeftButton);
        // The new entry goes on top and pushes the marked one from index 0 to 1. The clock stands
        // still throughout, so the mark cannot have run out by itself.
        ClipboardHistory grown = clipboard.history();
        grown.insert(textItem(QStringLiteral("newer")));
        clipboard.setHistory(grown);
        QCOMPARE(list.rows()[1], first); // the same row, kept, still marked
        QCOMPARE(copiedRows(list), QList<ClipboardRow*>{first});
    }

    void clearingForgetsEverythingAtOnce()
    {
        test::VirtualScheduler clock;
        ClipboardManager clipboard;
        // Built on an empty history, so the rows and the clear button that appear later come from
        // the list following the manager, not from its constructor.
        ClipboardList list(clipboard, true, true);
        QVERIFY(list.clearButton()->isHidden());
        QVERIFY(list.showsEmptyState());

        clipboard.setHistory(historyOf(2));
        QVERIFY(!list.clearButton()->isHidden());
        QVERIFY(!list.showsEmptyState());
        const int clearsBefore = platform_->pasteboard->clears;
        QTest::mouseClick(list.clearButton(), Qt::LeftButton);
        QVERIFY(clipboard.history().items.isEmpty());
        QVERIFY(list.rows().isEmpty());
        QVERIFY(list.showsEmptyState());
        QVERIFY(list.clearButton()->isHidden());
        QCOMPARE(platform_->pasteboard->clears, clearsBefore); // the clipboard itself is left alone
    }

    void clearingWhileMarkedLeavesNoMarkBehind()
    {
        test::VirtualScheduler clock;
        ClipboardManager clipboard;
        clipboard.setHistory(historyOf(1));
        ClipboardList list(clipboard, false, true);
        QTest::mouseClick(list.rows()[0], Qt::LeftButton);
        QTest::mouseClick(list.clearButton(), Qt::LeftButton);
        QVERIFY(list.rows().isEmpty());
        // Lets the mark's full time pass after its row is gone, so whatever was due at its end
        // runs without that row.
        clock.advance(ClipboardList::copiedSeconds);
        QVERIFY(!list.justCopied());
    }

    void theMarkSaysWhatWasCopied_data()
    {
        QTest::addColumn<ClipItem>("item");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("web address") << textItem("https://example.org/page") << false << "link"_sym;
        QTest::newRow("local address") << textItem("http://localhost:8080") << false << "link"_sym;
        QTest::newRow("capital scheme is text") << textItem("HTTPS://example.org") << false << "text.alignleft"_sym;
        QTest::newRow("plain text") << textItem("hello there") << false << "text.alignleft"_sym;
        QTest::newRow("one file") << filesItem(1) << false << "doc"_sym;
        QTest::newRow("two files") << filesItem(2) << false << "doc.on.doc"_sym;
        QTest::newRow("image shows its thumbnail") << imageItem() << false << QString();
        // An image is used here because it otherwise shows its thumbnail: the checkmark has to win
        // over the kind of item.
        QTest::newRow("copied") << imageItem() << true << "checkmark"_sym;
    }
    void theMarkSaysWhatWasCopied()
    {
        QFETCH(ClipItem, item);
        QFETCH(bool, copied);
        QFETCH(QString, symbol);
        QCOMPARE(ClipboardRow::markSymbol(item, copied), symbol);
    }

    void anImageRowDrawsItsOwnThumbnail()
    {
        test::VirtualScheduler clock;
        ClipboardRow row(imageItem(), true);
        row.resize(200, row.sizeHint().height());
        const QImage shot = row.grab().toImage();
        // The grabbed image is measured in device pixels but the padding is in points, so x is
        // multiplied by the ratio while the image's height is used as it is.
        const double dpr = shot.devicePixelRatio();
        // The middle of the 16-point mark, 8 points in from the padding.
        const QColor mark = shot.pixelColor(QPointF((ClipboardRow::horizontalPadding + 8) * dpr, shot.height() / 2.0).toPoint());
        // White, grey or black would have about as much green as red, so high red with low green
        // can only be the thumbnail.
        QVERIFY2(mark.red() > 200 && mark.green() < 60, qPrintable(mark.name()));
    }

    // A new copy's row fades in at the top while the rows below glide down a place; a forgotten
    // entry's row fades out where it stood and is deleted once gone.
    void rowsFadeInAndOutWhileTheOthersGlide()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        ClipboardManager clipboard;
        ClipboardHistory history = historyOf(3);
        clipboard.setHistory(history);
        ClipboardList list(clipboard, false, true);
        // Rows need a real width and a visible list before their positions and fades mean
        // anything, so this comes before the first position is read.
        list.resize(488, 146);
        list.show();
        ClipboardRow* top = list.rows()[0];
        QCOMPARE(top->pos(), list.rowPosition(0).toPoint());

        history.insert(textItem(QStringLiteral("newest")));
        clipboard.setHistory(history);
        ClipboardRow* added = list.rows()[0];
        QCOMPARE(added->item().preview(), QStringLiteral("newest"));
        // Six frames, which is partway through both the fade and the glide. The new row is already
        // in its final place and only its opacity moves, while the old top row is strictly between
        // places 0 and 1.
        test::runFrames(clock, 0.1);
        QVERIFY(added->transition().opacity() > 0.1 && added->transition().opacity() < 0.95);
        QCOMPARE(added->pos(), list.rowPosition(0).toPoint());
        QVERIFY(top->pos().y() > list.rowPosition(0).y() && top->pos().y() < list.rowPosition(1).y());
        test::runFrames(clock, 1.0);
        QCOMPARE(added->transition().opacity(), 1.0);
        QCOMPARE(top->pos(), list.rowPosition(1).toPoint());

        // A QPointer turns null when its object is deleted, so it can be tested after the row is
        // gone, where a plain pointer would dangle.
        QPointer<ClipboardRow> forgotten = list.rows()[1];
        ClipboardHistory fewer;
        // Goes from oldest to newest because insert puts each entry on top. Of the four entries,
        // indexes 3, 2 and 0 go in, which keeps the order and drops only the row being watched.
        for (qsizetype i = clipboard.history().items.size() - 1; i >= 0; --i)
            if (i != 1)
                fewer.insert(clipboard.history().items[i]);
        clipboard.setHistory(fewer);
        // The leaving row drops out of rows() at once, though it still exists as a widget and
        // fades. It must let the mouse through meanwhile, or it would take clicks meant for the
        // rows gliding under it.
        QCOMPARE(list.rows().size(), 3);
        QVERIFY(forgotten && forgotten->transition().isLeaving());
        QVERIFY(forgotten->testAttribute(Qt::WA_TransparentForMouseEvents));
        test::runFrames(clock, 0.1);
        QVERIFY(forgotten->transition().opacity() > 0.05 && forgotten->transition().opacity() < 0.95);
        test::runFrames(clock, 1.0);
        clock.runUntilIdle();
        QVERIFY(!forgotten);
        QCOMPARE(list.rows()[1]->pos(), list.rowPosition(1).toPoint());
    }

    void forgettingEverythingKeepsTheRowsUpUntilTheyHaveFaded()
    {
        test::VirtualScheduler clock;
        test::LiveAnimations live;
        ClipboardManager clipboard;
        clipboard.setHistory(historyOf(2));
        ClipboardList list(clipboard, false, true);
        list.resize(488, 146);
        list.show();
        QPointer<ClipboardRow> row = list.rows()[0];
        QTest::mouseClick(list.clearButton(), Qt::LeftButton);
        QVERIFY(list.showsEmptyState());
        QVERIFY(row && row->isVisible()); // still fading
        test::runFrames(clock, 1.0);
        clock.runUntilIdle();
        QVERIFY(!row);
        // Searches the widget tree rather than rows(), which no longer lists leaving rows, so a
        // row that faded but was never deleted would be found.
        QVERIFY(list.findChildren<ClipboardRow*>().isEmpty());
    }

    // The title is cut to its width once, not on every paint: again only when the text (the
    // "Copied" state) or the width changes.
    void theTitleIsCutAgainOnlyWhenItsTextOrWidthChanges()
    {
        test::VirtualScheduler clock;
        // The text is 216 characters long, too wide for either width used below, so the title
        // really has to be cut each time.
        ClipboardRow row(textItem(QStringLiteral("a long line of copied text ").repeated(8)), false);
        row.resize(300, row.sizeHint().height());
        // Rendering into an image paints at once and without a window, so each call is exactly one
        // paint to count.
        const auto paint = [&] {
            QImage image(row.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            row.render(&image);
        };
        paint();
        QCOMPARE(row.titleElisions(), 1);
        paint();
        // Hovering changes the row's look but neither its text nor its width, so the count must
        // stay at 1.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&row, &enter);
        paint();
        QCOMPARE(row.titleElisions(), 1);
        row.resize(200, row.height());
        paint();
        QCOMPARE(row.titleElisions(), 2);
        row.setCopied(true);
        paint();
        QCOMPARE(row.titleElisions(), 3);
        paint();
        QCOMPARE(row.titleElisions(), 3);
    }

    // The rows' backgrounds are copied from one image of their shape, laid over in each row's colour
    // (the last two colours are kept): row after row at rest, hovered and copied, the same pixels as
    // filling each row's shape, at every density and wherever the list sits within the window's pixels.
    void everyRowsBackgroundIsCopiedFromOneImageOfItsShape_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QPointF>("listAt");
        QTest::newRow("full, 1x") << 1.0 << false << QPointF(9, 4);
        // At 1.5 the point (9, 3) becomes device pixel (13.5, 4.5), so the shape's edges fall
        // between pixels. At 1x and 2x the list starts on whole pixels.
        QTest::newRow("full, 1.5x, between pixels") << 1.5 << false << QPointF(9, 3);
        QTest::newRow("full, 2x") << 2.0 << false << QPointF(9, 4);
        QTest::newRow("compact, 1.5x") << 1.5 << true << QPointF(4, 7);
        QTest::newRow("compact, 2x") << 2.0 << true << QPointF(4, 7);
    }

    void everyRowsBackgroundIsCopiedFromOneImageOfItsShape()
    {
        QFETCH(double, ratio);
        QFETCH(bool, compact);
        QFETCH(QPointF, listAt);
        const ClipboardRow sample(textItem(QStringLiteral("entry")), compact);
        const QSizeF rowSize(compact ? 160 : 488, sample.sizeHint().height());
        // The resting look stands between the other two, so eight rows run A, B, A, C twice. That
        // brings in a third colour when two are already kept, and asks again for colours used
        // earlier.
        const QList<QColor> looks{white(ClipboardRow::backgroundOpacity(false, false)),
                                  white(ClipboardRow::backgroundOpacity(false, true)),
                                  white(ClipboardRow::backgroundOpacity(false, false)),
                                  white(ClipboardRow::backgroundOpacity(true, false))};
        const int rows = 8;
        InkCache cache(4 * 1024 * 1024);
        qsizetype oneShape = 0;
        // Draws the same scene either through the cache or, given null, straight with the painter,
        // so any difference between the images comes from the cache.
        const auto draw = [&](InkCache* through) {
            QImage image(QSize(rowSize.width() + 20, rows * (rowSize.height() + ClipboardList::rowSpacing) + 20) * ratio,
                         QImage::Format_ARGB32_Premultiplied);
            // A backdrop whose colour and opacity change from pixel to pixel shows up blending
            // errors that a plain one could hide. The image format stores colours multiplied by
            // their alpha, hence qPremultiply.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qPremultiply(qRgba(x * 7 % 256, y * 5 % 256, (x ^ y) % 256, (x + 3 * y) % 256)));
            // Set before the painter opens, so that it draws in points, and after the loop above,
            // which addresses device pixels.
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            for (int i = 0; i < rows; ++i) {
                painter.save();
                painter.translate(listAt + QPointF(0, i * (rowSize.height() + ClipboardList::rowSpacing)));
                const QPainterPath shape = continuousCorners::roundedRect(QRectF(QPointF(0, 0), rowSize), ClipboardRow::cornerRadius);
                if (through)
                    through->fillPath(painter, shape, looks[i % looks.size()]);
                else
                    painter.fillPath(shape, looks[i % looks.size()]);
                painter.restore();
                // Read after the first row alone, when the cache holds the shape's coverage and
                // one colour.
                if (i == 0 && through)
                    oneShape = through->heldBytes();
            }
            return image;
        };
        QCOMPARE(draw(&cache), draw(nullptr));
        QVERIFY(oneShape > 0); // the shape's coverage and its first colour
        // Coverage and each coloured copy take the same space, so one shape with one colour is two
        // parts and a second colour makes three: 200 bytes would become 300. Eight rows must not
        // add more than that.
        QCOMPARE(cache.heldBytes(), oneShape / 2 * 3);
    }
};

// The class uses Q_OBJECT inside a source file, so its generated code is included below, once the
// class is complete.
QUORVEL_TEST(ClipboardListTest)
#include "tst_ClipboardList.moc"
