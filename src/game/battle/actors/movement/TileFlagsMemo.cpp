/*
 * Asks the world on a tile's first lookup and keeps the answer for FlagsAt.
 */
#include "game/battle/actors/movement/TileFlagsMemo.h"

#include "game/world/World.h"

namespace vek {

void TileFlagsMemo::Reset(const World& world, iVector2 low, iVector2 high)
{
    // Not owned: the world must outlive the lookups.
    m_world = &world;
    m_flags.Reset(low, high, Known());
}

uint32_t TileFlagsMemo::LookUp(iVector2 tile, Known* known)
{
    const uint32_t flags = m_world->GetTileFlagsAt(tile, 0);
    // The true makes even flags of 0 count as known.
    if (known)
        *known = {flags, true};
    return flags;
}

} // namespace vek
