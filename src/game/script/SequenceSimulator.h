#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class Actor;
class Entity;
class GameObject;
class Sequence;
class SequenceActorEffect;
class SequenceAlarm;
class SequenceEnemyIntro;
class SequenceGameObjectEffect;
class SequenceInfoCards;
class SequenceProjectile;
class SequenceSelfDestruct;
class SequenceSpawn;
class SequenceTeleport;
class SequenceTriggerTrap;
class SequenceTurn;
class SequenceWait;
class Simulator;
class World;
struct UpdateInfo;
struct UserInput;

// Runs the world's sequence queue: every Queue* appends at its end; each frame the first unfinished entry
// (the head) is advanced, and finished entries leave the queue. Each kind's owner plays its head; a wait,
// the info cards, the boarding step and the kinds whose owners are not there yet are played here. The
// returned sequences stay valid while the queue holds them. Main thread only.
class SequenceSimulator
{
public:
    SequenceSimulator(Simulator& owner, World& world);
    SequenceSimulator(const SequenceSimulator&) = delete;
    SequenceSimulator& operator=(const SequenceSimulator&) = delete;

    // The head's clock runs by the frame time, except for the kinds that keep their own ("victory",
    // "endGame", "newGamePlus"); a wait ends on the frame its clock reaches its seconds, or when skipped.
    void Update(const UpdateInfo& frame);
    // Takes no input.
    bool HandleInput(UserInput& input);

    // Sets the entity's waiting mark (an actor's) until the wait ends; 0 holds no entity.
    SequenceWait& QueueWait(uint32_t entityId, const std::string& label, float seconds);
    SequenceTurn& QueueTurn(int32_t kind, uint32_t actorId, int32_t step, const std::string& label);
    SequenceTurn& QueueTurnEvent(int32_t kind, const std::string& label);
    Sequence& QueueBoard();
    SequenceAlarm& QueueAlarm();
    // Lasts 2 s.
    SequenceSelfDestruct& QueueSelfDestruct();
    SequenceTriggerTrap& QueueTriggerTrap(const GameObject& trap);
    // Effect kind 4 on the entity, lasting the constants' "ActorEffectCameraLingerTime"; the caller fills
    // the rest.
    SequenceActorEffect& QueueActorEffectDefault(const Entity& entity, const std::string& label);
    SequenceEnemyIntro& QueueEnemyIntro(std::vector<uint32_t> actorIds, fpVector2 cameraPoint,
                                        int32_t cameraMode, const std::string& label, float cameraSpeed);
    // An effect of the kind (GameObjectEffectKind) on the target (0 for none) or at the position, whose end
    // phase comes the duration after its start.
    SequenceGameObjectEffect& QueueGameObjectEffect(int32_t kind, uint32_t targetId, fpVector2 position,
                                                    const_string_ref objectDefinition,
                                                    const_string_ref effect, float duration,
                                                    const std::string& label);
    // Empty; the shot fills it.
    SequenceProjectile& QueueProjectile();
    SequenceSpawn& QueueSpawn(const GameObject& spawnPoint, std::vector<uint32_t> spawnedIds,
                              int32_t cameraMode, const std::string& label, float cameraSpeed);
    SequenceTeleport& QueueTeleport(const Actor& actor, iVector2 targetTile, const_string_ref vanishEffect,
                                    const_string_ref appearEffect, const_string_ref extraName);
    // An empty "newGamePlus" sequence.
    void QueueNewGamePlus();
    // An empty "endGame" sequence.
    void QueueEndGame();

private:
    template <class Kind> Kind& Queue(const std::string& label);
    Sequence& QueuePlain(const char* typeName, const std::string& label);
    void EndWait(SequenceWait& wait);
    void PlayInfoCards(SequenceInfoCards& cards);

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
