#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// The release notes compiled into the program, newest first, and the two decisions the launch makes
// with them: which note belongs to the running version, and whether it is due.
class WhatsNew {
public:
    WhatsNew() = delete;

    struct Item {
        QString symbol;
        QString title;
        QString detail;
        bool operator==(const Item&) const = default;
    };

    struct Entry {
        QString version;
        QString headline;
        QList<Item> items;
        bool operator==(const Entry&) const = default;
    };

    static const QList<Entry>& entries();

    // The newest note not newer than `runningVersion`; nothing when it is empty or older than every note.
    static std::optional<Entry> entryFor(const QString& runningVersion);
    // The note for the running version of this program.
    static std::optional<Entry> current();

    // Whether the launch should show the note. The running version is what the shell records as
    // `lastSeenVersion`, so the note is due once for every version that differs from the one last
    // recorded — including a release without a note of its own, which shows the note it maps to once.
    static bool shouldPresent(const QString& lastSeen, bool hasSeenWelcome, const QString& runningVersion);
    static bool shouldPresent(const QString& lastSeen, bool hasSeenWelcome);
};

} // namespace quorvel
