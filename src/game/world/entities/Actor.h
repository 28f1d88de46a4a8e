#pragma once

#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/actions/Action.h"
#include "game/world/entities/ActorModifier.h"
#include "game/world/entities/GameObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {

class ActorDefinition;
class PerkData;
struct GraphNode;

// A unit of a battle: a game object with actions, perks, modifiers and movement state (object type 1).
// The turn, alert and movement values without names here are kept by the battle simulators.
class Actor : public GameObject
{
public:
    struct PathStep
    {
        iVector2 Tile;
    };

    // Row indices of the flag groups whose members have names.
    static constexpr size_t kPerformedActionFlag = 2; // of TurnFlags
    static constexpr size_t kInCoverFlag = 1;         // of PoseFlags
    static constexpr size_t kBlockAlertFlag = 1;      // of AlertFlags
    static constexpr size_t kSkipIntroFlag = 3;       // of AlertFlags

    Actor(std::shared_ptr<const ActorDefinition> definition, Random& random);
    ~Actor() override;

    void Save(OutputArchive& out) const override;
    // Rebuilds the perks and actions by name; an action whose definition is gone is left out and logged.
    // Throws InputArchive::CorruptData; the actor is not to be used after a throw.
    void Load(InputArchive& in) override;

    // The tile of the pending path's first step, else the entity's own.
    iVector2 GetTilePosition() const;
    // The empty name without a current action.
    const_string_ref GetCurrentActionName() const;

    bool IsInCover() const { return PoseFlags[kInCoverFlag]; }

    // Movement, not saved.
    const GraphNode* Node = nullptr;
    std::vector<PathStep> PendingPath;
    bool Landing = false;
    // Held by a queued wait (not saved).
    bool Waiting = false;

    std::vector<ActionPtr> Actions;
    ActionPtr CurrentAction;
    enum ActionStateType : int32_t
    {
        kNoAction = 0,
        kActionSelected = 1,
        kActionPerforming = 2,
    };
    int32_t ActionState = kNoAction;
    std::unordered_map<uint32_t, int32_t> Cooldowns; // by action id
    std::unordered_map<uint32_t, int32_t> Uses;      // by action id
    std::vector<std::shared_ptr<PerkData>> Perks;
    std::unordered_map<std::string, std::vector<ActorModifier>> Modifiers;
    const_string_ref Hat;
    const_string_ref Weapon;
    const_string_ref ActionWeapon; // empty: the actor fires its Weapon

    std::array<bool, 4> TurnFlags{};
    float AimAngle = 0.0f; // radians
    std::array<float, 2> AimValues{};
    int32_t DamageTakenThisTurn = 0;
    bool AimFlag = false;
    int32_t ShotsFired = 0;
    int32_t GuardState = 0;
    int32_t ActionsLeft = 0;
    float WalkDistanceLeft = 0.0f;
    std::array<bool, 5> PoseFlags{};
    bool Active = false;
    std::array<bool, 6> AlertFlags{};
    std::unordered_set<int32_t> IntegerSet;
    int32_t AlertValue = 0;
    float AlertTime = 0.0f;
    float AimTargetAngle = 0.0f; // radians
    // Kept by the aim code: a free-fire aim is under way, the line is blocked, the shot is being fired, the
    // aim may be confirmed.
    bool Aiming = false;
    bool AimBlocked = false;
    bool Firing = false;
    bool AimReady = false;
    std::vector<std::array<int32_t, 2>> Entries;
    std::unordered_set<const_string_ref> NameSet;
    // The effective definition; the actor simulator replaces it (and Definition) as a whole.
    std::shared_ptr<const ActorDefinition> ActorDef;
};

} // namespace vek
