#include "game/battle/actors/movement/TileFlagsMemo.h"

#include "game/world/World.h"

namespace vek {

void TileFlagsMemo::Reset(const World& world, iVector2 low, iVector2 high)
{
    m_world = &world;
    m_flags.Reset(low, high, std::nullopt);
}

uint32_t TileFlagsMemo::FlagsAt(iVector2 tile)
{
    std::optional<uint32_t>* known = m_flags.At(tile);
    if (!known)
        return m_world->GetTileFlagsAt(tile, 0);
    if (!*known)
        *known = m_world->GetTileFlagsAt(tile, 0);
    return **known;
}

} // namespace vek
