#pragma once

#include <array>
#include <cstdint>

namespace vek {

class ItemDefinition;

// What the shop sells on one object: the item and its five terms.
struct CostRecord
{
    const ItemDefinition* Item = nullptr;
    std::array<int64_t, 5> Terms{};

    bool IsSet() const
    {
        if (!Item)
            return false;
        for (const int64_t term : Terms)
            if (term != 0)
                return true;
        return false;
    }
};

} // namespace vek
