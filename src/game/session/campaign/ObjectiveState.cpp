/*
 * Saves one objective's progress and restores it after checking its name and state against what
 * the game knows. The whole record is read before the checks, and the object is replaced only once
 * they pass, so a rejected record leaves it unchanged.
 */
#include "game/session/campaign/ObjectiveState.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <memory>
#include <string>
#include <utility>

namespace vek {

void ObjectiveState::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteString(Name.view());
    out.WriteRaw(Id);
    out.WriteRaw(uint32_t(State));
    out.WriteRaw(Group);
    out.WriteRaw(Progress);
    out.WriteRaw(Target);
    out.WritePodVector(EntityIds);
    out.WriteBool(Hidden);
    out.WriteRaw(LastPosition.x);
    out.WriteRaw(LastPosition.y);
}

void ObjectiveState::Load(InputArchive& in, const DefinitionTable<MissionObjectiveDefinition>& objectives)
{
    in.ReadVersion(0);
    ObjectiveState read;
    // Interned only once known, so names in a bad save do not fill the string pool.
    const std::string name = in.ReadString();
    read.Id = in.ReadUInt32();
    // Kept unsigned until checked, so one comparison also rejects negatives: -1 reads as
    // 4294967295, which is not below 4.
    const uint32_t state = in.ReadUInt32();
    read.Group = in.ReadInt32();
    read.Progress = in.ReadInt32();
    read.Target = in.ReadInt32();
    in.ReadPodVector(read.EntityIds);
    read.Hidden = in.ReadBool();
    read.LastPosition.x = in.ReadFloat();
    read.LastPosition.y = in.ReadFloat();
    const std::shared_ptr<MissionObjectiveDefinition> objective = objectives.Find(name);
    InputArchive::Check(objective != nullptr, "Invalid objective definition");
    // Taken from the definition found, not from the text that was read.
    read.Name = objective->GetName();
    InputArchive::Check(state < 4, "Invalid objective state");
    read.State = int32_t(state);
    *this = std::move(read);
}

} // namespace vek
