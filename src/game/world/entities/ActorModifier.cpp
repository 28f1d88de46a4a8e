/*
 * Saves and restores one modifier on an actor, storing its definition by name and looking it up
 * again on load.
 */
#include "game/world/entities/ActorModifier.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/actors/ModifierDefinition.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

// RemainingRounds is declared before Definition, so roundsActive is read before the pointer is
// moved away; keep that order in the struct.
ActorModifier::ActorModifier(std::shared_ptr<const ModifierDefinition> definition)
    : RemainingRounds(definition->roundsActive), Definition(std::move(definition))
{
}

void ActorModifier::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(RemainingRounds);
    out.WriteBool(Fresh);
    out.WritePodVector(OngoingEffects);
    out.WriteRaw(Source);
    out.WriteCString(Definition ? Definition->GetName() : const_string_ref());
}

void ActorModifier::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    RemainingRounds = in.ReadInt32();
    Fresh = in.ReadBool();
    in.ReadPodVector(OngoingEffects);
    Source = in.ReadUInt32();
    const const_string_ref name = in.ReadInternedString();
    // The lookup shares the table's definition, and a missing one fails the load.
    Definition = ModifierDefinition::GetTable().Find(name);
    InputArchive::Check(Definition != nullptr, "Invalid modifier definition");
}

} // namespace vek
