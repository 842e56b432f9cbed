#pragma once

#include "platform/PowerSources.h"

#include <QList>

namespace quorvel::test {

// Power sources the test sets; every change announces itself as the system's notification would.
class SimulatedPowerSources final : public platform::PowerSources {
public:
    struct Source {
        QString name;
        std::optional<platform::PowerSourceDescription> description; // absent: it cannot be read
    };

    QStringList powerSourcesList() const override
    {
        QStringList names;
        for (const Source& source : sources)
            names.append(source.name);
        return names;
    }

    std::optional<platform::PowerSourceDescription> powerSourceDescription(const QString& name) const override
    {
        for (const Source& source : sources) {
            if (source.name == name)
                return source.description;
        }
        return std::nullopt;
    }

    void setSources(const QList<Source>& list)
    {
        sources = list;
        Q_EMIT powerSourcesChanged();
    }

    // A battery's description with the four keys the battery model reads.
    static platform::PowerSourceDescription battery(int current, int max, const QString& state, bool charging)
    {
        return {{platform::powerSourceKey::currentCapacity, current},
                {platform::powerSourceKey::maxCapacity, max},
                {platform::powerSourceKey::powerSourceState, state},
                {platform::powerSourceKey::isCharging, charging}};
    }

    QList<Source> sources;
};

} // namespace quorvel::test
