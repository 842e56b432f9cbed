#pragma once

#include "services/ClipItem.h"

#include <QList>
#include <QMetaType>

namespace quorvel {

// The remembered copies, newest first. Equal when the item lists are.
struct ClipboardHistory {
    static constexpr int maximumItems = 24;
    static constexpr int maximumImages = 4;

    QList<ClipItem> items;

    // Puts `item` first. An older entry with the same content leaves (so a repeated copy moves up as a
    // new entry), the oldest entries beyond the limit leave, and images beyond the newest few leave
    // while the texts and files between them stay.
    void insert(const ClipItem& item);

    bool operator==(const ClipboardHistory&) const = default;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::ClipboardHistory)
