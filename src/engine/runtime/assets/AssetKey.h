#pragma once

#include "engine/foundation/text/const_string_ref.h"

#include <functional>
#include <typeindex>

namespace vek {

// Cache key of an asset: equal when both the type and the interned name pointer are equal.
struct AssetKey
{
    std::type_index type;
    const_string_ref name;

    friend bool operator==(const AssetKey& a, const AssetKey& b)
    {
        return a.type == b.type && a.name == b.name;
    }
};

} // namespace vek

template <> struct std::hash<vek::AssetKey>
{
    size_t operator()(const vek::AssetKey& key) const noexcept
    {
        const size_t typeHash = std::hash<std::type_index>()(key.type);
        const size_t nameHash = std::hash<vek::const_string_ref>()(key.name);
        return typeHash ^ (nameHash + 0x9e3779b9 + (typeHash << 6) + (typeHash >> 2));
    }
};
