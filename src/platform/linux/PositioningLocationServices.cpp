/*
 * Provides location managers that share one authorisation state and fetch single fixes from a
 * positioning source. Asking for authorisation first checks that the service exists, then requests
 * a trial fix whose outcome settles the shared status. Managers forward status changes and refuse
 * location requests until that status is authorised. Each fix uses a source of its own, and its
 * result goes back through the main queue, so callers don't get an answer inside their own call.
 */
#include "platform/linux/PositioningLocationServices.h"

#include "foundation/MainQueue.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace quorvel::platform::linux_backend {

namespace {

const QString geoclueService = QStringLiteral("org.freedesktop.GeoClue2");
// GeoClue may need to start and ask its agent; a request that takes longer has failed.
constexpr int requestTimeoutMilliseconds = 30'000;

QString describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QStringLiteral("location access refused");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("location service closed");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("no location in time");
    default:
        return QStringLiteral("location unavailable");
    }
}

} // namespace

// The authorisation all managers share, and the one-fix requests behind it.
class LocationAuthority : public QObject {
    Q_OBJECT
public:
    explicit LocationAuthority(PositioningLocationServices::Backend backend) : backend_(std::move(backend)) {}

    LocationAuthorizationStatus status() const { return status_; }

    void determine()
    {
        // A settled status is final here, and determining_ folds repeated requests into the one
        // under way, so several managers asking together cause one trial fix.
        if (status_ != LocationAuthorizationStatus::notDetermined || determining_)
            return;
        determining_ = true;
        backend_.checkService(this, [this](bool present) {
            if (!present) {
                settle(LocationAuthorizationStatus::restricted);
                return;
            }
            // The trial's location is discarded and only its error matters. A timeout is neither
            // consent nor refusal, so it leaves the status undetermined and clears the flag for
            // another attempt.
            requestFix(LocationAccuracy::reduced, [this](const std::optional<Location>&, std::optional<QGeoPositionInfoSource::Error> error) {
                if (error == QGeoPositionInfoSource::AccessError)
                    settle(LocationAuthorizationStatus::denied);
                else if (!error)
                    settle(LocationAuthorizationStatus::authorizedAlways);
                else
                    determining_ = false; // no answer either way; the next request asks again
            });
        });
    }

    using FixDone = std::function<void(const std::optional<Location>&, std::optional<QGeoPositionInfoSource::Error>)>;

    // One fix; `done` runs once, on the main thread, after this call has returned.
    void requestFix(LocationAccuracy accuracy, FixDone done)
    {
        // The last reference may be dropped while the source is emitting a signal, so the deleter
        // defers destruction to the event loop. It also has to accept the null that makeSource may
        // return.
        std::shared_ptr<QGeoPositionInfoSource> source(backend_.makeSource().release(), [](QGeoPositionInfoSource* s) {
            if (s)
                s->deleteLater();
        });
        if (!source) {
            mainQueue::async(this, [done] { done(std::nullopt, QGeoPositionInfoSource::UnknownSourceError); });
            return;
        }
        source->setPreferredPositioningMethods(accuracy == LocationAccuracy::reduced
                                                   ? QGeoPositionInfoSource::NonSatellitePositioningMethods
                                                   : QGeoPositionInfoSource::AllPositioningMethods);
        // Copies of finish sit in both signal connections and share this flag, so a position
        // followed by an error still completes the request once.
        auto finished = std::make_shared<bool>(false);
        auto finish = [this, source, finished, done](const std::optional<Location>& location,
                                                     std::optional<QGeoPositionInfoSource::Error> error) {
            if (*finished)
                return;
            *finished = true;
            // The connected lambdas hold the source alive, and the source holds the lambdas
            // through its connections. Disconnecting breaks that cycle; without it the source
            // would never be released.
            source->disconnect(this);
            // A refusal during an ordinary request also withdraws an earlier authorisation. During
            // determine, this settles denied first, and the second settle from its callback finds
            // the status unchanged and emits nothing.
            if (error == QGeoPositionInfoSource::AccessError)
                settle(LocationAuthorizationStatus::denied);
            mainQueue::async(this, [done, location, error] { done(location, error); });
        };
        connect(source.get(), &QGeoPositionInfoSource::positionUpdated, this, [finish](const QGeoPositionInfo& info) {
            finish(Location{info.coordinate().latitude(), info.coordinate().longitude()}, std::nullopt);
        });
        connect(source.get(), &QGeoPositionInfoSource::errorOccurred, this,
                [finish](QGeoPositionInfoSource::Error error) { finish(std::nullopt, error); });
        // Both signals are connected before the update starts, so an error raised immediately is
        // still received.
        source->requestUpdate(requestTimeoutMilliseconds);
    }

Q_SIGNALS:
    void statusChanged();

private:
    void settle(LocationAuthorizationStatus status)
    {
        // Cleared even when the status stays the same, otherwise a later determine could be
        // blocked by an attempt that has already ended.
        determining_ = false;
        if (status_ == status)
            return;
        status_ = status;
        mainQueue::async(this, [this] { Q_EMIT statusChanged(); });
    }

    PositioningLocationServices::Backend backend_;
    LocationAuthorizationStatus status_ = LocationAuthorizationStatus::notDetermined;
    bool determining_ = false;
};

namespace {

class PositioningLocationManager final : public LocationManager {
public:
    explicit PositioningLocationManager(std::shared_ptr<LocationAuthority> authority) : authority_(std::move(authority))
    {
        connect(authority_.get(), &LocationAuthority::statusChanged, this, [this] { Q_EMIT didChangeAuthorization(); });
    }

    LocationAuthorizationStatus authorizationStatus() const override { return authority_->status(); }
    void setDesiredAccuracy(LocationAccuracy accuracy) override { accuracy_ = accuracy; }
    void requestWhenInUseAuthorization() override { authority_->determine(); }

    void requestLocation() override
    {
        // An undetermined status fails here too: requesting a location doesn't start the
        // authorisation, which has to be asked for separately.
        if (authority_->status() != LocationAuthorizationStatus::authorizedAlways) {
            mainQueue::async(this, [this] { Q_EMIT didFailWithError(QStringLiteral("location not authorised")); });
            return;
        }
        // The authority can outlive this manager, so a fix that arrives after the manager's
        // destruction is dropped through the guarded pointer.
        QPointer<PositioningLocationManager> self(this);
        authority_->requestFix(accuracy_, [self](const std::optional<Location>& location,
                                                 std::optional<QGeoPositionInfoSource::Error> error) {
            if (!self)
                return;
            if (location)
                Q_EMIT self->didUpdateLocations({*location});
            else
                Q_EMIT self->didFailWithError(describe(error.value_or(QGeoPositionInfoSource::UnknownSourceError)));
        });
    }

private:
    std::shared_ptr<LocationAuthority> authority_;
    LocationAccuracy accuracy_ = LocationAccuracy::best;
};

// Asks the system bus first whether the service can be started on demand and, if not or if that
// query fails, whether it is already running. Watchers are children of the context, so destroying
// it abandons the query without an answer.
void checkGeoclue(QObject* context, std::function<void(bool)> answer)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        // The answer is queued even when it is known at once, which keeps the backend's promise of
        // an asynchronous reply.
        mainQueue::async(context, [answer] { answer(false); });
        return;
    }
    const QDBusPendingCall call = bus.interface()->asyncCall(QStringLiteral("ListActivatableNames"));
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [bus, context, answer](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QStringList> names = *done;
        if (!names.isError() && names.value().contains(geoclueService)) {
            answer(true);
            return;
        }
        // Not started on demand, but perhaps running already.
        const QDBusPendingCall owner = bus.interface()->asyncCall(QStringLiteral("NameHasOwner"), geoclueService);
        auto* ownerWatcher = new QDBusPendingCallWatcher(owner, context);
        QObject::connect(ownerWatcher, &QDBusPendingCallWatcher::finished, context, [answer](QDBusPendingCallWatcher* reply) {
            reply->deleteLater();
            const QDBusPendingReply<bool> hasOwner = *reply;
            answer(!hasOwner.isError() && hasOwner.value());
        });
    });
}

} // namespace

PositioningLocationServices::Backend PositioningLocationServices::geoclue()
{
    // The source gets no QObject parent, leaving the unique pointer as its single owner.
    return {checkGeoclue, [] { return std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), nullptr)); }};
}

PositioningLocationServices::PositioningLocationServices(Backend backend)
    : authority_(std::make_shared<LocationAuthority>(std::move(backend)))
{
}

PositioningLocationServices::~PositioningLocationServices() = default;

std::unique_ptr<LocationManager> PositioningLocationServices::makeManager()
{
    // Managers share ownership of the authority, so they keep working after this services object
    // is destroyed.
    return std::make_unique<PositioningLocationManager>(authority_);
}

} // namespace quorvel::platform::linux_backend

#include "PositioningLocationServices.moc"
