/*
 * Turns changes of the audio output, and volumes being mounted or unmounted, into activities
 * presented through `center_`. `start` hooks up both sources: audio changes arrive through the
 * `onChange` callback, volume events through signals of the workspace. Each handler settles on a
 * symbol and a name and presents the result at once. `stop` halts the audio side and drops the
 * volume connections, so that a later `start` can make them anew.
 */
#include "services/ActivityDetectors.h"

#include "design/SymbolName.h"
#include "notch/ActivityCatalog.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace quorvel {

using namespace platform;

namespace {

struct OutputSymbolRow {
    QStringList fragments; // any one of them in the lower-cased name
    QString symbol;
};

// The first row with a fragment in the name decides, so the more specific names come first.
const QList<OutputSymbolRow>& outputSymbolRows()
{
    // Fragments must be in lower case, as they are compared with a lowered name. Order also
    // settles names that fit several rows: one with both "beats" and "studio" gets the headphones,
    // because that row stands before the display's.
    static const QList<OutputSymbolRow> rows{
        {{QStringLiteral("airpods max")}, "airpods.max"_sym},
        {{QStringLiteral("airpods pro")}, "airpods.pro"_sym},
        {{QStringLiteral("airpods")}, "airpods"_sym},
        {{QStringLiteral("beats"), QStringLiteral("headphone")}, "headphones"_sym},
        {{QStringLiteral("display"), QStringLiteral("studio"), QStringLiteral("monitor")}, "display"_sym},
        {{QStringLiteral("macbook"), QStringLiteral("built-in"), QStringLiteral("internal")}, "laptopcomputer"_sym},
        {{QStringLiteral("homepod")}, "homepod.fill"_sym},
        {{QStringLiteral("tv")}, "appletv.fill"_sym},
    };
    return rows;
}

bool containsAny(const QString& text, const QStringList& fragments)
{
    return std::any_of(fragments.cbegin(), fragments.cend(), [&](const QString& fragment) { return text.contains(fragment); });
}

} // namespace

ActivityDetectors::ActivityDetectors(LiveActivityCenter& center, BackendReference<AudioHardware> hardware, Workspace& workspace,
                                     QObject* parent)
    : QObject(parent)
    , center_(center)
    , workspace_(workspace)
    , audio_(hardware)
{
}

void ActivityDetectors::start()
{
    QPointer<ActivityDetectors> guard(this);
    // The QPointer turns null when this object is destroyed, so a callback that outlives it does
    // nothing. It is set before audio_.start(), so it is in place for the first change.
    audio_.onChange = [guard](const QString& name) {
        if (guard)
            guard->outputChanged(name);
    };
    audio_.start();
    startVolumes();
}

void ActivityDetectors::stop()
{
    audio_.stop();
    for (const QMetaObject::Connection& observer : std::as_const(volumeObservers_))
        QObject::disconnect(observer);
    // The empty list is what lets startVolumes() connect again; with stale entries left in it, a
    // restart would return early and no volume event would arrive.
    volumeObservers_.clear();
}

void ActivityDetectors::startVolumes()
{
    // A second start must not double every mount and eject.
    if (!volumeObservers_.isEmpty())
        return;
    volumeObservers_.append(connect(&workspace_, &Workspace::volumeMounted, this, &ActivityDetectors::volumeMounted));
    volumeObservers_.append(connect(&workspace_, &Workspace::volumeUnmounted, this, &ActivityDetectors::volumeUnmounted));
}

void ActivityDetectors::outputChanged(const QString& name)
{
    center_.present(ActivityCatalog::make(ActivityCatalog::Entry::audioOutputChanged, symbolForOutput(name), name,
                                          LiveActivity::Trailing::none()));
}

void ActivityDetectors::volumeMounted(const VolumeNotification& volume)
{
    if (const std::optional<QString> name = volumeName(volume))
        center_.present(ActivityCatalog::make(ActivityCatalog::Entry::driveMounted, "externaldrive.fill.badge.plus"_sym,
                                              name, LiveActivity::Trailing::none()));
}

void ActivityDetectors::volumeUnmounted(const VolumeNotification& volume)
{
    if (const std::optional<QString> name = volumeName(volume))
        center_.present(ActivityCatalog::make(ActivityCatalog::Entry::driveEjected, "externaldrive.badge.checkmark"_sym,
                                              name, LiveActivity::Trailing::none()));
}

QString ActivityDetectors::symbolForOutput(const QString& name)
{
    // "AirPods Pro" is lowered to "airpods pro", misses the first row and matches the second,
    // before the plain "airpods" row is reached. A name without a known fragment, an empty one
    // included, gets the speaker symbol.
    const QString lowered = name.toLower();
    for (const OutputSymbolRow& row : outputSymbolRows()) {
        if (containsAny(lowered, row.fragments))
            return row.symbol;
    }
    return "hifispeaker.fill"_sym;
}

// Prefers the localized name and falls back to the mount path. Without a usable name the result is
// empty, and the callers then present nothing.
std::optional<QString> ActivityDetectors::volumeName(const VolumeNotification& volume)
{
    if (volume.localizedName && !volume.localizedName->isEmpty())
        return volume.localizedName;
    if (!volume.volumeUrl)
        return std::nullopt;
    // The last path component, also when the mount point is written with a trailing slash.
    QString path = volume.volumeUrl->path();
    // "/media/usb/" becomes "/media/usb", whose last section is "usb"; unchopped, that section
    // would be empty. The size check leaves a lone "/" as it is, which has an empty last section
    // and so counts as nameless.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString last = path.section(QLatin1Char('/'), -1);
    return last.isEmpty() ? std::nullopt : std::optional<QString>(last);
}

} // namespace quorvel
