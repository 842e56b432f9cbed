/*
 * Drives a NowPlayingManager with JSON states, either handed straight to apply() or written by a
 * simulated adapter process, and checks the resulting state, signals, lookups and launched
 * commands. Simulated log, workspace and launcher stand behind the platform layer, and init()
 * resets them so that no recorded call leaks into the next test. Each test that needs a manager
 * creates its own VirtualScheduler first. Background work such as the probe and picture decoding
 * then waits until the test drains it, which lets a test look at the state before and after a
 * decode finishes. Tests with a data function run once for each row of their table.
 */
#include "AdapterFixture.h"

#include "platform/Platform.h"
#include "services/NowPlayingManager.h"
#include "support/CapturingLog.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace quorvel;

namespace {

// The JSON literals below spell this identifier out, and init() registers it as the only installed
// application, so a change here has to be made in those literals too.
const QString playerId = QStringLiteral("org.example.Player");

// Text that fails to parse gives an empty object without any error, so a typo in a literal shows
// up as a state with no fields.
QJsonObject payload(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// A single colour makes any sampled pixel stand for the whole picture and makes the average colour
// known beforehand.
QImage solidImage(const QColor& colour, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// PNG is lossless, so tests may compare decoded pixels with the source colour exactly.
QString pngBase64(const QImage& image)
{
    // The buffer writes into this array through a pointer, so the array is declared first and
    // outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// The title is the same each time, so states built here differ only in their picture.
QJsonObject withArtwork(const QString& base64)
{
    return QJsonObject{{"title", "Song"}, {"artworkData", base64}};
}

// QPixmap needs a running GUI application. Calling this from init() meets that; a namespace
// constant would be built too early.
QIcon playerIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::green);
    return QIcon(pixmap);
}

} // namespace

// Qt Test runs the private slots as tests, except for initTestCase(), init() and the _data
// functions, which it calls around them.
class NowPlayingManagerTest : public QObject {
    Q_OBJECT

    test::CapturingLog* log_ = nullptr;
    // Ownership goes to the platform layer at installation; these raw pointers are kept to prepare
    // the simulations and to read what they recorded.
    test::SimulatedWorkspace* workspace_ = nullptr;
    // Replaced before every test, so it has to be read through this member and not through a copy
    // kept from an earlier test.
    test::SimulatedProcessLauncher* launcher_ = nullptr;

    // Without an argument the locations are empty, which gives a manager with no adapter: states
    // can still be applied, but commands launch nothing.
    std::unique_ptr<NowPlayingManager> makeManager(const MediaAdapterEngine::Locations& locations = {})
    {
        return std::make_unique<NowPlayingManager>(locations, *workspace_);
    }

    // A manager whose probe succeeded against stand-in resources (the simulated launcher passes the
    // self-test), streaming from a simulated child.
    std::unique_ptr<NowPlayingManager> startedManager(test::VirtualScheduler& clock, const test::AdapterFixture& fixture)
    {
        // The adapter has to be in place before start(), or the probe fails as in
        // failedProbeLeavesTheManagerUnavailable().
        fixture.writeQuietAdapter();
        auto manager = makeManager(fixture.locations());
        // Only queues the probe. The sweep is queued once the probe has succeeded, so a single
        // drain would return a manager that has no stream yet.
        manager->start();
        clock.drainBackground(); // the probe
        clock.drainBackground(); // the orphan sweep before the stream
        return manager;
    }

private Q_SLOTS:
    // Runs once, before the first init(), which already uses both pointers.
    void initTestCase()
    {
        log_ = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        workspace_ = platform::install<platform::Workspace>(std::make_unique<test::SimulatedWorkspace>());
    }
    // Runs before every test and before every row of a data-driven one, so rows can't influence
    // each other either.
    void init()
    {
        log_->lines.clear();
        workspace_->applications.clear();
        // One known player with a name and an icon; any other identifier, such as
        // org.example.Gone, is treated as not installed.
        workspace_->applications.insert(playerId, {QStringLiteral("Example Player"), playerIcon()});
        workspace_->nameLookups.clear();
        workspace_->iconLookups.clear();
        // A new launcher starts with empty lists, so tests can compare the number of launched
        // processes with exact values.
        launcher_ = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
    }

    // Columns are matched by name and type with the QFETCH lines of the test, so both places
    // change together. A value of the wrong type counts as absent and doesn't reject the rest of
    // the state.
    void payloadFieldsAreReadByType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("icon");
        QTest::newRow("everything")
            << QByteArray(R"({"title":"T","artist":"A","album":"L","duration":215.5,"playing":true,"bundleIdentifier":"org.example.Player"})")
            << "T" << "A" << "L" << 215.5 << true << true;
        QTest::newRow("empty payload") << QByteArray("{}") << "" << "" << "" << 0.0 << false << false;
        // Every field has a wrong type here, and the string "yes" does not count as playing,
        // although the number 1 in the next row does.
        QTest::newRow("values of other types")
            << QByteArray(R"({"title":7,"artist":["A"],"album":null,"duration":"200","playing":"yes","bundleIdentifier":3})")
            << "" << "" << "" << 0.0 << false << false;
        // The title is set but no player is named, so there is nothing to stand in for the artist
        // and it stays empty.
        QTest::newRow("playing as a number") << QByteArray(R"({"title":"T","playing":1})") << "T" << "" << "" << 0.0 << true << false;
        QTest::newRow("playing as zero") << QByteArray(R"({"title":"T","playing":0})") << "T" << "" << "" << 0.0 << false << false;
        QTest::newRow("title only: the player's name stands in for the artist")
            << QByteArray(R"({"title":"T","artist":"","bundleIdentifier":"org.example.Player"})")
            << "T" << "Example Player" << "" << 0.0 << false << true;
        QTest::newRow("artist given: it stays")
            << QByteArray(R"({"title":"T","artist":"A","bundleIdentifier":"org.example.Player"})")
            << "T" << "A" << "" << 0.0 << false << true;
        QTest::newRow("no title: the artist stays empty")
            << QByteArray(R"({"title":"","artist":"","bundleIdentifier":"org.example.Player"})")
            << "" << "" << "" << 0.0 << false << true;
        QTest::newRow("player not installed: its identifier, no icon")
            << QByteArray(R"({"title":"T","bundleIdentifier":"org.example.Gone"})")
            << "T" << "org.example.Gone" << "" << 0.0 << false << false;
    }
    void payloadFieldsAreReadByType()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(double, duration);
        QFETCH(bool, playing);
        QFETCH(bool, icon);
        test::VirtualScheduler clock;
        auto manager = makeManager();
        // Attached before apply(), which publishes during the call and not later from the event
        // loop.
        QSignalSpy currentSpy(manager.get(), &NowPlayingManager::currentChanged);

        manager->apply(QJsonDocument::fromJson(json).object());

        const NowPlaying current = manager->current();
        QCOMPARE(current.title, title);
        QCOMPARE(current.artist, artist);
        QCOMPARE(current.album, album);
        QCOMPARE(current.duration, duration);
        QCOMPARE(manager->isPlaying(), playing);
        QCOMPARE(current.sourceIcon.has_value(), icon);
        // One signal for one state, even for the empty payload, and it carries the same value that
        // current() returns.
        QCOMPARE(currentSpy.size(), 1);
        QCOMPARE(currentSpy.first().first().value<NowPlaying>(), current);
    }

    // Three of the four states name the player, but only two look it up: the repeat reuses the
    // icon, while the state without a player drops it, so the player's return counts as a change.
    void playerIsLookedUpOnlyWhenItChanges()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        const QJsonObject fromPlayer{{"title", "T"}, {"bundleIdentifier", playerId}};

        manager->apply(fromPlayer);
        manager->apply(fromPlayer);
        // Copied now because the next state removes the icon from the manager.
        const QImage icon = *manager->current().sourceIcon;
        manager->apply(payload(R"({"title":"T"})"));
        QVERIFY(!manager->current().sourceIcon);
        manager->apply(fromPlayer);

        QCOMPARE(workspace_->iconLookups, (QStringList{playerId, playerId}));
        QCOMPARE(manager->current().artist, QStringLiteral("Example Player"));
        QCOMPARE(icon.pixelColor(icon.rect().center()), QColor(Qt::green));
    }

    // Listeners get both signals for each applied state, so a signal alone doesn't prove that a
    // value differs.
    void everyStatePublishesEvenWhenUnchanged()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        QSignalSpy currentSpy(manager.get(), &NowPlayingManager::currentChanged);
        QSignalSpy playingSpy(manager.get(), &NowPlayingManager::isPlayingChanged);
        const QJsonObject state = payload(R"({"title":"T","playing":true})");

        manager->apply(state);
        manager->apply(state);

        QCOMPARE(currentSpy.size(), 2);
        QCOMPARE(playingSpy.size(), 2);
    }

    // The position is the reported one plus rate times the seconds passed, kept between 0 and the
    // duration. Row one gives 50 + 2 * 5 = 60; near the end, 195 + 10 = 205 is cut to 200. A
    // missing or zero rate counts as 1 while playing, and a zero duration leaves only position 0.
    void liveElapsedExtrapolatesWithinTheTrack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("later");
        QTest::addColumn<double>("expected");
        QTest::newRow("playing at its rate") << QByteArray(R"({"duration":200,"elapsedTime":50,"playing":true,"playbackRate":2})") << 5.0 << 60.0;
        QTest::newRow("playing without a rate runs at 1")
            << QByteArray(R"({"duration":200,"elapsedTime":50,"playing":true})") << 10.0 << 60.0;
        QTest::newRow("playing with rate 0 runs at 1")
            << QByteArray(R"({"duration":200,"elapsedTime":50,"playing":true,"playbackRate":0})") << 10.0 << 60.0;
        QTest::newRow("paused stays put") << QByteArray(R"({"duration":200,"elapsedTime":50,"playing":false,"playbackRate":1})") << 10.0 << 50.0;
        QTest::newRow("stops at the end") << QByteArray(R"({"duration":200,"elapsedTime":195,"playing":true,"playbackRate":1})") << 10.0 << 200.0;
        QTest::newRow("no duration") << QByteArray(R"({"duration":0,"elapsedTime":50,"playing":true})") << 10.0 << 0.0;
        QTest::newRow("negative position") << QByteArray(R"({"duration":200,"elapsedTime":-5,"playing":false})") << 0.0 << 0.0;
    }
    void liveElapsedExtrapolatesWithinTheTrack()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, later);
        QFETCH(double, expected);
        test::VirtualScheduler clock;
        auto manager = makeManager();

        manager->apply(QJsonDocument::fromJson(json).object());
        // Virtual time moves only here, so the time the test itself takes to run can't shift the
        // expected position.
        clock.advance(later);

        QCOMPARE(manager->liveElapsed(), expected);
    }

    // The track plays at rate 1, so two seconds after a seek to 42.5 the position is 44.5, and the
    // adapter is given 42.5 * 1000000 as whole microseconds. Targets below zero become 0.
    void seekRebasesThePositionAndAsksTheAdapter_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("positionTwoSecondsLater");
        QTest::addColumn<QString>("microseconds");
        QTest::newRow("into the track") << 42.5 << 44.5 << "42500000";
        QTest::newRow("before the start") << -3.0 << 2.0 << "0";
        // NaN fails every ordering comparison, so a plain clamp would pass it through; it has to
        // end up as 0 both locally and in the command.
        QTest::newRow("not a number") << std::nan("") << 2.0 << "0";
    }
    void seekRebasesThePositionAndAsksTheAdapter()
    {
        QFETCH(double, seconds);
        QFETCH(double, positionTwoSecondsLater);
        QFETCH(QString, microseconds);
        test::VirtualScheduler clock;
        test::AdapterFixture fixture;
        auto manager = startedManager(clock, fixture);
        manager->apply(payload(R"({"title":"T","duration":300,"elapsedTime":100,"playing":true})"));
        // Only what seek() launches may count in the checks below.
        launcher_->detached.clear();

        manager->seek(seconds);
        clock.advance(2);

        QCOMPARE(manager->liveElapsed(), positionTwoSecondsLater);
        QCOMPARE(launcher_->detached.size(), 1);
        // The first two arguments come before the command word and are skipped; the command and
        // its value have to follow in this order.
        QCOMPARE(launcher_->detached.first().arguments.mid(2), (QStringList{"seek", microseconds}));
        manager->stop();
    }

    // A seek still moves the local position when no adapter can be asked. The state is paused, so
    // the position stays exactly where the seek put it.
    void withoutAnAdapterCommandsAndSeeksStayLocal()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        manager->apply(payload(R"({"title":"T","duration":300,"elapsedTime":100,"playing":false})"));

        manager->send(MediaAdapterEngine::Command::nextTrack);
        manager->seek(30);

        QVERIFY(launcher_->detached.isEmpty());
        QCOMPARE(manager->liveElapsed(), 30.0);
    }

    // Walks through the whole life of a stream: probe, availability, child process, a state read
    // from its output, a command, and the stop.
    void startStreamsFromTheAdapterUntilStopped()
    {
        test::VirtualScheduler clock;
        test::AdapterFixture fixture;
        fixture.writeQuietAdapter();
        auto manager = makeManager(fixture.locations());
        QSignalSpy availableSpy(manager.get(), &NowPlayingManager::isAvailableChanged);

        manager->start();
        // The finished probe alone makes the manager available; the child process appears only
        // after the next drain.
        clock.drainBackground();
        QVERIFY(manager->isAvailable());
        QCOMPARE(availableSpy.size(), 1);
        clock.drainBackground();
        test::SimulatedChildProcess* stream = launcher_->lastStarted();
        QVERIFY(stream);
        // The line break is a separate literal because a raw string would keep the backslash and
        // the n as two characters.
        stream->write(R"({"type":"data","payload":{"title":"Live","playing":true}})" "\n");
        // Output written by the child reaches apply() only when the scheduler runs.
        clock.runUntilIdle();
        QCOMPARE(manager->current().title, QStringLiteral("Live"));
        QVERIFY(manager->isPlaying());

        manager->send(MediaAdapterEngine::Command::togglePlayPause);
        QCOMPARE(launcher_->detached.last().arguments.mid(2), (QStringList{"send", "2"}));

        manager->stop();
        QVERIFY(!launcher_->lastStarted()); // the stream process was ended and released
        // Stopping ends the stream but keeps availability and the last state, so the title and the
        // playing flag remain readable.
        QVERIFY(manager->isAvailable());
        QCOMPARE(manager->current().title, QStringLiteral("Live"));
        QVERIFY(manager->isPlaying());
        manager->send(MediaAdapterEngine::Command::nextTrack);
        // The single entry is the earlier togglePlayPause; a command sent after stop() launches
        // nothing.
        QCOMPARE(launcher_->detached.size(), 1);
    }

    // Availability starts as false and stays so, which is why no signal is expected. The failure
    // is reported in exactly one log line.
    void failedProbeLeavesTheManagerUnavailable()
    {
        test::VirtualScheduler clock;
        test::AdapterFixture fixture; // resources folder without the adapter
        auto manager = makeManager(fixture.locations());
        QSignalSpy availableSpy(manager.get(), &NowPlayingManager::isAvailableChanged);

        manager->start();
        clock.drainBackground();

        QVERIFY(!manager->isAvailable());
        QVERIFY(availableSpy.isEmpty());
        // The whole list is compared, so an additional line or a changed wording fails the test as
        // well.
        QCOMPARE(log_->lines, QStringList{"Quorvel: Now Playing unavailable — adapter setup failed: bundled resource "
                                          "'mediaremote-adapter.pl' is missing from Resources"});
        QVERIFY(launcher_->started.isEmpty());
    }

    // stop() comes before the probe has run. Two drains follow, as many as a normal start needs to
    // reach its stream, so a stream that was wrongly started would show up.
    void stopWhileProbingStartsNoStream()
    {
        test::VirtualScheduler clock;
        test::AdapterFixture fixture;
        fixture.writeQuietAdapter();
        auto manager = makeManager(fixture.locations());

        manager->start();
        manager->stop();
        clock.drainBackground();
        clock.drainBackground();

        QVERIFY(launcher_->started.isEmpty());
        QVERIFY(!manager->isAvailable());
    }

    // However many pictures arrive before the first decode ends, only the last one may be shown,
    // and no published state may carry an earlier one.
    void newerArtworkVoidsAnOlderOneStillDecoding()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        const QString red = pngBase64(solidImage(Qt::red));
        const QString blue = pngBase64(solidImage(Qt::blue));
        QSignalSpy currentSpy(manager.get(), &NowPlayingManager::currentChanged);

        manager->apply(withArtwork(red));
        // A player changing its picture faster than it decodes: only the newest waits.
        for (int i = 0; i < 200; ++i)
            manager->apply(withArtwork(pngBase64(solidImage(QColor(i, 0, 0)))));
        manager->apply(withArtwork(blue));
        QVERIFY(!manager->current().artwork); // nothing decoded yet
        // 202 states with different pictures have been applied by now, yet just one background
        // task is queued, so fast changes can't pile up work.
        QCOMPARE(clock.backgroundCount(), 1);
        clock.drainBackground();

        const NowPlaying current = manager->current();
        QVERIFY(current.artwork);
        QCOMPARE(current.artwork->pixelColor(0, 0), QColor(Qt::blue));
        // The token is the hash of the base64 text and not of the decoded pixels.
        QCOMPARE(current.artworkToken, std::optional<qint64>(static_cast<qint64>(qHash(blue))));
        QVERIFY(current.accent);
        // Looks at the states in between too: each has either no picture or the blue one. Checking
        // only the final state would miss a red picture that was shown briefly.
        for (const QList<QVariant>& emitted : currentSpy) {
            const NowPlaying published = emitted.first().value<NowPlaying>();
            QVERIFY(!published.artwork || published.artwork->pixelColor(0, 0) == QColor(Qt::blue));
        }
    }

    void artworkDecodedAfterItsStateClearedIsNeverPublished()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        QSignalSpy currentSpy(manager.get(), &NowPlayingManager::currentChanged);
        manager->apply(withArtwork(pngBase64(solidImage(Qt::red))));
        manager->apply(payload(R"({"title":"Song"})"));
        // Both applied states have published by now; after this, only the late decode could add a
        // signal.
        currentSpy.clear();
        clock.drainBackground();
        QCOMPARE(currentSpy.count(), 0);
        QVERIFY(!manager->current().artwork);
    }

    // The text of the picture decides whether to decode. Repeating red queues nothing and leaves
    // the state equal, while green queues a decode and replaces the red picture only when that is
    // done.
    void sameArtworkIsDecodedOnceAndKeptMeanwhile()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        const QString red = pngBase64(solidImage(Qt::red));
        const QString green = pngBase64(solidImage(Qt::green));
        manager->apply(withArtwork(red));
        clock.drainBackground();
        const NowPlaying decoded = manager->current();

        manager->apply(withArtwork(red));
        QCOMPARE(clock.backgroundCount(), 0);
        QCOMPARE(manager->current(), decoded);

        manager->apply(withArtwork(green));
        // Until the new picture is decoded the old one, its accent and its token stay.
        QCOMPARE(manager->current().artworkToken, decoded.artworkToken);
        QCOMPARE(manager->current().accent, decoded.accent);
        clock.drainBackground();
        QCOMPARE(manager->current().artwork->pixelColor(0, 0), QColor(Qt::green));
        QVERIFY(manager->current().artworkToken != decoded.artworkToken);
    }

    // Picture, accent and token go together, as soon as a state arrives without artwork and
    // without waiting for the background.
    void stateWithoutArtworkDropsItAtOnceAndVoidsDecoding()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();
        const QString red = pngBase64(solidImage(Qt::red));
        manager->apply(withArtwork(red));
        clock.drainBackground();
        QVERIFY(manager->current().artwork);

        manager->apply(payload(R"({"title":"Song"})"));
        QVERIFY(!manager->current().artwork);
        QVERIFY(!manager->current().accent);
        QVERIFY(!manager->current().artworkToken);

        manager->apply(withArtwork(pngBase64(solidImage(Qt::blue))));
        manager->apply(payload(R"({"title":"Song"})"));
        clock.drainBackground();
        QVERIFY(!manager->current().artwork);

        // Dropping the picture must also forget its text; otherwise red would pass for already
        // decoded and the picture would stay missing.
        manager->apply(withArtwork(red)); // the same text again after a gap is decoded anew
        clock.drainBackground();
        QCOMPARE(manager->current().artwork->pixelColor(0, 0), QColor(Qt::red));
    }

    void unusableArtworkGivesNoPicture_data()
    {
        QTest::addColumn<QString>("artworkData");
        QTest::newRow("not base64") << "@@not base64@@";
        // The break falls after two complete groups of four characters. By default
        // QByteArray::fromBase64 skips such characters and would yield a valid picture, so this
        // row requires strict decoding.
        QTest::newRow("base64 with white space") << pngBase64(solidImage(Qt::red)).insert(8, QStringLiteral("\n "));
        QTest::newRow("base64 of no image") << QString::fromLatin1(QByteArray("just some bytes").toBase64());
        QTest::newRow("empty text") << "";
    }
    void unusableArtworkGivesNoPicture()
    {
        QFETCH(QString, artworkData);
        test::VirtualScheduler clock;
        auto manager = makeManager();
        // A good picture is shown first, so the test also proves that unusable data removes the
        // old picture instead of leaving it in place.
        manager->apply(withArtwork(pngBase64(solidImage(Qt::red))));
        clock.drainBackground();

        manager->apply(withArtwork(artworkData));
        clock.drainBackground();

        const NowPlaying current = manager->current();
        QVERIFY(!current.artwork);
        QVERIFY(!current.accent);
        QVERIFY(!current.artworkToken);
        // Only the picture is lost; the rest of the state is still applied.
        QCOMPARE(current.title, QStringLiteral("Song"));
    }

    // The limit is inclusive and counts the decoded bytes, not the base64 text, which is about a
    // third longer.
    void artworkIsDecodedUpToItsSizeLimit_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("at the limit") << NowPlayingManager::maxArtworkBytes << true;
        QTest::newRow("one byte over") << NowPlayingManager::maxArtworkBytes + 1 << false;
    }
    void artworkIsDecodedUpToItsSizeLimit()
    {
        QFETCH(qsizetype, bytes);
        QFETCH(bool, decoded);
        test::VirtualScheduler clock;
        auto manager = makeManager();
        // A picture padded after its end, which image readers ignore, to exactly `bytes` bytes.
        QByteArray png = QByteArray::fromBase64(pngBase64(solidImage(Qt::red)).toLatin1());
        png.append(QByteArray(bytes - png.size(), '\0'));

        manager->apply(withArtwork(QString::fromLatin1(png.toBase64())));
        clock.drainBackground();

        QCOMPARE(manager->current().artwork.has_value(), decoded);
    }

    // The longer side is reduced to the limit and the other follows in proportion: 3000 x 1500
    // keeps its 2:1 shape.
    void largeArtworkIsScaledDown()
    {
        test::VirtualScheduler clock;
        auto manager = makeManager();

        manager->apply(withArtwork(pngBase64(solidImage(Qt::red, QSize(3000, 1500)))));
        clock.drainBackground();

        QCOMPARE(manager->current().artwork->size(), QSize(NowPlayingManager::maxArtworkSide, NowPlayingManager::maxArtworkSide / 2));
    }

    // A two-colour picture, red left and blue right, stored with a colour table as `format`.
    void paletteArtworkKeepsItsColoursWhenScaled_data()
    {
        // The format travels as a plain int and is cast back in the test.
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("left");
        QTest::addColumn<QSize>("decodedSize");
        QTest::newRow("1-bit") << int(QImage::Format_Mono) << QSize(64, 64) << QColor(200, 20, 20) << QSize(64, 64);
        QTest::newRow("1-bit, beyond the side limit")
            << int(QImage::Format_Mono) << QSize(3000, 1500) << QColor(200, 20, 20) << QSize(1024, 512);
        // Alpha 0 in the colour table has to survive both the decoding and the later scaling.
        QTest::newRow("1-bit with a transparent colour")
            << int(QImage::Format_Mono) << QSize(64, 64) << QColor(0, 0, 0, 0) << QSize(64, 64);
        QTest::newRow("8-bit") << int(QImage::Format_Indexed8) << QSize(64, 64) << QColor(200, 20, 20) << QSize(64, 64);
    }
    void paletteArtworkKeepsItsColoursWhenScaled()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        QFETCH(QColor, left);
        QFETCH(QSize, decodedSize);
        const QColor right(20, 20, 200);
        QImage source(size, static_cast<QImage::Format>(format));
        // Pixels of these formats hold indexes into this table, 0 for left and 1 for right, so it
        // has to exist before they are set.
        source.setColorTable({left.rgba(), right.rgba()});
        // Fills with index 0, the left colour; the loop then sets index 1 from the middle column
        // onwards.
        source.fill(0);
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                source.setPixel(x, y, 1);
        test::VirtualScheduler clock;
        auto manager = makeManager();

        manager->apply(withArtwork(pngBase64(source)));
        clock.drainBackground();

        QVERIFY(manager->current().artwork);
        const QImage artwork = *manager->current().artwork;
        QCOMPARE(artwork.size(), decodedSize);
        // Scaled as the collapsed strip's thumbnail is.
        const QImage thumbnail = artwork.scaled(15, 15, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Smooth scaling mixes neighbouring pixels and rounds, so each channel may be off by up to
        // 2.
        const auto near = [](QColor seen, QColor wanted) {
            return std::abs(seen.red() - wanted.red()) <= 2 && std::abs(seen.green() - wanted.green()) <= 2
                && std::abs(seen.blue() - wanted.blue()) <= 2 && std::abs(seen.alpha() - wanted.alpha()) <= 2;
        };
        // The samples lie well away from the colour border. A 64 x 64 picture becomes 15 x 15 and
        // is read at x = 1 and 13; one of 1024 x 512 becomes 30 x 15 and is read at x = 1 and 28.
        // Row 7 is the middle row.
        const QColor seenLeft = thumbnail.pixelColor(1, 7);
        const QColor seenRight = thumbnail.pixelColor(thumbnail.width() - 2, 7);
        // For a fully transparent colour only the alpha is compared, since its red, green and blue
        // are not visible.
        QVERIFY2(left.alpha() == 0 ? seenLeft.alpha() == 0 : near(seenLeft, left), qPrintable(seenLeft.name(QColor::HexArgb)));
        QVERIFY2(near(seenRight, right), qPrintable(seenRight.name(QColor::HexArgb)));
    }

    // Brightness is raised to at least 0.7, and a dull saturation of 0.3 to 0.55, but a saturation
    // as low as 0.1 is left alone so that greys don't turn into a colour. A hue of -1 means no
    // hue, as QColor reports it for grey.
    void accentLiftsDullColours_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");
        QTest::addColumn<double>("brightness");
        QTest::newRow("mid grey stays grey, brightened") << solidImage(QColor(128, 128, 128)) << -1.0 << 0.0 << 0.7;
        QTest::newRow("nearly grey keeps its low saturation")
            << solidImage(QColor::fromHsvF(0.6f, 0.1f, 0.9f)) << 0.6 << 0.1 << 0.9;
        QTest::newRow("dull red is lifted") << solidImage(QColor::fromHsvF(0.0f, 0.3f, 0.4f)) << 0.0 << 0.55 << 0.7;
        QTest::newRow("vivid blue is kept") << solidImage(QColor::fromHsvF(0.66f, 0.9f, 0.95f)) << 0.66 << 0.9 << 0.95;
        QImage halves = solidImage(Qt::red, QSize(2, 1));
        halves.setPixelColor(1, 0, QColor(Qt::blue));
        // Averaging gives about half red and half blue, which is hue 300 degrees, full saturation
        // and brightness 0.5, then raised to 0.7. The 300.0 keeps the division from being done in
        // integers, where it would give 0.
        QTest::newRow("red and blue average to purple") << halves << 300.0 / 360 << 1.0 << 0.7;
    }
    void accentLiftsDullColours()
    {
        QFETCH(QImage, image);
        QFETCH(double, hue);
        QFETCH(double, saturation);
        QFETCH(double, brightness);

        // Called on the class itself, so neither a manager nor a scheduler is needed.
        const std::optional<QColor> accent = NowPlayingManager::accentColor(image);

        QVERIFY(accent);
        // The average passes through one byte per channel, hence the tolerance.
        constexpr double tolerance = 0.02;
        // Grey has no angle to measure a distance from, so its marker value is compared exactly.
        if (hue < 0)
            QCOMPARE(accent->hsvHueF(), -1.0f);
        else
            QVERIFY2(std::abs(accent->hsvHueF() - hue) < tolerance, qPrintable(QString::number(accent->hsvHueF())));
        QVERIFY2(std::abs(accent->hsvSaturationF() - saturation) < tolerance, qPrintable(QString::number(accent->hsvSaturationF())));
        QVERIFY2(std::abs(accent->valueF() - brightness) < tolerance, qPrintable(QString::number(accent->valueF())));
        QCOMPARE(accent->alphaF(), 1.0f);
    }

    // A null image gives no accent at all rather than a default colour, so callers have to check
    // the optional.
    void accentOfNoImageIsAbsent() { QVERIFY(!NowPlayingManager::accentColor(QImage())); }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included here, after the
// class definition.
QUORVEL_TEST(NowPlayingManagerTest)
#include "tst_NowPlayingManager.moc"
