/*
 * Tests the now-playing adapter script from end to end, with fake players on a private session
 * bus. A case sends players JSON commands built by the helpers below, then checks the states the
 * adapter streams, the result of a one-shot command, or the call a player prints. Stream reads
 * consume states in order, so cases take the first state before making changes whose very next
 * state they check. Positions and lengths go in as microseconds and come out as seconds.
 */
#include "MprisFixture.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace quorvel::test;

namespace {

QByteArray artworkBytes()
{
    // The high byte, the line breaks and the NUL would each be damaged if the picture were handled
    // as text on its way.
    static const char bytes[] = "\x89PNG\r\n\x1a\nnot really an image\0 but bytes";
    return QByteArray(bytes, sizeof(bytes) - 1); // the NUL inside is part of the picture, the last is not
}

// Encoding the URL turns "cover art.png" into "cover%20art.png", so the adapter has to decode the
// path before opening it. The file is closed on return, before any player is told about it.
QString writeArtwork(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return QString::fromUtf8(QUrl::fromLocalFile(file.fileName()).toEncoded());
}

// The length is in microseconds: 337000000 is expected back as a duration of 337 s. Leaving out
// the track id makes the adapter seek by a relative distance.
QJsonObject track(const QString& artUrl = {}, bool withTrackId = true)
{
    QJsonObject metadata{{"xesam:title", "Blue in Green"},
                         {"xesam:artist", QJsonArray{"Miles Davis", "Bill Evans"}},
                         {"xesam:album", "Kind of Blue"},
                         {"mpris:length", 337000000}};
    if (withTrackId)
        metadata.insert("mpris:trackid", "/org/fake/track/7");
    if (!artUrl.isEmpty())
        metadata.insert("mpris:artUrl", artUrl);
    return {{"metadata", metadata}};
}

// Without a position the key is left out altogether, instead of being sent as 0.
QJsonObject status(const QString& playbackStatus, std::optional<qint64> positionMicros = std::nullopt)
{
    QJsonObject command{{"status", playbackStatus}};
    if (positionMicros)
        command.insert("position", *positionMicros);
    return command;
}

// Sends title and status in a single command, so no state can show the new title with the old
// status.
QJsonObject titled(const QString& title, const QString& playbackStatus)
{
    return {{"metadata", QJsonObject{{"xesam:title", title}}}, {"status", playbackStatus}};
}

QJsonObject seeked(qint64 positionMicros)
{
    return {{"seeked", positionMicros}};
}

} // namespace

// The now-playing adapter against a fake MPRIS player on a private session bus.
class MprisAdapterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so no player or state carries over. If the
    // bus is not up, the test function is skipped.
    void init()
    {
        bus_ = std::make_unique<PrivateSessionBus>();
        QVERIFY2(bus_->isUp(), "dbus-daemon did not start");
    }
    // The players and adapters are locals of the test function, so they are gone before their bus
    // is.
    void cleanup() { bus_.reset(); }

    void checkPassesWithABusAndFailsWithout()
    {
        Adapter adapter(*bus_);
        const Adapter::Run withBus = adapter.run({QStringLiteral("get")});
        QCOMPARE(withBus.exitCode, 0);
        // Having no player is not an error: "get" succeeds and prints an empty payload.
        QCOMPARE(withBus.output, QByteArray("{\"payload\":{},\"type\":\"data\"}\n"));

        QProcessEnvironment noBus = bus_->environment();
        // Points at a socket that does not exist. Merely removing the variable could let the
        // client fall back on another bus.
        noBus.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        const Adapter::Run withoutBus = adapter.run({QStringLiteral("get")}, noBus);
        QCOMPARE(withoutBus.exitCode, 1);
        QVERIFY2(withoutBus.errorOutput.contains("no session bus"), withoutBus.errorOutput.constData());
    }

    void badCommandLinesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown command") << QStringList{"play"};
        QTest::newRow("unknown command number") << QStringList{"send", "9"};
        QTest::newRow("command number not a number") << QStringList{"send", "two"};
        QTest::newRow("negative seek") << QStringList{"seek", "-4"};
        QTest::newRow("fractional seek") << QStringList{"seek", "1.5"};
        QTest::newRow("unknown stream option") << QStringList{"stream", "--diff"};
        QTest::newRow("get with arguments") << QStringList{"get", "now"};
    }
    void badCommandLinesAreRefused()
    {
        QFETCH(QStringList, arguments);
        // A working player is present, so the failure cannot come from having nobody to command.
        // That case exits with 1, while a refused command line exits with 2.
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("vlc"));
        QVERIFY(player.isReady());
        const Adapter::Run run = Adapter(*bus_).run(arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(!run.errorOutput.isEmpty());
    }

    void streamFollowsPlayStateMetadataAndSeeks()
    {
        QTemporaryDir dir;
        const QString artUrl = writeArtwork(dir, QStringLiteral("cover art.png"), artworkBytes());
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("org.videolan.VLC"));
        QVERIFY(player.isReady());
        Adapter adapter(*bus_);
        QVERIFY(adapter.startStream());
        // The player is on the bus but has been given no track yet. Comparing with false also
        // requires the key to exist, since a missing one is undefined.
        const auto idle = adapter.nextState();
        QVERIFY(idle);
        QCOMPARE(idle->value("playing"), QJsonValue(false));

        player.apply(track(artUrl));
        player.apply(status("Playing", 12500000));
        // The two commands may arrive as one state or two, so this waits for the playing one
        // instead of taking the next.
        const auto playing = adapter.stateWhere(QStringLiteral("playing"), true);
        QVERIFY(playing);
        QCOMPARE(playing->value("title").toString(), QStringLiteral("Blue in Green"));
        QCOMPARE(playing->value("artist").toString(), QStringLiteral("Miles Davis, Bill Evans"));
        QCOMPARE(playing->value("album").toString(), QStringLiteral("Kind of Blue"));
        QCOMPARE(playing->value("duration").toDouble(), 337.0);
        // 12500000 microseconds are 12.5 s.
        QCOMPARE(playing->value("elapsedTime").toDouble(), 12.5);
        QCOMPARE(playing->value("playbackRate").toDouble(), 1.0);
        QCOMPARE(playing->value("bundleIdentifier").toString(), QStringLiteral("org.videolan.VLC"));
        QCOMPARE(QByteArray::fromBase64(playing->value("artworkData").toString().toLatin1()), artworkBytes());

        // 200000000 microseconds are the 200 s waited for next. Metadata and status are not sent
        // again, and playing must still be true.
        player.apply(seeked(200000000));
        const auto seeked = adapter.stateWhere(QStringLiteral("elapsedTime"), 200.0);
        QVERIFY(seeked);
        QCOMPARE(seeked->value("playing"), QJsonValue(true));

        // Only the status changes, so the title checked below has to be kept from the earlier
        // metadata.
        player.apply(status("Paused"));
        const auto paused = adapter.stateWhere(QStringLiteral("playing"), false);
        QVERIFY(paused);
        QCOMPARE(paused->value("playbackRate").toDouble(), 0.0);
        QCOMPARE(paused->value("title").toString(), QStringLiteral("Blue in Green"));
    }

    void aBurstOfChangesMakesOneState()
    {
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("vlc"));
        QVERIFY(player.isReady());
        Adapter adapter(*bus_);
        QVERIFY(adapter.startStream());
        // Takes the initial state off the stream, so the next one read is the result of the burst.
        QVERIFY(adapter.nextState());
        player.apply(track());
        player.apply(status("Playing"));
        player.apply(seeked(3000000));
        // Takes the very next state, not one that matches. If the burst were split, a partial
        // state would come first and fail a check below: title, playing and 3.0 s must all be
        // there at once.
        const auto state = adapter.nextState();
        QVERIFY(state);
        QCOMPARE(state->value("title").toString(), QStringLiteral("Blue in Green"));
        QCOMPARE(state->value("playing"), QJsonValue(true));
        QCOMPARE(state->value("elapsedTime").toDouble(), 3.0);
    }

    void artworkSources_data()
    {
        QTest::addColumn<QByteArray>("artUrl");
        QTest::addColumn<QByteArray>("expected"); // empty: no artwork key
        const QByteArray bytes = artworkBytes();
        QTest::newRow("data URL in base64") << "data:image/png;base64," + bytes.toBase64() << bytes;
        // The length 6 is given explicitly (0x89, P, N, G, NUL, x), because the array would
        // otherwise end at the NUL.
        QTest::newRow("data URL percent-encoded") << QByteArray("data:image/png,%89PNG%00x") << QByteArray("\x89PNG\0x", 6);
        // "@" is not in the base64 alphabet, so the picture must be dropped, not partly decoded.
        QTest::newRow("data URL with broken base64") << QByteArray("data:image/png;base64,@@@@") << QByteArray();
        QTest::newRow("plain http is not fetched") << QByteArray("http://127.0.0.1:9/cover.png") << QByteArray();
        QTest::newRow("other schemes are not read") << QByteArray("ftp://example.invalid/cover.png") << QByteArray();
        QTest::newRow("missing file") << QByteArray("file:///nonexistent/cover.png") << QByteArray();
        // The path usually exists on the local machine, so ignoring the host name would yield
        // artwork and fail the row.
        QTest::newRow("file on another host") << QByteArray("file://elsewhere/etc/hostname") << QByteArray();
    }
    void artworkSources()
    {
        QFETCH(QByteArray, artUrl);
        QFETCH(QByteArray, expected);
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("vlc"));
        QVERIFY(player.isReady());
        player.apply(track(QString::fromUtf8(artUrl)));
        const QJsonObject state = Adapter(*bus_).currentState();
        // Checked first, so that missing artwork cannot be explained by a missing state. Bad
        // artwork must not cost the rest of the track.
        QCOMPARE(state.value("title").toString(), QStringLiteral("Blue in Green"));
        if (expected.isEmpty())
            QVERIFY(!state.contains("artworkData"));
        else
            QCOMPARE(QByteArray::fromBase64(state.value("artworkData").toString().toLatin1()), expected);
    }

    void artworkPastTheSizeBoundIsLeftOut()
    {
        QTemporaryDir dir;
        // 4194305 bytes, one more than 4 MiB.
        const QString artUrl = writeArtwork(dir, QStringLiteral("huge.png"), QByteArray(4 * 1024 * 1024 + 1, 'x'));
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("vlc"));
        QVERIFY(player.isReady());
        player.apply(track(artUrl));
        const QJsonObject state = Adapter(*bus_).currentState();
        QCOMPARE(state.value("title").toString(), QStringLiteral("Blue in Green"));
        QVERIFY(!state.contains("artworkData"));
    }

    void transportCallsReachThePlayer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withTrackId");
        QTest::addColumn<QString>("call");
        QTest::newRow("toggle") << QStringList{"send", "2"} << true << "call PlayPause";
        QTest::newRow("next") << QStringList{"send", "4"} << true << "call Next";
        QTest::newRow("previous") << QStringList{"send", "5"} << true << "call Previous";
        // With a track id the position is passed on as an absolute value, in the same microseconds
        // as on the command line.
        QTest::newRow("seek to a position") << QStringList{"seek", "1500000"} << true
                                            << "call SetPosition /org/fake/track/7 1500000";
        // Without a track id the seek is relative to the position (5 s here).
        QTest::newRow("seek without track id") << QStringList{"seek", "1500000"} << false << "call Seek -3500000";
    }
    void transportCallsReachThePlayer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withTrackId);
        QFETCH(QString, call);
        FakePlayer player(*bus_, QStringLiteral("vlc"), QStringLiteral("vlc"));
        QVERIFY(player.isReady());
        player.apply(track({}, withTrackId));
        // This position is where the relative seek starts: 1500000 - 5000000 gives the expected
        // -3500000.
        player.apply(status("Playing", 5000000));
        QCOMPARE(Adapter(*bus_).run(arguments).exitCode, 0);
        // Waits for the line the player prints when called, which proves that the call arrived and
        // not only that the adapter reported success.
        QCOMPARE(player.nextCall(), call);
    }

    void commandWithoutPlayerFails()
    {
        const Adapter::Run run = Adapter(*bus_).run({QStringLiteral("send"), QStringLiteral("2")});
        // The command itself is well formed, so this is the failure code 1 and not the refusal
        // code 2.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.errorOutput.contains("no media player"));
    }

    void thePlayingPlayerCountsElseTheOneThatPlayedLast()
    {
        FakePlayer first(*bus_, QStringLiteral("first"), QStringLiteral("first.desktop.id"));
        FakePlayer second(*bus_, QStringLiteral("second"), QStringLiteral("second.desktop.id"));
        QVERIFY(first.isReady() && second.isReady());
        Adapter adapter(*bus_);
        QVERIFY(adapter.startStream());
        QVERIFY(adapter.nextState());

        first.apply(titled("First", "Playing"));
        QVERIFY(adapter.stateWhere(QStringLiteral("title"), QStringLiteral("First")));
        // Both play now, and the one that started later is reported.
        second.apply(titled("Second", "Playing"));
        QVERIFY(adapter.stateWhere(QStringLiteral("title"), QStringLiteral("Second")));

        second.apply(status("Paused"));
        // First never stopped, so pausing Second must bring it back in the very next state, with
        // First's own identifier.
        const auto stillPlaying = adapter.nextState();
        QVERIFY(stillPlaying);
        QCOMPARE(stillPlaying->value("title").toString(), QStringLiteral("First"));
        QCOMPARE(stillPlaying->value("bundleIdentifier").toString(), QStringLiteral("first.desktop.id"));

        first.apply(status("Paused"));
        // Neither plays now. First was the last to be playing, so it stays reported even though
        // Second had started later.
        const auto playedLast = adapter.nextState();
        QVERIFY(playedLast);
        QCOMPARE(playedLast->value("title").toString(), QStringLiteral("First"));
        QCOMPARE(playedLast->value("playing"), QJsonValue(false));

        // One-shot commands go to the player the stream reported, though neither plays.
        QCOMPARE(adapter.run({QStringLiteral("send"), QStringLiteral("2")}).exitCode, 0);
        // The command ran in a new process that saw none of these changes, yet it has to choose
        // the same player as the stream.
        QCOMPARE(first.nextCall(), QStringLiteral("call PlayPause"));
    }

    void aPlayerThatQuitsIsDropped()
    {
        FakePlayer staying(*bus_, QStringLiteral("staying"), QStringLiteral("staying"));
        FakePlayer leaving(*bus_, QStringLiteral("leaving"), QStringLiteral("leaving"));
        QVERIFY(staying.isReady() && leaving.isReady());
        // Both players are set up before the stream starts, so the adapter must read their
        // existing state and not only react to changes.
        staying.apply(titled("Staying", "Paused"));
        leaving.apply(titled("Leaving", "Playing"));
        Adapter adapter(*bus_);
        QVERIFY(adapter.startStream());
        QVERIFY(adapter.stateWhere(QStringLiteral("title"), QStringLiteral("Leaving")));

        // Waits until the process has exited, so the next state reflects its departure.
        QVERIFY(leaving.quit());
        const auto afterQuit = adapter.nextState();
        QVERIFY(afterQuit);
        QCOMPARE(afterQuit->value("title").toString(), QStringLiteral("Staying"));

        QVERIFY(staying.quit());
        // A state must still arrive when the last player leaves. It is present with an empty
        // payload, whereas an absent one would mean a timeout.
        const auto nobody = adapter.nextState();
        QVERIFY(nobody);
        QVERIFY(nobody->isEmpty());

        // The same stream is still running and must pick up a player that joins after everyone has
        // left.
        FakePlayer arriving(*bus_, QStringLiteral("arriving"), QStringLiteral("arriving"));
        QVERIFY(arriving.isReady());
        arriving.apply(titled("Arriving", "Playing"));
        QVERIFY(adapter.stateWhere(QStringLiteral("title"), QStringLiteral("Arriving")));
    }

private:
    // Held by pointer so that init() can start a new bus for each run and cleanup() can end it.
    std::unique_ptr<PrivateSessionBus> bus_;
};

QUORVEL_TEST(MprisAdapterTest)
#include "tst_MprisAdapter.moc"
