/*
 * Writes and reads the campaign header as a version number followed by its fields. The fields
 * carry no names in the stream, so both methods must handle them in the same order.
 */
#include "game/session/saves/PersistentHeader.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <utility>

namespace vek {

void PersistentHeader::SaveHeader(OutputArchive& out) const
{
    // A new field goes at the end under a higher number, with a matching version test in
    // LoadHeader and a higher limit there.
    out.WriteVarint(3);
    out.WriteRaw(TotalPlayTime);
    out.WriteRaw(CampaignPlayTime);
    out.WriteString(Difficulty);
    out.WriteRaw(TerritoryIndex);
    out.WriteRaw(LowestDifficultyIndex);
    out.WriteRaw(MissionsFailed);
    out.WriteRaw(Reputation);
    out.WriteRaw(RoundsPlayed);
    out.WriteBool(NewCampaignPending);
    out.WriteBool(NewGamePlus);
    out.WriteRaw(PackedBuildVersion);
    out.WriteStringSet(ContentPacks);
    out.WriteStringSet(AnnouncedBundles);
}

void PersistentHeader::LoadHeader(InputArchive& in, const DefinitionTable<DifficultyDefinition>& difficulties)
{
    const uint32_t version = in.ReadVersion(3);
    // Reading into a copy means a throw halfway leaves this header untouched, and fields that the
    // stream lacks start from the current values.
    PersistentHeader read = *this;
    in.ReadRaw64(read.TotalPlayTime);
    in.ReadRaw64(read.CampaignPlayTime);
    read.Difficulty = in.ReadString();
    read.TerritoryIndex = in.ReadUInt32();
    read.LowestDifficultyIndex = in.ReadUInt32();
    read.MissionsFailed = in.ReadInt32();
    read.Reputation = in.ReadInt32();
    read.RoundsPlayed = in.ReadInt32();
    read.NewCampaignPending = in.ReadBool();
    read.NewGamePlus = in.ReadBool();
    if (version >= 1)
        read.PackedBuildVersion = in.ReadInt32();
    if (version >= 2)
        in.ReadStringSet(read.ContentPacks);
    if (version >= 3)
        in.ReadStringSet(read.AnnouncedBundles);
    InputArchive::Check(difficulties.Find(read.Difficulty) != nullptr, "Invalid difficulty");
    *this = std::move(read);
}

} // namespace vek
