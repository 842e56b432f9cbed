/*
 * Adds a copy to the history while keeping contents unique and both limits met.
 */
#include "services/ClipboardHistory.h"

namespace quorvel {

void ClipboardHistory::insert(const ClipItem& item)
{
    items.removeIf([&](const ClipItem& old) { return old.kind() == item.kind(); });
    items.prepend(item);
    if (items.size() > maximumItems)
        items.erase(items.begin() + maximumItems, items.end());
    // Counting runs from the newest entry, so of five images the oldest is erased.
    int images = 0;
    for (auto it = items.begin(); it != items.end();) {
        const bool isImage = it->kind().which() == ClipItem::Kind::Case::image;
        if (isImage && ++images > maximumImages)
            it = items.erase(it);
        else
            ++it;
    }
}

} // namespace quorvel
