/*
 * Checks clipboard entries from the row they show to their place in the history: previews and
 * details for text, files and images, thumbnail sizes, and when two entries count as equal.
 * Helpers draw real PNG data and wrap it or a text in an entry; no test here starts a clipboard
 * manager. The history tests build on the same equality, since inserting content that is already
 * there drops the older entry, puts the new one first and then applies separate limits to entries
 * and images.
 */
#include "services/ClipItem.h"
#include "services/ClipboardHistory.h"
#include "services/ClipboardManager.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QTest>

using namespace quorvel;

namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ClipItem textItem(const QString& text)
{
    return ClipItem(ClipItem::Kind::text(text), QDateTime());
}

// The thumbnail is dereferenced without a check, so neither side may exceed
// ClipboardManager::maximumImageSide.
ClipItem imageItem(int width, int height)
{
    const QByteArray data = png(width, height);
    return ClipItem(ClipItem::Kind::image(*ClipboardManager::thumbnail(data), data), QDateTime());
}

// Text entries give their full text, not their preview, since "two" and "two\n" would look the
// same as previews. Files and images give the preview.
QStringList previews(const ClipboardHistory& history)
{
    QStringList texts;
    for (const ClipItem& item : history.items)
        texts.append(item.kind().textValue() ? *item.kind().textValue() : item.preview());
    return texts;
}

} // namespace

class ClipItemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void webAddressesAreRecognised_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("looksLikeURL");
        QTest::newRow("https with a dotted host") << "https://example.org/a?b=c" << true;
        QTest::newRow("http to localhost with a port") << "http://localhost:8080" << true;
        QTest::newRow("surrounding white space is ignored") << "  https://example.org\n" << true;
        QTest::newRow("a space inside") << "https://example.org/a b" << false;
        QTest::newRow("no scheme") << "example.org" << false;
        // The scheme is matched in lower case only.
        QTest::newRow("scheme in capitals") << "HTTPS://example.org" << false;
        QTest::newRow("another scheme") << "ftp://example.org" << false;
        // The host needs a dot; localhost, two cases up, is the exception.
        QTest::newRow("a host without a dot") << "https://intranet" << false;
        QTest::newRow("the scheme alone") << "https://" << false;
    }

    void webAddressesAreRecognised()
    {
        QFETCH(QString, text);
        QFETCH(bool, looksLikeURL);
        QCOMPARE(quorvel::looksLikeURL(text), looksLikeURL);
    }

    void textRowsShowOneLineAndCountVisibleCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("detail");
        // The detail counts the text as copied, not the shortened preview. This one has 26 UTF-16
        // units, but the closing CRLF counts as one character, which makes 25.
        QTest::newRow("white space collapses") << "  first \n\n\tsecond  line \r\n" << "first second line" << "25 chars";
        QTest::newRow("one accented letter") << QString::fromUtf8("é") << QString::fromUtf8("é") << "1 char";
        QTest::newRow("a letter with a combining accent") << QString::fromUtf8("e\u0301") << QString::fromUtf8("e\u0301") << "1 char";
        // The flag takes four UTF-16 units, so neither the string's size nor its number of code
        // points would give 1.
        QTest::newRow("a flag made of two code points") << QString::fromUtf8("🇫🇷") << QString::fromUtf8("🇫🇷") << "1 char";
        QTest::newRow("three letters") << "abc" << "abc" << "3 chars";
    }

    void textRowsShowOneLineAndCountVisibleCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, preview);
        QFETCH(QString, detail);
        const ClipItem item = textItem(text);
        QCOMPARE(item.preview(), preview);
        QCOMPARE(item.detail(), detail);
        QCOMPARE(*item.kind().textValue(), text); // kept as copied, untrimmed
    }

    void aLongTextIsKeptWholeButItsPreviewIsCut()
    {
        // Each round adds an emoji, a space and a line end: four UTF-16 units but three visible
        // characters, so 20,000 rounds give 60,000. In the preview the space and line end collapse
        // into one space.
        QString text;
        for (int i = 0; i < 20'000; ++i)
            text += QString::fromUtf8("😀 \n");
        const ClipItem item = textItem(text);
        QCOMPARE(*item.kind().textValue(), text);
        QVERIFY(item.preview().size() <= ClipItem::previewLength);
        // The lower bound leaves room for a cut that steps back so as not to split an emoji's
        // surrogate pair.
        QVERIFY(item.preview().size() >= ClipItem::previewLength - 3);
        QVERIFY(!item.preview().back().isHighSurrogate());
        QVERIFY(item.preview().startsWith(QString::fromUtf8("😀 😀 ")));
        QCOMPARE(item.detail(), QStringLiteral("60000 chars"));
    }

    void fileAndImageRows_data()
    {
        QTest::addColumn<QList<QUrl>>("files");
        QTest::addColumn<QString>("preview");
        QTest::newRow("one file shows its name") << QList<QUrl>{QUrl::fromLocalFile("/home/ada/Report 2.pdf")} << "Report 2.pdf";
        // QUrl::fileName() is empty for a path that ends in a slash, so the name has to be found
        // without the slash.
        QTest::newRow("a folder shows its name") << QList<QUrl>{QUrl("file:///home/ada/Photos/")} << "Photos";
        QTest::newRow("several files are counted")
            << QList<QUrl>{QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b"), QUrl::fromLocalFile("/c")} << "3 files";
    }

    void fileAndImageRows()
    {
        QFETCH(QList<QUrl>, files);
        QFETCH(QString, preview);
        const ClipItem item(ClipItem::Kind::files(files), QDateTime());
        QCOMPARE(item.preview(), preview);
        QCOMPARE(item.detail(), QStringLiteral("Files"));
    }

    void imagesAreShownAtTheirThumbnailSize_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("wide, scaled to 160") << QSize(200, 100) << QSize(160, 80);
        // The longer side becomes 160 and the other follows: 100 × 160 / 300 is 53.3, which gives
        // 53.
        QTest::newRow("tall, scaled to 160") << QSize(100, 300) << QSize(53, 160);
        QTest::newRow("small enough already") << QSize(120, 80) << QSize(120, 80);
        QTest::newRow("exactly 160") << QSize(160, 40) << QSize(160, 40);
        // Scaling by a tenth would leave a height of 0.1, so it is held at one pixel.
        QTest::newRow("a thin line keeps a pixel") << QSize(1600, 1) << QSize(160, 1);
    }

    void imagesAreShownAtTheirThumbnailSize()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, thumbnail);
        const ClipItem item = imageItem(image.width(), image.height());
        QCOMPARE(item.kind().thumbnail()->size(), thumbnail);
        // The preview gives the thumbnail's size, not that of the copied image: 200×100 reads as
        // Image 160×80.
        QCOMPARE(item.preview(), QStringLiteral("Image %1×%2").arg(thumbnail.width()).arg(thumbnail.height()));
        QCOMPARE(item.detail(), QStringLiteral("Image"));
    }

    void imagesTooLargeOrBrokenGiveNoThumbnail()
    {
        // The limit itself is still accepted; one pixel more on a single side is refused.
        QVERIFY(!ClipboardManager::thumbnail(png(ClipboardManager::maximumImageSide + 1, 2)));
        QVERIFY(ClipboardManager::thumbnail(png(ClipboardManager::maximumImageSide, 2)));
        // A correct PNG signature with nothing decodable behind it.
        QVERIFY(!ClipboardManager::thumbnail(QByteArray("\x89PNG\r\n\x1a\n not really", 20)));
        QVERIFY(!ClipboardManager::thumbnail(QByteArray()));
    }

    void kindsCompareByContentAndItemsById()
    {
        const QByteArray data = png(20, 10);
        // Images are compared by their encoded data alone, so an empty and a 5×5 thumbnail make no
        // difference.
        QVERIFY(ClipItem::Kind::image(QImage(), data) == ClipItem::Kind::image(QImage(5, 5, QImage::Format_RGB32), data));
        QVERIFY(!(ClipItem::Kind::image(QImage(), data) == ClipItem::Kind::image(QImage(), png(20, 11))));
        QVERIFY(!(ClipItem::Kind::text("a") == ClipItem::Kind::text("a\n")));
        QVERIFY(!(ClipItem::Kind::text("/a") == ClipItem::Kind::files({QUrl::fromLocalFile("/a")})));
        const QList<QUrl> two{QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b")};
        // The order of the files is part of the content.
        QVERIFY(!(ClipItem::Kind::files(two) == ClipItem::Kind::files({two.at(1), two.at(0)})));
        const ClipItem item = textItem("same");
        // Every new item has an id of its own, even for the same text, while a copy keeps the id.
        QVERIFY(!(item == textItem("same")));
        QVERIFY(item == ClipItem(item));
    }

    void insertingMovesARepeatToTheTopAsANewEntry()
    {
        ClipboardHistory history;
        history.insert(textItem("one"));
        const ClipItem first = textItem("two");
        history.insert(first);
        history.insert(textItem("two\n")); // differs by its line end: a separate entry
        history.insert(textItem("two"));
        QCOMPARE(previews(history), (QStringList{"two", "two\n", "one"}));
        // The entry on top is the newly inserted one with its own id, not the old one moved up.
        QVERIFY(!(history.items.first() == first));
    }

    void insertingKeepsTheNewestEntriesAndTheNewestFourImages()
    {
        ClipboardHistory history;
        for (int i = 1; i <= 5; ++i) {
            history.insert(imageItem(10 + i, 10));
            history.insert(textItem(QStringLiteral("text %1").arg(i)));
        }
        // Ten entries go in. The fifth image pushes out the oldest, 11×10, while the text copied
        // after it stays, so nine remain.
        QCOMPARE(previews(history), (QStringList{"text 5", "Image 15×10", "text 4", "Image 14×10", "text 3", "Image 13×10",
                                                 "text 2", "Image 12×10", "text 1"}));

        history = {};
        for (int i = 1; i <= 25; ++i)
            history.insert(textItem(QString::number(i)));
        QCOMPARE(history.items.size(), ClipboardHistory::maximumItems);
        QCOMPARE(*history.items.first().kind().textValue(), QStringLiteral("25"));
        // With 25 texts inserted, ending at "2" means that just the oldest was dropped and 24 are
        // kept.
        QCOMPARE(*history.items.last().kind().textValue(), QStringLiteral("2"));
    }
};

QUORVEL_TEST(ClipItemTest)
#include "tst_ClipItem.moc"
