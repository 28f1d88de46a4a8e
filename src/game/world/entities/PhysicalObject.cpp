/*
 * Builds loose physics objects from their definitions and saves and loads them, motion included.
 * The base record restores the position; this one adds the visuals, ropes, fade and the body's
 * velocity, angle and spin. Load needs an object already constructed from its definition, as the
 * record does not name it. Outline, TextureName, Placement and Segments are not in the record
 * either.
 */
#include "game/world/entities/PhysicalObject.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/world/entities/EntityFade.h"

#include <cmath>
#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 1;

// Infinity is rejected along with NaN.
float ReadFinite(InputArchive& in)
{
    const float value = in.ReadFloat();
    InputArchive::Check(std::isfinite(value), "Invalid motion value");
    return value;
}

} // namespace

// Definition is declared last in the class, so the parameter is moved from only after the other
// members have read it; the body has to use Definition.
PhysicalObject::PhysicalObject(std::shared_ptr<const PhysicalObjectDefinition> definition, Random& random)
    : Entity(EntityType::PhysicalObject, random), RenderPriority(definition->visuals.RenderPriority),
      FadeCountdown(MakeEntityFade(definition->fadeTime, definition->fadeDelay)),
      HasReplacement(!definition->replacementWhenStill.empty()), Definition(std::move(definition))
{
    Body.CollisionCategory = Definition->collisionType;
    Body.CollideAgainst = Definition->collideAgainst;
}

void PhysicalObject::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    // The elements are written as they lie in memory, so changing the layout of RopeEnds changes
    // the record and calls for a new version.
    out.WritePodVector(Ropes);
    out.WriteCString(VisualName);
    out.WriteRaw(VisualScale);
    out.WriteCString(SecondVisualName);
    out.WriteRaw(VisualParameters);
    out.WriteRaw(RenderPriority);
    out.WritePodVector(Entries);
    FadeCountdown.Save(out);
    out.WriteBool(SimFlag);
    out.WriteBool(HasReplacement);
    out.WriteCString(SimName);
    out.WriteRaw(Body.GetVelocity());
    out.WriteRaw(Body.GetAngle());
    out.WriteRaw(Body.GetAngularVelocity());
}

void PhysicalObject::Load(InputArchive& in)
{
    Entity::Load(in);
    // The version matters only to the fade countdown below; the other fields are read alike for 0
    // and 1.
    const uint32_t version = in.ReadVersion(kRecordVersion);
    in.ReadPodVector(Ropes);
    VisualName = in.ReadInternedString();
    in.ReadRaw64(VisualScale);
    SecondVisualName = in.ReadInternedString();
    // The array's size is not stored, so changing it from 48 would shift every field that follows.
    in.ReadBytes(VisualParameters.data(), VisualParameters.size());
    RenderPriority = in.ReadInt32();
    in.ReadPodVector(Entries);
    FadeCountdown = ReadEntityFade(in, version);
    SimFlag = in.ReadBool();
    HasReplacement = in.ReadBool();
    SimName = in.ReadInternedString();
    fpVector2 velocity;
    // Saved as one raw vector, but read as two floats in x, y order so that each one is checked.
    velocity.x = ReadFinite(in);
    velocity.y = ReadFinite(in);
    const float angle = ReadFinite(in);
    const float angularVelocity = ReadFinite(in);
    // Physics is handed only finite values: a NaN would spread through the whole world step.
    Body.SetVelocity(velocity);
    // The setters run after all four reads, so a bad value in the last one leaves the body's
    // motion unchanged.
    Body.SetAngle(angle);
    Body.SetAngularVelocity(angularVelocity);
}

} // namespace vek
