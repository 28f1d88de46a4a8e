#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "game/battle/SimulatorTrace.h"
#include "game/battle/objects/HitTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class Actor;
class BodyPartDefinition;
class Entity;
class GameObject;
class Simulator;
class World;
struct DamageInfo;
struct UpdateInfo;
struct UserInput;

// The rules of game objects: how a hit turns into damage, what damage does to an object or an actor, and
// what happens when an object's hit points are gone or it is removed. Every hit of a battle ends here.
class GameObjectSimulator
{
public:
    // The switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // Hits on the player's faction do not land.
        bool invincible = false;
    };
    static DebugFlags& GetDebugFlags();

    GameObjectSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    void Update(const UpdateInfo&) {}
    bool HandleInput(UserInput&) { return false; }

    // One hit. False when it did not land, and nothing changed then. The seed, which the caller picks per
    // hit, feeds the critical roll alone, so the roll is repeatable.
    bool ApplyHit(uint32_t targetId, const DamageInfo& hit, const HitSource& source, int32_t seed);
    // The same computation without its effects, for the aim preview and the weapon fire; an object that
    // keeps a minimum of hit points also counts as ineffective.
    bool PredictHitDamage(uint32_t targetId, const DamageInfo& hit, const HitSource& source, int32_t seed,
                          HitResult& result);
    // The computation both share; the target found is handed out. False when the hit does not land.
    bool ComputeDamage(uint32_t targetId, GameObject*& target, const DamageInfo& hit, const HitSource& source,
                       int32_t seed, bool predicting, HitResult& result);
    // The damage type's multiplier against the armour type ("Default" for an unknown type); for friendly
    // fire also the type's friendly-fire multiplier.
    static float GetDamageTypeMultiplier(const DamageInfo& hit, std::string_view armorType,
                                         bool friendlyFire);
    // The part's row, else the row of the text before its first '.' or '_', else the default row for actors
    // or for other objects; null when even that is missing.
    static const BodyPartDefinition* FindBodyPart(const GameObject& object, std::string_view partName);
    // The death step of a hit: true when the object had no hit points left and was removed.
    bool HandleDepletedObject(GameObject& object, int32_t damage, bool splash, const HitSource& source);
    // Rolls the chance with the global generator and applies the modifier to an actor with hit points left.
    void TryApplyModifier(GameObject& target, const std::string& modifier, Actor* attacker, float chance);
    // For every game object the entity simulator removes, silently or not.
    void OnObjectDestroyed(GameObject& object, bool silent);

    // The round timers of the objects. A stand-in until the object timers exist: no object has one.
    void TickRoundTimers() {}
    // A wave of the tier aboard the ship; the units spent. A stand-in until the spawning rules exist: it
    // notes the wave and spends nothing.
    float SpawnReinforcements(int32_t tier, uint32_t /*tileMapId*/, int32_t /*priority*/, float /*budget*/)
    {
        reinforcementWaves.push_back(tier);
        return 0.0f;
    }

    // Objects of the type made around a shot's end within the range. A stand-in until the spawning rules
    // exist: it notes the request and makes nothing.
    void CreateOnEnd(const_string_ref type, fpVector2 /*position*/, int32_t /*range*/, int32_t /*count*/,
                     uint32_t /*kinds*/)
    {
        createdOnEnd.push_back(type);
    }

    // Notes the calls a hit makes to the other simulators, in their order, from now on; null stops. The
    // list must outlive the simulator or the next call.
    void SetTrace(std::vector<std::string>* steps) { m_trace.Record(steps); }

    std::vector<int32_t> reinforcementWaves;
    std::vector<const_string_ref> createdOnEnd;

private:
    void ShowDamageText(GameObject& target, const HitResult& result, const BodyPartDefinition* part,
                        Actor* attacker, bool died, const HitSource& source);
    void ApplyOnHitModifiers(GameObject& target, const DamageInfo& hit, const BodyPartDefinition* part,
                             Actor* attacker);
    void CountPlayerDamage(const GameObject& target, const Actor& attacker, const HitResult& result,
                           bool died);
    // After an actor's death: the alert ends once no active actor of another side than the player's is left.
    void ClearAlertWhenNoEnemyLeft();
    void MarkCoverAround(const GameObject& cover);

    Simulator& m_owner;
    World& m_world;
    SimulatorTrace m_trace;
    std::vector<Entity*> m_nearby;
};

} // namespace vek
