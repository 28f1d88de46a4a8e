/*
 * Saves and restores the per-encounter results and keeps a campaign-wide reputation total in step
 * with them. Save and load mirror each other field by field, so a change to one needs the same
 * change in the other. Loading leaves the header's total alone; that total moves only when a
 * result goes through the counter.
 */
#include "game/session/campaign/EncounterProgress.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/session/saves/PersistentHeader.h"

namespace vek {

void SaveEncounterProgress(const EncounterProgressMap& encounters, OutputArchive& out)
{
    out.WriteVarint(0);
    out.WriteMap(
        encounters, [](OutputArchive& o, const std::string& name) { o.WriteString(name); },
        [](OutputArchive& o, const EncounterProgress& encounter) {
            o.WriteVarint(0);
            o.WriteUInt32Set(encounter.Taken);
            o.WriteBool(encounter.Visited);
            o.WriteBool(encounter.Completed);
            o.WriteRaw(encounter.Reputation);
            o.WriteRaw(encounter.MaxReputation);
        });
}

void LoadEncounterProgress(EncounterProgressMap& encounters, InputArchive& in)
{
    in.ReadVersion(0);
    in.ReadMap(
        encounters, [](InputArchive& i) { return i.ReadString(); },
        [](InputArchive& i) {
            EncounterProgress encounter;
            i.ReadVersion(0);
            i.ReadUInt32Set(encounter.Taken);
            encounter.Visited = i.ReadBool();
            encounter.Completed = i.ReadBool();
            // Reputation comes before MaxReputation in the stream, the reverse of their
            // declaration order.
            encounter.Reputation = i.ReadInt32();
            encounter.MaxReputation = i.ReadInt32();
            return encounter;
        });
}

void Counter::SetAndAccumulate(EncounterProgress& encounter, int32_t value, PersistentHeader& header)
{
    // Wraps like the 32-bit counters it mirrors instead of overflowing.
    header.Reputation = int32_t(int64_t(header.Reputation) + int64_t(value) - int64_t(encounter.Reputation));
    // Assigned last, since the total needs the old value: total 10, old 3, new 5 gives 12.
    encounter.Reputation = value;
}

} // namespace vek
