/*
 * Saves and restores a battle unit and answers a few questions about its tile, weapon and aim.
 * Save writes the GameObject part first and then a versioned record, which Load reads back in the
 * same order. The flag rows from the header give both directions the same pointer lists, so the
 * order of the flags is set in one place. Perks and actions are stored by definition name and
 * rebuilt through their factories: a perk then loads data of its own, while an action only gets
 * its id back.
 */
#include "game/world/entities/Actor.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Angle.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/actions/ActionFactory.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/mission/perks/PerkData.h"

#include <boost/format.hpp>

#include <cmath>
#include <utility>

namespace vek {
namespace {

// Load uses the version as an index into kPoseFlagsByVersion, so raising this number needs a new
// entry in that table too.
constexpr uint32_t kRecordVersion = 3;
// Before version 3 the perk and action counts were 64-bit.
constexpr uint32_t kFirst32BitCountVersion = 3;
// A version-0 record holds the first three pose flags, a version-1 record the first four.
constexpr size_t kPoseFlagsByVersion[] = {3, 4, 5, 5};
// The least bytes a saved perk (its name's length) and a saved action (that and its id) take.
constexpr size_t kMinPerkBytes = 1;
constexpr size_t kMinActionBytes = 5;
const char* const kPerformedActionTrigger = "has_performed_any_action";

template <size_t N> void WriteBools(OutputArchive& out, const std::array<const bool*, N>& flags)
{
    for (const bool* flag : flags)
        out.WriteBool(*flag);
}

// A smaller count fills only the leading flags and leaves the others as they were. It must not
// exceed N, since the array is indexed without a check.
template <size_t N> void ReadBools(InputArchive& in, const std::array<bool*, N>& flags, size_t count = N)
{
    for (size_t i = 0; i < count; ++i)
        *flags[i] = in.ReadBool();
}

void WriteCounters(OutputArchive& out, const std::unordered_map<uint32_t, int32_t>& counters)
{
    out.WriteMap(
        counters, [](OutputArchive& archive, uint32_t id) { archive.WriteRaw(id); },
        [](OutputArchive& archive, int32_t counter) { archive.WriteRaw(counter); });
}

void ReadCounters(InputArchive& in, std::unordered_map<uint32_t, int32_t>& counters)
{
    in.ReadMap(
        counters, [](InputArchive& archive) { return archive.ReadUInt32(); },
        [](InputArchive& archive) { return archive.ReadInt32(); });
}

// A raw count, refused before anything is reserved when the remaining bytes cannot hold that many.
size_t ReadListCount(InputArchive& in, uint32_t version, size_t minimumElementBytes)
{
    uint32_t count = 0;
    if (version >= kFirst32BitCountVersion) {
        count = in.ReadUInt32();
    } else {
        uint64_t wide = 0;
        in.ReadRaw64(wide);
        count = static_cast<uint32_t>(wide);
    }
    // Dividing the remaining bytes avoids a product that could overflow. With 12 bytes left and 5
    // per action, 12 / 5 gives 2, so a count of 3 is refused.
    InputArchive::Check(count <= in.Buffer().Remaining() / minimumElementBytes, "Unexpected end of stream");
    return count;
}

std::vector<std::shared_ptr<PerkData>> ReadPerks(InputArchive& in, uint32_t version)
{
    const size_t count = ReadListCount(in, version, kMinPerkBytes);
    std::vector<std::shared_ptr<PerkData>> perks;
    perks.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<PerkData> perk = PerkData::Create(in.ReadString());
        // An unknown perk cannot be skipped as an unknown action is: its own data follows the
        // name, and only the perk object knows how to read past it.
        InputArchive::Check(perk != nullptr, "Invalid Perk type.");
        perk->Load(in);
        perks.push_back(std::move(perk));
    }
    return perks;
}

std::vector<ActionPtr> ReadActions(InputArchive& in, uint32_t version)
{
    const size_t count = ReadListCount(in, version, kMinActionBytes);
    std::vector<ActionPtr> actions;
    actions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = in.ReadString();
        const uint32_t id = in.ReadUInt32();
        ActionPtr action = CreateAction(name);
        // The name and id have both been read by now, so leaving the action out keeps the archive
        // at the next entry. The result may therefore hold fewer actions than count.
        if (!action) {
            LogHandler::Log(
                LogChannel::kSystem, LogHandler::kWarning,
                (boost::format("Saved action '%1%' has no definition any more; left out") % name).str());
            continue;
        }
        // Cooldowns and Uses are keyed by action id, so the saved id must replace the new action's
        // own for those entries to keep matching.
        action->Id = id;
        actions.push_back(std::move(action));
    }
    return actions;
}

} // namespace

// Hat and Weapon are declared before ActorDef and so are initialized first, while definition still
// points to something. Declaring ActorDef ahead of them would move the pointer away before they
// read it.
Actor::Actor(std::shared_ptr<const ActorDefinition> definition, Random& random)
    : GameObject(kActor, definition, random), Hat(definition->hat), Weapon(definition->weapon),
      ActorDef(std::move(definition))
{
    // These are starting values from the definition; Load overwrites both with the saved alert
    // row.
    NeverActivate = ActorDef->blockAlert;
    NoIntro = ActorDef->skipIntro;
}

Actor::~Actor() = default;

iVector2 Actor::GetTilePosition() const
{
    // While steps remain, the actor counts as being on the tile where its walk ends, not where its
    // body is. During the last step the list may already be empty, and then the entity's own tile
    // is used.
    if (!WalkPath.steps.empty())
        return GetWalkDestination();
    return Entity::GetTilePosition();
}

bool Actor::CanUseWeaponAttacks(const Actor& actor)
{
    return actor.Weapon.empty() || !actor.ActorDef->weaponSecondary.empty() ||
           (actor.CurrentAction && actor.CurrentAction->Definition->applyDamageBonuses);
}

float Actor::NormalizeAimAngle(const Actor& actor, float angle)
{
    // Mirroring comes before wrapping because it can give a negative angle: 3pi/2 becomes -pi/2,
    // which wraps back to 3pi/2. An aim of pi/4 becomes 3pi/4. A facing x of exactly 0 is not
    // mirrored.
    if (actor.Facing.x < 0.0f && actor.Definition->directionMode == kDirectionFlipX)
        angle = kPi - angle;
    // fmod keeps the sign of its first argument, so a negative angle stays negative and needs one
    // full turn added below.
    const float wrapped = std::fmod(angle, kTwoPi);
    return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

const_string_ref Actor::GetCurrentActionName() const
{
    if (!CurrentAction)
        return {};
    return CurrentAction->Definition->GetName();
}

void Actor::Save(OutputArchive& out) const
{
    GameObject::Save(out);
    out.WriteVarint(kRecordVersion);
    WriteBools(out, TurnRow());
    out.WriteRaw(AimAngle);
    out.WriteRaw(AimValues);
    out.WriteRaw(DamageTakenThisTurn);
    out.WriteBool(AimFlag);
    out.WriteRaw(ShotsFired);
    out.WriteRaw(GuardState);
    out.WriteRaw(ActionsLeft);
    out.WriteRaw(WalkDistanceLeft);
    WriteBools(out, PoseRow());
    out.WriteMap(
        Modifiers, [](OutputArchive& archive, const std::string& key) { archive.WriteString(key); },
        [](OutputArchive& archive, const std::vector<ActorModifier>& records) {
            archive.WriteVector(records,
                                [](OutputArchive& a, const ActorModifier& record) { record.Save(a); });
        });
    out.WriteCString(Hat);
    out.WriteCString(Weapon);
    out.WriteCString(ActionWeapon);
    WriteCounters(out, Cooldowns);
    WriteCounters(out, Uses);
    WriteBools(out, AlertRow());
    out.WriteUInt32Set(IntegerSet);
    out.WriteRaw(AlertValue);
    out.WriteRaw(AlertTime);
    out.WriteRaw(AimTargetAngle);
    out.WritePodVector(Entries);
    out.WriteCStringSet(DisabledActions);
    // The count is cast to 32 bits so that the record does not depend on the width of size_t;
    // ReadListCount expects this width from version 3 on.
    out.WriteRaw(static_cast<uint32_t>(Perks.size()));
    for (const auto& perk : Perks) {
        out.WriteCString(perk->Definition->GetName());
        perk->Save(out);
    }
    out.WriteRaw(static_cast<uint32_t>(Actions.size()));
    for (const ActionPtr& action : Actions) {
        out.WriteCString(action->Definition->GetName());
        out.WriteRaw(action->Id);
    }
}

void Actor::Load(InputArchive& in)
{
    GameObject::Load(in);
    const uint32_t version = in.ReadVersion(kRecordVersion);
    ReadBools(in, TurnRow());
    AimAngle = in.ReadFloat();
    // The two floats are read as one 64-bit block, matching the eight bytes that Save writes for
    // the pair.
    in.ReadRaw64(AimValues);
    DamageTakenThisTurn = in.ReadInt32();
    AimFlag = in.ReadBool();
    ShotsFired = in.ReadInt32();
    GuardState = in.ReadInt32();
    ActionsLeft = in.ReadInt32();
    WalkDistanceLeft = in.ReadFloat();
    // A version-0 record stops after Charging, so AimLocked and TurningAim keep the values they
    // had; a version-1 record lacks only TurningAim.
    ReadBools(in, PoseRow(), kPoseFlagsByVersion[version]);
    in.ReadMap(
        Modifiers, [](InputArchive& archive) { return archive.ReadString(); },
        [](InputArchive& archive) {
            std::vector<ActorModifier> records;
            archive.ReadVector(records, [](InputArchive& a, ActorModifier& record) { record.Load(a); });
            return records;
        });
    Hat = in.ReadInternedString();
    Weapon = in.ReadInternedString();
    ActionWeapon = in.ReadInternedString();
    ReadCounters(in, Cooldowns);
    ReadCounters(in, Uses);
    ReadBools(in, AlertRow());
    in.ReadUInt32Set(IntegerSet);
    AlertValue = in.ReadInt32();
    AlertTime = in.ReadFloat();
    AimTargetAngle = in.ReadFloat();
    in.ReadPodVector(Entries);
    in.ReadInternedStringSet(DisabledActions);
    // The trigger is not read from this record but raised again from PerformedAction, so this must
    // come after the turn row is read.
    if (PerformedAction)
        RaiseAnimationTrigger(kPerformedActionTrigger);
    Perks = ReadPerks(in, version);
    Actions = ReadActions(in, version);
}

} // namespace vek
