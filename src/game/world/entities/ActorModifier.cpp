#include "game/world/entities/ActorModifier.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/actors/ModifierDefinition.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

ActorModifier::ActorModifier(std::shared_ptr<const ModifierDefinition> definition)
    : Duration(definition->roundsActive), Definition(std::move(definition))
{
}

void ActorModifier::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(Duration);
    out.WriteBool(Active);
    out.WritePodVector(Values);
    out.WriteRaw(Value);
    out.WriteCString(Definition ? Definition->GetName() : const_string_ref());
}

void ActorModifier::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    Duration = in.ReadInt32();
    Active = in.ReadBool();
    in.ReadPodVector(Values);
    Value = in.ReadInt32();
    const const_string_ref name = in.ReadInternedString();
    Definition = ModifierDefinition::GetTable().Find(name);
    InputArchive::Check(Definition != nullptr, "Invalid modifier definition");
}

} // namespace vek
