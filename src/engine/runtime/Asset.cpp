/*
 * Turns persistence words into asset levels, matching case exactly, and defines the defaulted
 * destructor of Asset.
 */
#include "engine/runtime/Asset.h"

namespace vek {

Asset::~Asset() = default;

int32_t ParseAssetPersistence(const std::string& text)
{
    if (text == "state" || text == "high")
        return Asset::kPersistenceState;
    if (text == "forever")
        return Asset::kPersistenceForever;
    return Asset::kPersistenceNormal;
}

} // namespace vek
