#include "services/NowPlayingManager.h"

#include "foundation/Background.h"
#include "foundation/Scheduler.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

#include <QBuffer>
#include <QHash>
#include <QIcon>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace quorvel {

// Only the newest picture waits: a newer one replaces it, so work already overtaken never starts and
// at most one decode is queued behind the running one whatever the player sends.
struct NowPlayingManager::WaitingArtwork {
    std::mutex mutex;
    std::optional<ArtworkRequest> request;

    // Stores `next`; true when nothing was waiting, so the queue needs one more decode.
    bool replace(ArtworkRequest next)
    {
        const std::lock_guard lock(mutex);
        const bool wasEmpty = !request.has_value();
        request = std::move(next);
        return wasEmpty;
    }
    // Empties the slot, so the next replace() reports true and a new decode gets queued.
    std::optional<ArtworkRequest> take()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(request, std::nullopt);
    }
};

namespace {

const QString artworkQueue = QStringLiteral("com.velkorn.Quorvel.artwork");
// The source badge is drawn at 20 points; this leaves room for high-density screens.
constexpr int sourceIconPixels = 64;

QString textValue(const QJsonObject& payload, QLatin1String key)
{
    const QJsonValue value = payload.value(key);
    return value.isString() ? value.toString() : QString();
}

// A missing, non-numeric or non-finite value becomes 0, so no NaN reaches the position arithmetic.
double numberValue(const QJsonObject& payload, QLatin1String key)
{
    const QJsonValue value = payload.value(key);
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0;
}

// Accepts a JSON boolean or a number, where anything but 0 is true; strings, null and a missing
// key count as false.
bool truthValue(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return false;
}

std::optional<QImage> iconImage(const std::optional<QIcon>& icon)
{
    if (!icon)
        return std::nullopt;
    const QImage image = icon->pixmap(QSize(sourceIconPixels, sourceIconPixels)).toImage();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// The number of bytes that well-formed base64 text stands for.
qsizetype decodedSize(const QString& base64)
{
    // Each group of four characters stands for three bytes, less one per padding sign: "TQ=="
    // gives 3 - 2 = 1. Text without its padding is rounded up to a whole group, so the result is
    // then an upper bound.
    const qsizetype padding = base64.endsWith(QLatin1String("==")) ? 2 : base64.endsWith(QLatin1Char('=')) ? 1 : 0;
    return (base64.size() + 3) / 4 * 3 - padding;
}

bool hasColourTable(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

bool beyondSideLimit(QSize size)
{
    // A reader that cannot tell the size before decoding returns an invalid one, which counts as
    // within the limit.
    return size.isValid() && std::max(size.width(), size.height()) > NowPlayingManager::maxArtworkSide;
}

// Qt's smooth scaling leaves a 1-bit picture 1-bit and drops its colour table (it turns into a grey and
// white checker), so a picture with a colour table is widened to full colour before it is ever scaled
// smoothly. The reader's allocation limit counts four bytes a pixel whatever the format, so the widened
// copy stays within it.
QImage widened(const QImage& image)
{
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage readImage(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(NowPlayingManager::artworkAllocationLimitMiB);
    const QSize size = reader.size();
    // The reader's own scaling goes through the same smooth scaling, so it is left out for these.
    const bool readerScales = !hasColourTable(reader.imageFormat());
    // The scaled size must be set before read(). The bounding box is square, so 4096 x 2048
    // becomes 1024 x 512 and a picture turned by its orientation tag still fits.
    if (readerScales && beyondSideLimit(size))
        reader.setScaledSize(size.scaled(NowPlayingManager::maxArtworkSide, NowPlayingManager::maxArtworkSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // The format of the decoded image decides here, as it can differ from the one the reader
    // announced.
    if (image.isNull() || !hasColourTable(image.format()))
        return image;
    image = widened(image);
    if (beyondSideLimit(image.size()))
        image = image.scaled(NowPlayingManager::maxArtworkSide, NowPlayingManager::maxArtworkSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

} // namespace

NowPlayingManager::NowPlayingManager(QObject* parent)
    : NowPlayingManager(MediaAdapterEngine::Locations::standard(), {}, parent)
{
}

NowPlayingManager::NowPlayingManager(MediaAdapterEngine::Locations locations, platform::BackendReference<platform::Workspace> workspace,
                                     QObject* parent)
    : QObject(parent),
      locations_(std::move(locations)),
      workspace_(workspace),
      waitingArtwork_(std::make_shared<WaitingArtwork>()),
      elapsedCapturedAt_(Scheduler::current().uptime())
{
}

NowPlayingManager::~NowPlayingManager() = default;

void NowPlayingManager::start()
{
    // A second call is ignored both while a probe is under way and once an engine is adopted.
    if (adapter_ || probing_)
        return;
    probing_ = true;
    MediaAdapterEngine::probe(this, locations_, [this](std::unique_ptr<MediaAdapterEngine> engine) { probed(std::move(engine)); });
}

void NowPlayingManager::probed(std::unique_ptr<MediaAdapterEngine> engine)
{
    // After stop() and another start() two probes can be under way; the first to report clears the
    // flag and the other one ends here.
    if (!probing_)
        return; // stopped while probing: the engine is dropped unstarted
    probing_ = false;
    if (!engine) {
        setAvailable(false);
        return;
    }
    adapter_ = std::move(engine);
    setAvailable(true);
    // Connected before start(), so the first state already finds its receiver.
    adapter_->onUpdate = [this](const QJsonObject& payload) { apply(payload); };
    adapter_->start();
}

void NowPlayingManager::stop()
{
    // Makes probed() drop the engine of a probe that is still under way.
    probing_ = false;
    if (!adapter_)
        return;
    adapter_->stop();
    adapter_.reset();
}

void NowPlayingManager::setAvailable(bool available)
{
    if (isAvailable_ == available)
        return;
    isAvailable_ = available;
    Q_EMIT isAvailableChanged(available);
}

void NowPlayingManager::send(MediaAdapterEngine::Command command)
{
    if (adapter_)
        adapter_->send(command);
}

void NowPlayingManager::seek(double seconds)
{
    // The comparison is false for NaN too, so that also becomes 0. A position past the end is
    // stored as it is and limited in liveElapsed().
    elapsedBase_ = seconds > 0 ? seconds : 0;
    elapsedCapturedAt_ = Scheduler::current().uptime();
    if (adapter_)
        adapter_->seek(seconds);
}

double NowPlayingManager::liveElapsed() const
{
    const double duration = current_.duration;
    // Without a known duration there is no range to clamp to, so the position reads 0.
    if (!(duration > 0))
        return 0;
    double position = elapsedBase_;
    // With base 30, rate 1.5 and 10 seconds gone by, the position is 45; a duration of 40 would
    // hold it at 40.
    if (playbackRate_ > 0)
        position += (Scheduler::current().uptime() - elapsedCapturedAt_) * playbackRate_;
    return std::clamp(position, 0.0, duration);
}

void NowPlayingManager::apply(const QJsonObject& payload)
{
    // Starts empty, so a field the payload leaves out is cleared and not carried over from the
    // previous state.
    NowPlaying record;
    record.title = textValue(payload, QLatin1String("title"));
    record.artist = textValue(payload, QLatin1String("artist"));
    record.album = textValue(payload, QLatin1String("album"));
    applyArtwork(payload.value(QLatin1String("artworkData")), record);
    // Has to follow the title and artist, since it fills in an empty artist only when there is a
    // title.
    applySource(payload.value(QLatin1String("bundleIdentifier")), record);
    record.duration = numberValue(payload, QLatin1String("duration"));
    const bool playing = truthValue(payload.value(QLatin1String("playing")));

    elapsedBase_ = numberValue(payload, QLatin1String("elapsedTime"));
    elapsedCapturedAt_ = Scheduler::current().uptime();
    const double rate = numberValue(payload, QLatin1String("playbackRate"));
    // A paused state freezes the position with rate 0; a playing one with a missing or
    // non-positive rate advances at normal speed.
    playbackRate_ = !playing ? 0 : (rate > 0 ? rate : 1.0);

    // Position and rate are already new when currentChanged goes out, but isPlaying() still
    // returns the old value until the next assignment.
    current_ = std::move(record);
    Q_EMIT currentChanged(current_);
    isPlaying_ = playing;
    Q_EMIT isPlayingChanged(playing);
}

void NowPlayingManager::applyArtwork(const QJsonValue& artworkData, NowPlaying& record)
{
    if (!artworkData.isString()) {
        clearArtwork();
        return;
    }
    const QString base64 = artworkData.toString();
    // Players repeat the same picture with each state, so only changed text is decoded. The key is
    // set before decoding, so text that fails to decode is not tried again while it keeps coming.
    if (artworkCacheKey_ != base64) {
        artworkCacheKey_ = base64;
        decodeArtwork(base64);
    }
    // Until the new picture is decoded the record keeps the previous one.
    record.artwork = cachedArtwork_;
    record.accent = cachedAccent_;
    record.artworkToken = cachedArtworkToken_;
}

void NowPlayingManager::clearArtwork()
{
    // Forgetting the key lets the same picture be decoded again when it returns.
    artworkCacheKey_.reset();
    cachedArtwork_.reset();
    cachedAccent_.reset();
    cachedArtworkToken_.reset();
    // A picture still decoding belongs to a state that no longer has one.
    ++artworkGeneration_;
    // A decode already queued then finds the slot empty and returns without a result.
    waitingArtwork_->take();
}

void NowPlayingManager::applySource(const QJsonValue& bundleIdentifier, NowPlaying& record)
{
    if (!bundleIdentifier.isString()) {
        cachedSourceBundleId_.reset();
        cachedSourceName_.clear();
        cachedSourceIcon_.reset();
        return;
    }
    const QString identifier = bundleIdentifier.toString();
    // Name and icon are looked up once per change of application, not with each state.
    if (cachedSourceBundleId_ != identifier)
        cacheSource(identifier);
    if (record.artist.isEmpty() && !record.title.isEmpty())
        record.artist = cachedSourceName_;
    record.sourceIcon = cachedSourceIcon_;
}

void NowPlayingManager::cacheSource(const QString& bundleIdentifier)
{
    cachedSourceBundleId_ = bundleIdentifier;
    cachedSourceName_ = displayName(bundleIdentifier, *workspace_);
    cachedSourceIcon_ = iconImage(workspace_->applicationIcon(bundleIdentifier));
}

QString NowPlayingManager::displayName(const QString& applicationId, const platform::Workspace& workspace)
{
    return workspace.applicationName(applicationId).value_or(applicationId);
}

void NowPlayingManager::decodeArtwork(const QString& base64)
{
    // The generation is raised first, so this request carries the current number and any earlier
    // one no longer matches. The token depends on the text alone, so a picture that comes back
    // keeps its identity.
    ArtworkRequest request{base64, ++artworkGeneration_, static_cast<qint64>(qHash(base64))};
    if (!waitingArtwork_->replace(std::move(request)))
        return; // the decode already queued takes this newer picture
    // The work shares ownership of the slot and calls only the static decode(), so it never
    // touches the manager's own members.
    background::run(
        artworkQueue, this,
        [waiting = waitingArtwork_]() -> std::optional<std::pair<ArtworkRequest, DecodedArtwork>> {
            // Taken when the work begins, not when it was queued, which is what lets a newer
            // picture slip in until then.
            auto next = waiting->take();
            if (!next)
                return std::nullopt;
            DecodedArtwork decoded = decode(next->base64);
            return std::pair{std::move(*next), std::move(decoded)};
        },
        [this](const std::optional<std::pair<ArtworkRequest, DecodedArtwork>>& result) {
            if (result)
                artworkDecoded(result->first, result->second);
        });
}

NowPlayingManager::DecodedArtwork NowPlayingManager::decode(const QString& base64)
{
    // Checked on the text's length, before any memory is spent on the decoded bytes. Every failure
    // in this method returns neither picture nor accent.
    if (decodedSize(base64) > maxArtworkBytes)
        return {};
    const QByteArray::FromBase64Result bytes =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return {};
    const QImage image = readImage(*bytes);
    if (image.isNull())
        return {};
    return {image, accentColor(image)};
}

void NowPlayingManager::artworkDecoded(const ArtworkRequest& request, const DecodedArtwork& decoded)
{
    if (request.generation != artworkGeneration_)
        return; // overtaken by a newer picture
    cachedArtwork_ = decoded.image;
    cachedAccent_ = decoded.accent;
    // A failed decode publishes an absent picture and token, which also removes the previous
    // picture kept in the meantime.
    cachedArtworkToken_ = decoded.image ? std::optional<qint64>(request.token) : std::nullopt;
    // The state that brought this picture was published earlier, so the record is patched in place
    // and its other fields stay.
    current_.artwork = cachedArtwork_;
    current_.accent = cachedAccent_;
    current_.artworkToken = cachedArtworkToken_;
    Q_EMIT currentChanged(current_);
}

std::optional<QColor> NowPlayingManager::accentColor(const QImage& image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return std::nullopt;
    // The area average as a compositor computes it: premultiplied channels, one byte each.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    quint64 sums[3] = {0, 0, 0};
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // The alpha byte is skipped; being premultiplied, transparent pixels add little or
            // nothing yet still count in the divisor, so they darken the average.
            sums[0] += row[4 * x];
            sums[1] += row[4 * x + 1];
            sums[2] += row[4 * x + 2];
        }
    }
    // Converted before multiplying, so the pixel count cannot overflow an int.
    const double count = static_cast<double>(pixels.width()) * pixels.height();
    const auto channel = [count](quint64 sum) { return static_cast<int>(std::lround(static_cast<double>(sum) / count)); };
    const QColor average = QColor::fromRgb(channel(sums[0]), channel(sums[1]), channel(sums[2]));

    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    average.getHsvF(&hue, &saturation, &brightness);
    // An average of (100, 80, 60) has saturation 0.4 and brightness 0.39, and comes out at 0.55
    // and 0.7. A grey (100, 100, 100) keeps saturation 0 and is only brightened, so it gains no
    // false tint.
    if (saturation >= 0.15f)
        saturation = std::max(saturation, 0.55f);
    brightness = std::max(brightness, 0.7f);
    return QColor::fromHsvF(hue, saturation, brightness, 1.0f);
}

} // namespace quorvel
