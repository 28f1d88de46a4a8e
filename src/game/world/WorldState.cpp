// The world's own record in a save.
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/campaign/ObjectiveStateList.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/world/World.h"

namespace vek {
namespace {

// LoadState reads versions 0 to 3: version 1 brought LastAlarmFlag, version 2 the four turn flags
// and version 3 the loot list. A new field needs a higher number here and a version test around
// its read, or older saves would be read out of step.
constexpr uint32_t kWorldStateVersion = 3;
constexpr uint32_t kAttachmentVersion = 0;
constexpr uint8_t kLootTakenVersion = 0;

} // namespace

// The fields go out in a fixed order without names or tags, so LoadState must read them in the
// same order and at the same widths. Moving one line here means moving its partner there.
void World::SaveState(OutputArchive& out) const
{
    out.WriteVarint(kWorldStateVersion);
    out.WriteRaw(LeaderActorId);
    out.WriteRaw(PlayerShipId);
    out.WriteRaw(EvacShipId);
    out.WritePodVector(CrewIds);
    out.WriteStringSet(LostCrew);
    out.WriteRaw(RoundNumber);
    SaveSequenceList(out, Sequences);
    out.WriteStringVector(TurnFactions);
    out.WriteRaw(CurrentFactionIndex);
    out.WritePodVector(TurnActorIds);
    out.WriteRaw(SelectedTurnActor);
    out.WriteCStringSet(Features);
    out.WriteString(EncounterLocation);
    SaveObjectiveStates(MissionObjectives, out);
    out.WriteRaw(EvacTileMapId);
    LootDraw.Save(out);
    out.WriteByte(uint8_t(EncounterState));
    out.WriteBool(AlarmRaised);
    out.WriteBool(AlarmActivated);
    out.WriteRaw(AlarmStep);
    out.WriteRaw(AlarmTimer);
    out.WriteByte(uint8_t(TurretState));
    out.WriteRaw(ReinforcementTier);
    out.WriteRaw(ReinforcementRounds);
    out.WriteRaw(ReinforcementBudget);
    out.WriteRaw(ReinforcementTierValue);
    out.WriteBool(LastAlarmFlag);
    out.WriteRaw(LastActionId);
    // The flag tells the reader whether two coordinates follow; without a forced tile the record
    // goes straight on to the attachments.
    out.WriteBool(ForcedMoveTile.has_value());
    if (ForcedMoveTile) {
        out.WriteRaw(ForcedMoveTile->x);
        out.WriteRaw(ForcedMoveTile->y);
    }
    out.WriteMap(
        Attachments, [](OutputArchive& o, uint32_t id) { o.WriteRaw(id); },
        [](OutputArchive& o, const Attachment& attachment) {
            o.WriteVarint(kAttachmentVersion);
            o.WriteRaw(attachment.CarrierId);
            o.WriteCString(attachment.Locator);
        });
    Spawns.Save(out);
    out.WriteRaw(EncounterStartTime);
    out.WriteCString(CurrentEncounter ? CurrentEncounter->GetName() : const_string_ref());
    out.WriteBool(EvacTurnEnded);
    out.WriteBool(ZoneTurnEnded);
    out.WriteBool(EndingPlayerTurn);
    out.WriteBool(BoardingPending);
    // The loot list carries its own version, written as one plain byte and not as a varint;
    // LoadState accepts exactly this number.
    out.WriteByte(kLootTakenVersion);
    out.WriteStringVector(LootTaken);
}

void World::LoadState(InputArchive& in)
{
    const uint32_t version = in.ReadVersion(kWorldStateVersion);
    LeaderActorId = in.ReadUInt32();
    PlayerShipId = in.ReadUInt32();
    EvacShipId = in.ReadUInt32();
    in.ReadPodVector(CrewIds);
    in.ReadStringSet(LostCrew);
    RoundNumber = in.ReadInt32();
    LoadSequenceList(in, Sequences);
    in.ReadStringVector(TurnFactions);
    CurrentFactionIndex = in.ReadInt32();
    in.ReadPodVector(TurnActorIds);
    SelectedTurnActor = in.ReadInt32();
    in.ReadInternedStringSet(Features);
    EncounterLocation = in.ReadString();
    LoadObjectiveStates(MissionObjectives, in);
    EvacTileMapId = in.ReadUInt32();
    LootDraw.Load(in);
    EncounterState = in.ReadU8();
    AlarmRaised = in.ReadBool();
    AlarmActivated = in.ReadBool();
    AlarmStep = in.ReadInt32();
    AlarmTimer = in.ReadInt32();
    TurretState = in.ReadU8();
    ReinforcementTier = in.ReadInt32();
    ReinforcementRounds = in.ReadInt32();
    ReinforcementBudget = in.ReadFloat();
    ReinforcementTierValue = in.ReadInt32();
    // A version-0 record runs straight from ReinforcementTierValue to LastActionId. Reading a flag
    // there would take a byte of the id and shift everything after it.
    if (version >= 1)
        LastAlarmFlag = in.ReadBool();
    LastActionId = in.ReadUInt32();
    ForcedMoveTile.reset();
    if (in.ReadBool()) {
        // x is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated; two reads inside the call could swap the coordinates.
        const int32_t x = in.ReadInt32();
        ForcedMoveTile = iVector2(x, in.ReadInt32());
    }
    in.ReadMap(
        Attachments, [](InputArchive& i) { return i.ReadUInt32(); },
        [](InputArchive& i) {
            i.ReadVersion(kAttachmentVersion);
            Attachment attachment;
            attachment.CarrierId = i.ReadUInt32();
            attachment.Locator = i.ReadInternedString();
            return attachment;
        });
    Spawns.Load(in);
    in.ReadRaw64(EncounterStartTime);
    const std::string encounter = in.ReadString();
    // An empty name stands for no current encounter and gives null. Any other name must be found
    // in the table, otherwise the check below fails.
    CurrentEncounter = encounter.empty() ? nullptr : EncounterDefinition::GetTable().Find(encounter);
    InputArchive::Check(encounter.empty() || CurrentEncounter != nullptr, "Invalid encounter definition");
    // Older records knew no turn flags; they read clear.
    const bool flags = version >= 2;
    // The && skips the read as well as the value: for a version-1 record all four flags become
    // false and the archive does not advance, so the next read still starts at the right byte.
    EvacTurnEnded = flags && in.ReadBool();
    ZoneTurnEnded = flags && in.ReadBool();
    EndingPlayerTurn = flags && in.ReadBool();
    BoardingPending = flags && in.ReadBool();
    // Older records kept no loot; nothing was taken.
    LootTaken.clear();
    if (version >= 3) {
        InputArchive::Check(in.ReadU8() == kLootTakenVersion, "Invalid version");
        in.ReadStringVector(LootTaken);
    }
    // Both states were stored above as plain bytes, so their ranges are tested here, where the
    // count itself is already refused. The record's fields have been assigned by then, so a throw
    // leaves the world partly replaced.
    InputArchive::Check(EncounterState < kEncounterStateCount, "Invalid EncounterState");
    InputArchive::Check(TurretState < kTurretStateCount, "Invalid TurretState");
}

} // namespace vek
