/*
 * Checks how location services on top of Qt Positioning learn the authorisation by making a
 * request, share it among their managers and deliver single fixes. The backend given to them is a
 * pair of functions, one telling whether the service is there and one making a position source,
 * and both follow a script the test can change between requests. Answers go through the main
 * queue, which the virtual scheduler holds back until runUntilIdle. Each test therefore creates
 * the scheduler first, makes its requests, runs the queue and then looks at status and signals.
 */
#include "foundation/MainQueue.h"
#include "platform/linux/PositioningLocationServices.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QGeoPositionInfoSource>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::platform;
using namespace quorvel::platform::linux_backend;

namespace {

// What the next position source answers to its one request.
struct SourceScript {
    enum class Answer { position, error, nothing } answer = Answer::position;
    // This default is the error the tests expect to read as a refusal. UpdateTimeoutError, by
    // contrast, leaves the authorisation open.
    QGeoPositionInfoSource::Error error = QGeoPositionInfoSource::AccessError;
    QGeoCoordinate coordinate{48.137, 11.575};
    // Counts calls of the backend's source factory, including those that return null.
    int sourcesMade = 0;
    // Gains one entry for each request, holding the methods the source preferred at that moment.
    QList<QGeoPositionInfoSource::PositioningMethods> methods;
};

// A Qt position source that answers as scripted, later, as a real one does.
class ScriptedSource final : public QGeoPositionInfoSource {
public:
    explicit ScriptedSource(SourceScript& script) : QGeoPositionInfoSource(nullptr), script_(script) {}

    // An invalid last position means that a fix can only come from requestUpdate.
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return error_; }
    void startUpdates() override {}
    void stopUpdates() override {}
    void requestUpdate(int) override
    {
        script_.methods.append(preferredPositioningMethods());
        // Copied when the request is made, so a test that edits its script afterwards affects
        // later requests only.
        const SourceScript script = script_;
        // Posted rather than sent at once, so requestUpdate has returned before a signal goes out.
        // The answer nothing matches neither branch and sends none.
        mainQueue::async(this, [this, script] {
            if (script.answer == SourceScript::Answer::position) {
                Q_EMIT positionUpdated(QGeoPositionInfo(script.coordinate, QDateTime::currentDateTimeUtc()));
            } else if (script.answer == SourceScript::Answer::error) {
                // Stored before the signal, so a slot that calls error() reads the error it is
                // being told about.
                error_ = script.error;
                Q_EMIT errorOccurred(script.error);
            }
        });
    }

private:
    // A reference, so the script must outlive the sources and the services that make them. The
    // tests declare it before the services for that reason.
    SourceScript& script_;
    Error error_ = NoError;
};

// The optional has three states. True: the service is there and sources are made. False: the
// service is reported as absent, yet the factory would still make a source, so a count of 0 proves
// it was not called. Empty: absent, and the factory returns null.
PositioningLocationServices::Backend backend(SourceScript& script, std::optional<bool> servicePresent)
{
    return {[servicePresent](QObject* context, std::function<void(bool)> answer) {
                mainQueue::async(context, [servicePresent, answer] { answer(servicePresent.value_or(false)); });
            },
            [&script, servicePresent]() -> std::unique_ptr<QGeoPositionInfoSource> {
                ++script.sourcesMade;
                if (!servicePresent)
                    return nullptr;
                return std::make_unique<ScriptedSource>(script);
            }};
}

} // namespace

// Location through Qt Positioning: the authorisation found out by asking, then single fixes.
class PositioningLocationServicesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void askingSettlesTheAuthorisation_data()
    {
        QTest::addColumn<bool>("servicePresent");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::newRow("a fix: authorised") << true << int(SourceScript::Answer::position) << int(LocationAuthorizationStatus::authorizedAlways);
        QTest::newRow("refused by the agent: denied") << true << int(SourceScript::Answer::error) << int(LocationAuthorizationStatus::denied);
        // The script would deliver a position here, so restricted can only come from the backend
        // saying that the service is absent.
        QTest::newRow("no service: restricted") << false << int(SourceScript::Answer::position) << int(LocationAuthorizationStatus::restricted);
    }
    void askingSettlesTheAuthorisation()
    {
        QFETCH(bool, servicePresent);
        QFETCH(int, answer);
        QFETCH(int, status);
        test::VirtualScheduler clock;
        SourceScript script;
        script.answer = SourceScript::Answer(answer);
        PositioningLocationServices services(backend(script, servicePresent));
        const auto asking = services.makeManager();
        // This manager asks nothing itself. Its status and signal show that the answer is shared
        // by the managers of one services object.
        const auto other = services.makeManager();
        QCOMPARE(asking->authorizationStatus(), LocationAuthorizationStatus::notDetermined);
        QSignalSpy askingChanges(asking.get(), &LocationManager::didChangeAuthorization);
        QSignalSpy otherChanges(other.get(), &LocationManager::didChangeAuthorization);

        asking->requestWhenInUseAuthorization();
        asking->requestWhenInUseAuthorization(); // one question at a time
        // Nothing is settled inside the call; the answer is still waiting in the queue.
        QCOMPARE(askingChanges.count(), 0);
        clock.runUntilIdle();
        QCOMPARE(int(asking->authorizationStatus()), status);
        QCOMPARE(int(other->authorizationStatus()), status);
        QCOMPARE(askingChanges.count(), 1);
        QCOMPARE(otherChanges.count(), 1);
        // Two calls in a row made a single source, and without the service none was made.
        QCOMPARE(script.sourcesMade, servicePresent ? 1 : 0);

        asking->requestWhenInUseAuthorization(); // settled: not asked again
        clock.runUntilIdle();
        QCOMPARE(askingChanges.count(), 1);
        QCOMPARE(script.sourcesMade, servicePresent ? 1 : 0);
    }

    // A timeout says nothing about permission, so the status stays undetermined and the next
    // request asks anew. An access error would have settled it as denied.
    void anUnansweredQuestionCanBeAskedAgain()
    {
        test::VirtualScheduler clock;
        SourceScript script;
        script.answer = SourceScript::Answer::error;
        script.error = QGeoPositionInfoSource::UpdateTimeoutError;
        PositioningLocationServices services(backend(script, true));
        const auto manager = services.makeManager();
        manager->requestWhenInUseAuthorization();
        clock.runUntilIdle();
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::notDetermined);
        script.answer = SourceScript::Answer::position;
        manager->requestWhenInUseAuthorization();
        clock.runUntilIdle();
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::authorizedAlways);
    }

    void anAuthorisedRequestDeliversOneApproximateLocation()
    {
        test::VirtualScheduler clock;
        SourceScript script;
        PositioningLocationServices services(backend(script, true));
        const auto manager = services.makeManager();
        manager->requestWhenInUseAuthorization();
        clock.runUntilIdle();
        // The spies start only now, so nothing from the request that settled the authorisation can
        // be counted.
        QSignalSpy locations(manager.get(), &LocationManager::didUpdateLocations);
        QSignalSpy failures(manager.get(), &LocationManager::didFailWithError);

        manager->setDesiredAccuracy(LocationAccuracy::reduced);
        // Differs from the script's default coordinate, so a match proves that the location stems
        // from this request and not from the earlier one.
        script.coordinate = QGeoCoordinate(52.52, 13.405);
        manager->requestLocation();
        QCOMPARE(locations.count(), 0);
        clock.runUntilIdle();
        QCOMPARE(locations.count(), 1);
        QCOMPARE(locations.first().first().value<QList<Location>>(), (QList<Location>{{52.52, 13.405}}));
        QCOMPARE(failures.count(), 0);
        // The source notes its methods inside requestUpdate, so the reduced accuracy must have
        // been applied to it before the request. The authorising request left an entry of its own,
        // hence last().
        QCOMPARE(script.methods.last(), QGeoPositionInfoSource::NonSatellitePositioningMethods);
    }

    void requestsFailWithoutAuthorisationOrWhenRefusedLater()
    {
        test::VirtualScheduler clock;
        SourceScript script;
        PositioningLocationServices services(backend(script, true));
        const auto manager = services.makeManager();
        QSignalSpy failures(manager.get(), &LocationManager::didFailWithError);
        QSignalSpy changes(manager.get(), &LocationManager::didChangeAuthorization);
        manager->requestLocation(); // not determined yet: no source is asked
        clock.runUntilIdle();
        QCOMPARE(failures.count(), 1);
        QCOMPARE(script.sourcesMade, 0);

        manager->requestWhenInUseAuthorization();
        clock.runUntilIdle();
        script.answer = SourceScript::Answer::error; // the agent's answer changed meanwhile
        manager->requestLocation();
        clock.runUntilIdle();
        QCOMPARE(failures.count(), 2);
        // A refused fix also revises the authorisation. The two changes are from undetermined to
        // authorised and from there to denied.
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::denied);
        QCOMPARE(changes.count(), 2);
    }

    void answersForADroppedManagerAreDropped()
    {
        test::VirtualScheduler clock;
        SourceScript script;
        PositioningLocationServices services(backend(script, true));
        // The manager is a temporary that is gone at the end of this statement, while its question
        // still waits in the queue.
        services.makeManager()->requestWhenInUseAuthorization();
        clock.runUntilIdle();
        int delivered = 0;
        {
            const auto manager = services.makeManager();
            // The counter lives outside the block, so it can be read after the manager has gone.
            connect(manager.get(), &LocationManager::didUpdateLocations, [&] { ++delivered; });
            manager->requestLocation();
        }
        // The request was made but not answered when the manager went with its block. Running the
        // queue now must not deliver anything for it.
        clock.runUntilIdle();
        QCOMPARE(delivered, 0);
    }
};

QUORVEL_TEST(PositioningLocationServicesTest)
#include "tst_PositioningLocationServices.moc"
