#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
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
class Door;
class Random;
class SequenceGameObjectEffect;
class TileMap;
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

    // Declares the simulator's debug options.
    GameObjectSimulator(Simulator& owner, World& world);

    // The objects' per-frame rules: timed removal, pop-up covers, door pointers, fades, hit-point triggers.
    void Update(const UpdateInfo& frame);
    bool HandleInput(UserInput&) { return false; }

    // One hit. False when it did not land, and nothing changed then. The seed, which the caller picks per
    // hit, feeds the critical roll alone, so the roll is repeatable.
    bool ApplyHit(uint32_t targetId, const DamageInfo& hit, const HitSource& source, int32_t seed);
    // The hit points a hit of that damage leaves: never below 0, nor below the definition's floor.
    static int32_t HitPointsLeft(const GameObject& target, int32_t damage);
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

    // A new round: every object's round timer above 0 counts down; the update takes away those at 0.
    void TickRoundTimers();
    // The spawn point of the highest "SpawnPrio" of all ships nearest to the position (the first on equal
    // distance); none outside zones, or null.
    GameObject* FindSpawnPoint(fpVector2 position);
    // A wave of the encounter's tier over the enabled spawn points of the ship, highest priority first (only
    // the group of the specific priority when there is one), each point one of the tier's "Doors" and a
    // share of the budget plus what the points before left; the cost spent. Every call is noted in
    // `reinforcementWaves`.
    float SpawnReinforcements(int32_t tier, uint32_t tileMapId, int32_t priority, float budget);
    // The actors at the spawn point, on the free tiles around it; a visible point shows them in a "spawn"
    // step.
    void SpawnGroup(const std::vector<std::string>& names, GameObject& spawnPoint);
    // One actor that joins the turn order (right after the current actor in its faction's turn) and knows
    // every enemy; without keepActions it has no actions left this turn. Null for an unknown name.
    Actor* SpawnEnemyActor(const std::string& name, fpVector2 position, bool keepActions);
    // The same; it then walks to a random reachable tile within the range and 6 rows.
    Actor* SpawnActorNearby(const std::string& name, fpVector2 position, bool keepActions, float range);
    // The same; it then flies along the offset over air nodes as far as they let it.
    Actor* SpawnActorAtTile(const std::string& name, fpVector2 position, iVector2 offset, bool keepActions);

    // Oil around a shot's end within the range (path cost), for any game object type; deferred, at the end
    // of the next update. An empty type is a data fault: logged, nothing spreads.
    void CreateOnEnd(const_string_ref type, fpVector2 position, int32_t range, bool deferred, uint32_t kinds);
    // From the tile of the first object of the kinds at the position (plus its "SplatTileOffset"), else
    // from the node there: an "oil_patch" (or "oil_patch_slope") on every tile reachable within the range
    // with nothing flammable on it and no door below it.
    void SpawnOilPatch(fpVector2 position, int32_t range, uint32_t kinds);

    // Notes the calls a hit makes to the other simulators, in their order, from now on; null stops. The
    // list must outlive the simulator or the next call.
    void SetTrace(std::vector<std::string>* steps) { m_trace.Record(steps); }

    std::vector<int32_t> reinforcementWaves;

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
    // The object's box grown by a tile on every side.
    static fpRect AroundBox(const GameObject& object);

    // False when the object is to go: its round timer ran out and its removal countdown, if started, too.
    bool KeepObject(GameObject& object, float dt);
    void StepFade(GameObject& object, float dt);
    void PointAtUnexploredDoor(const Door& door);
    void CheckHitpointTriggers(GameObject& object);
    void UpdateCoverPopup(GameObject& cover);
    void CollectSpawnCandidates(const TileMap& map, std::vector<GameObject*>& out) const;
    // The mean of the crew's tile centres, or the crew's fallback tile's centre.
    fpVector2 CrewCentre() const;
    void PlaceGroupMember(Actor& actor, iVector2 pointTile, const std::vector<iVector2>& candidates,
                          std::vector<iVector2>& taken);
    // The head "spawn" step.
    void PlaySpawnSequence(float dt);
    // Head "gameObjectEffect" steps; one hidden or skipped plays both phases at once and the next follows.
    void PlayObjectEffects();
    void PlayObjectEffect(SequenceGameObjectEffect& effect);
    // False when a spawn failed, which ends the step.
    bool StartObjectEffect(SequenceGameObjectEffect& effect, GameObject* target);
    // The first unfinished "victory" step, wherever it stands.
    void PlayVictory(float dt);
    // True on the frame a running timer reaches 0.
    static bool CountDownPasses(float& timer, float dt);
    // Whether the node at the tile takes its cover from this object.
    bool IsCoverOfTile(const GameObject& cover, iVector2 tile);
    // The state after looking at the actors under way: 3 when one heads for the cover's tile.
    int32_t CoverStateOfWalkers(const GameObject& cover, iVector2 coverTile, int32_t state);

    struct PendingOil
    {
        fpVector2 position;
        int32_t range = 0;
        uint32_t kinds = 0;
    };
    bool FindOilStart(fpVector2 position, uint32_t kinds, iVector2& start);

    Simulator& m_owner;
    World& m_world;
    SimulatorTrace m_trace;
    std::vector<PendingOil> m_pendingOil;
    std::vector<Entity*> m_nearby;
    std::vector<uint32_t> m_objectIds;
    std::vector<const Actor*> m_walkers;
    std::vector<GameObject*> m_spawnPoints;
};

bool ContainsName(const std::vector<std::string>& names, const std::string& name);
// For i from 0: entry i swaps with entry RangeInt(i, count).
void ShuffleObjects(std::vector<GameObject*>& objects, Random& random);
// Nearest first, or farthest first for ReinforcementTier::kPositionFarthest; stable.
void SortByDistance(std::vector<GameObject*>& objects, fpVector2 point, int32_t mode);

} // namespace vek
