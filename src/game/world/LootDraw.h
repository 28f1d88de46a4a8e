#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The loot candidates drawn for the current encounter, and how many of them it gives.
struct LootDraw
{
    struct Entry
    {
        std::string Name;
        int32_t Value = 0;
    };

    std::vector<Entry> Entries;
    int32_t Count = 0;

    // Version 0, its entries each behind a version 0. Load throws InputArchive::CorruptData.
    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);
};

} // namespace vek
