/*
 * Builds game objects from their definitions, tracks their animation state and visuals, and saves
 * and loads them. The constructor copies starting values out of the shared definition; from then
 * on the object changes its own copies. Load expects an object already constructed from its
 * definition, since the record holds neither the definition nor the animation machine, only the
 * name of the machine's current state. Derived classes put their own fields after this record.
 */
#include "game/world/entities/GameObject.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/behavior/BehaviorMachine.h"
#include "game/definitions/presentation/AnimationDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/world/entities/EntityFade.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vek {
namespace {

// Version 0 records differ in how the fade countdown is stored, which ReadEntityFade sorts out;
// the other fields are read alike for both versions.
constexpr uint32_t kRecordVersion = 1;
constexpr uint32_t kActivationVersion = 0;
constexpr int32_t kOccupancyStates = 4;

std::shared_ptr<BehaviorMachine> MakeAnimationMachine(const_string_ref animation)
{
    // No animation name means no machine, so the methods below test AnimationMachine for null
    // before using it.
    if (animation.empty())
        return nullptr;
    const AnimationMachineMap& machines = GetAnimationMachines();
    const auto found = machines.find(animation.c_str());
    if (found == machines.end() || !found->second)
        throw std::out_of_range("vek::unordered_map::at");
    // The registry's machine serves as a prototype: each object gets its own copy, so its state
    // changes do not reach other objects.
    return std::make_shared<BehaviorMachine>(*found->second, nullptr);
}

// Both ends of the range can come up.
int32_t DrawTrapStartRound(const iVector2& range, Random& random)
{
    // The generator's upper bound is exclusive, so a range of 2 to 4 is drawn with the bound 5.
    // Adding in unsigned arithmetic avoids signed overflow when y is 2147483647.
    const auto pastEnd = static_cast<int32_t>(static_cast<uint32_t>(range.y) + 1u);
    return random.RangeInt(range.x, pastEnd);
}

// The activation has a version of its own, separate from the object's; LoadActivation must read
// the fields in this order.
void SaveActivation(OutputArchive& out, const GameObject::ActivationState& activation)
{
    out.WriteVarint(kActivationVersion);
    out.WriteBool(activation.Active);
    out.WriteBool(activation.Enabled);
    out.WriteCString(activation.FirstName);
    out.WriteCString(activation.SecondName);
    out.WriteRaw(activation.Value);
    out.WriteBool(activation.Flag);
}

GameObject::ActivationState LoadActivation(InputArchive& in)
{
    in.ReadVersion(kActivationVersion);
    GameObject::ActivationState activation;
    activation.Active = in.ReadBool();
    activation.Enabled = in.ReadBool();
    activation.FirstName = in.ReadInternedString();
    activation.SecondName = in.ReadInternedString();
    activation.Value = in.ReadInt32();
    activation.Flag = in.ReadBool();
    return activation;
}

} // namespace

// Members are initialized in the order the class declares them, not the order listed here.
// Definition is declared after the members that read the parameter, so the move happens last;
// moving its declaration up would leave them dereferencing a null pointer. The body therefore uses
// Definition and not the emptied parameter. The base class draws RandomValue first, then the
// trap's start round is drawn.
GameObject::GameObject(GameObjectTypeEnum objectType, std::shared_ptr<const GameObjectDefinition> definition,
                       Random& random)
    : Entity(EntityType::GameObject, random), ObjectType(objectType),
      AnimationMachine(MakeAnimationMachine(definition->visuals.Animation)), HitPoints(definition->hitPoints),
      NoHitPoints(definition->hitPoints == 0), Faction(definition->faction), ArmorType(definition->armorType),
      TurnsAlive(definition->turnsAlive),
      FadeCountdown(MakeEntityFade(definition->fadeTime, definition->fadeDelay)),
      TrapStartRound(DrawTrapStartRound(definition->trapUpdateRoundStart, random)),
      Definition(std::move(definition))
{
    Anchor = Definition->tileAnchor;
    Body.CollisionCategory = Definition->collisionType;
    Activation.Active = Definition->interactActive;
}

GameObject::~GameObject() = default;

VisualRig& GameObject::GetVisualRig()
{
    // The definition is shared, so changes go to a private copy. Calling this merely to look also
    // makes the copy, and Save then writes the whole rig. A Load without a rig drops the copy,
    // which ends the life of references handed out earlier.
    if (!OwnVisualRig)
        OwnVisualRig = Definition->visuals;
    return *OwnVisualRig;
}

void GameObject::AddVisualPart(const VisualPart& part)
{
    // Names are not checked for duplicates: adding "a" twice keeps both parts, and one
    // RemoveVisualPart("a") takes both away.
    VisualParts.push_back(part);
    VisualsDirty = true;
}

void GameObject::RemoveVisualPart(const_string_ref name)
{
    VisualsDirty = true;
    std::erase_if(VisualParts, [name](const VisualPart& part) { return part.Name == name; });
}

int GameObject::IsInAnimationState(const std::string& name) const
{
    if (!AnimationMachine)
        return 2;
    return GetAnimationStateName() == name ? 1 : 0;
}

void GameObject::RaiseAnimationTrigger(const std::string& trigger)
{
    if (!AnimationMachine)
        return;
    AnimationMachine->RaiseEvent(trigger);
    // The mark is set whether or not the trigger led to another state.
    if (ObjectType != kActor)
        AnimationChanged = true;
}

std::string GameObject::GetAnimationStateName() const
{
    if (!AnimationMachine)
        return {};
    // The base's name is the machine's own current state; the machine's override gives the innermost one.
    return AnimationMachine->BehaviorMachineState::GetName();
}

void GameObject::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(Facing);
    out.WriteRaw(HitPoints);
    out.WriteBool(NoHitPoints);
    out.WriteBool(SuppressDestructionSpawn);
    out.WriteBool(SuppressDestructionCamera);
    out.WriteByte(static_cast<uint8_t>(OccupancyState));
    out.WriteCString(Faction);
    out.WriteCString(ArmorType);
    out.WriteCString(SimName);
    Properties.Save(out);
    out.WriteRaw(SimValue);
    out.WriteRaw(TurnsAlive);
    FadeCountdown.Save(out);
    out.WriteBool(SimFlag);
    out.WriteRaw(TrapValue);
    out.WriteRaw(TrapStartRound);
    out.WriteRaw(TrapCounter);
    out.WriteRaw(ObjectiveId);
    SaveActivation(out, Activation);
    // The flag tells Load whether a rig follows; without one the object goes on using its
    // definition's.
    out.WriteBool(OwnVisualRig.has_value());
    if (OwnVisualRig)
        OwnVisualRig->Save(out);
    // Without a machine this writes an empty string, which Load takes as no state to restore.
    out.WriteString(GetAnimationStateName());
}

void GameObject::Load(InputArchive& in)
{
    Entity::Load(in);
    const uint32_t version = in.ReadVersion(kRecordVersion);
    in.ReadRaw64(Facing);
    HitPoints = in.ReadInt32();
    NoHitPoints = in.ReadBool();
    SuppressDestructionSpawn = in.ReadBool();
    SuppressDestructionCamera = in.ReadBool();
    // Read as an unsigned byte, it cannot be negative, so the check below needs only the upper
    // bound: 3 passes, 4 is rejected.
    const int32_t occupancy = static_cast<int32_t>(in.ReadU8());
    Faction = in.ReadInternedString();
    ArmorType = in.ReadInternedString();
    SimName = in.ReadInternedString();
    Properties.Load(in);
    SimValue = in.ReadFloat();
    TurnsAlive = in.ReadInt32();
    FadeCountdown = ReadEntityFade(in, version);
    SimFlag = in.ReadBool();
    TrapValue = in.ReadFloat();
    TrapStartRound = in.ReadInt32();
    TrapCounter = in.ReadInt32();
    ObjectiveId = in.ReadInt32();
    Activation = LoadActivation(in);
    if (in.ReadBool()) {
        // The rig is filled in a local, so a throw halfway leaves OwnVisualRig without a partly
        // read one.
        VisualRig rig;
        rig.Load(in);
        OwnVisualRig = std::move(rig);
    } else {
        OwnVisualRig.reset();
    }
    const std::string state = in.ReadString();
    InputArchive::Check(occupancy < kOccupancyStates, "Invalid enum value");
    OccupancyState = occupancy;
    // A machine, if there is one, then stays in the state it already has.
    if (state.empty())
        return;
    // A state was saved but the definition this object was built from names no animation, so the
    // two do not match.
    InputArchive::Check(AnimationMachine != nullptr, "Missing animation machine");
    try {
        AnimationMachine->SetState(state);
    } catch (const CheckReleaseError&) {
        // A state the machine lacks is bad data, not a broken program.
        InputArchive::Fail("Invalid animation state");
    }
}

} // namespace vek
