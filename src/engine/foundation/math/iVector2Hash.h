#pragma once

#include "engine/foundation/math/iVector2.h"

#include <cstddef>
#include <cstdint>
#include <functional>

// Tiles as keys of hash sets and maps.
template <> struct std::hash<vek::iVector2>
{
    size_t operator()(const vek::iVector2& tile) const noexcept
    {
        const uint64_t packed = (uint64_t(uint32_t(tile.x)) << 32) | uint32_t(tile.y);
        return std::hash<uint64_t>()(packed);
    }
};
