/*
 * Builds effects and keeps their saved record: the entity's base record, then a version and the
 * effect's own fields. The record carries no field names, so Save and Load must go through the
 * fields in the same order. The definition is not written, so Load fills an effect that was
 * already constructed with one.
 */
#include "game/world/entities/Effect.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

Effect::Effect(std::shared_ptr<const EffectDefinition> definition, Random& random, float angle,
               float parameter)
    : Entity(EntityType::Effect, random), Angle(angle), Parameter(parameter),
      Definition(std::move(definition))
{
}

void Effect::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteString(StartEvent);
    out.WriteString(StopEvent);
    out.WriteString(ToggleEvent);
    out.WriteRaw(AttachedEntityId);
    out.WriteCString(AttachLocator);
    out.WriteRaw(Angle);
    out.WriteRaw(Parameter);
    out.WriteRaw(Scale);
    // Load reads these flags back by position alone. Cull, Stopped, AlwaysShown and Depth stay out
    // of the record.
    for (const bool flag : {PlaysForGood, PlacedFromLevel, Finished, Playing, Restart, DetachFlags,
                            KeepWhenFinished, EmitterFlag})
        out.WriteBool(flag);
}

void Effect::Load(InputArchive& in)
{
    Entity::Load(in);
    in.ReadVersion(kRecordVersion);
    StartEvent = in.ReadString();
    StopEvent = in.ReadString();
    ToggleEvent = in.ReadString();
    AttachedEntityId = in.ReadUInt32();
    AttachLocator = in.ReadInternedString();
    Angle = in.ReadFloat();
    Parameter = in.ReadFloat();
    in.ReadRaw64(Scale);
    for (bool* flag : {&PlaysForGood, &PlacedFromLevel, &Finished, &Playing, &Restart, &DetachFlags,
                       &KeepWhenFinished, &EmitterFlag})
        *flag = in.ReadBool();
    // StartEvent has been restored by now: a saved Playing of true turns false if it names an
    // event and stays true if it is empty.
    if (Playing && !StartEvent.empty())
        Playing = false;
}

} // namespace vek
