/*
 * Orders two entries by the first key in which they differ, ending with the sequence so that
 * entries of one list never tie.
 */
#include "game/space/SpaceMapDrawEntry.h"

namespace vek {

bool SpaceMapDrawEntry::DrawsBefore(const SpaceMapDrawEntry& a, const SpaceMapDrawEntry& b)
{
    if (a.depth != b.depth)
        return a.depth > b.depth;
    if (a.order != b.order)
        return a.order < b.order;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if ((a.kind == kSprite || a.kind == kLabel) && a.group != b.group)
        return a.group < b.group;
    return a.sequence < b.sequence;
}

} // namespace vek
