/*
 * Keeps a running remainder per actor name, which Take lowers and Return raises.
 */
#include "game/world/generator/SpawnQuota.h"

#include "game/world/SpawnCounter.h"

namespace vek {

int32_t& SpawnQuota::RemainingOf(const_string_ref actorName)
{
    const auto found = m_remaining.find(actorName);
    if (found != m_remaining.end())
        return found->second;
    // The counter is read once per name; later calls use the stored number, even after it reaches
    // 0.
    return m_remaining[actorName] = m_counter.GetRemaining(actorName.view(), 0);
}

bool SpawnQuota::Take(const_string_ref actorName)
{
    int32_t& remaining = RemainingOf(actorName);
    if (remaining < 1)
        return false;
    --remaining;
    return true;
}

void SpawnQuota::Return(const_string_ref actorName)
{
    ++RemainingOf(actorName);
}

} // namespace vek
