/*
 * Compares items field by field, letting QImage's cacheKey stand for the pixels; two absent
 * thumbnails match.
 */
#include "services/TrayItem.h"

namespace quorvel {

bool TrayItem::operator==(const TrayItem& other) const
{
    if (id != other.id || url != other.url || thumbnail.has_value() != other.thumbnail.has_value())
        return false;
    return !thumbnail || thumbnail->cacheKey() == other.thumbnail->cacheKey();
}

} // namespace quorvel
