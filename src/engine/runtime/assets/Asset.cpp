/*
 * Raises an asset's persistence without a lock and parses persistence words into levels.
 */
#include "engine/runtime/assets/Asset.h"

namespace vek {

Asset::~Asset() = default;

void Asset::RaisePersistence(int32_t level) const
{
    int32_t current = m_persistence.load(std::memory_order_acquire);
    // A failed exchange reloads current, so the loop also ends once another thread stored an equal
    // or higher level.
    while (current < level &&
           !m_persistence.compare_exchange_weak(current, level, std::memory_order_acq_rel)) {
    }
}

int32_t ParseAssetPersistence(const std::string& text)
{
    if (text == "state" || text == "high")
        return Asset::kPersistenceState;
    if (text == "forever")
        return Asset::kPersistenceForever;
    return Asset::kPersistenceNormal;
}

} // namespace vek
