/*
 * Saves and restores the drawn loot entries and their count, with Save and Load going through the
 * fields in the same order.
 */
#include "game/world/LootDraw.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kLootDrawVersion = 0;
constexpr uint32_t kEntryVersion = 0;

} // namespace

void LootDraw::Save(OutputArchive& out) const
{
    out.WriteVarint(kLootDrawVersion);
    out.WriteVector(Entries, [](OutputArchive& o, const Entry& entry) {
        o.WriteVarint(kEntryVersion);
        o.WriteString(entry.Name);
        // Written at its fixed 32-bit width, which ReadInt32 in Load relies on.
        o.WriteRaw(entry.Value);
    });
    out.WriteRaw(Count);
}

void LootDraw::Load(InputArchive& in)
{
    in.ReadVersion(kLootDrawVersion);
    in.ReadVector(Entries, [](InputArchive& i, Entry& entry) {
        i.ReadVersion(kEntryVersion);
        entry.Name = i.ReadString();
        entry.Value = i.ReadInt32();
    });
    // Assigned last, so it keeps its old value when the entries fail to read.
    Count = in.ReadInt32();
}

} // namespace vek
