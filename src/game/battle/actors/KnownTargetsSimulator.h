#pragma once

#include "game/actions/ai/AIController.h"

#include <cstdint>
#include <vector>

namespace vek {

class Actor;
class Entity;
class Simulator;
class World;
struct UserInput;

// What each actor knows of its enemies, and the turns of the actors the player does not control: the
// planner picks an order, which becomes a walk, an attack, a strike or an ability, and then a guard.
class KnownTargetsSimulator
{
public:
    // "knownTargets" draws a line from each computer actor to every target it knows. Off unless a debug tool
    // turns it on.
    struct DebugFlags
    {
        bool knownTargets = false;
    };
    static DebugFlags& GetDebugFlags();

    KnownTargetsSimulator(Simulator& owner, World& world);

    bool HandleInput(UserInput& input) { return m_ai.HandleDebugInput(input); }
    // One frame of the current computer actor's turn.
    void UpdateAIActor(Actor& actor, float dt);
    // Adds the enemies in range that share the actor's room or that it has a line of fire on.
    void RefreshKnownTargets(Actor& actor);
    // The actor gave itself away: every awake computer actor now knows it.
    void RevealToEnemies(uint32_t actorId);
    void RevealAllEnemiesTo(Actor& actor);
    void FaceNearestEnemy(Actor& actor);
    // Turns the aim to the best fire solution; its angle, or 0 without one.
    float AimAtBestTarget(Actor& actor);
    // Selects "walk" when the actor is not yet on its order's tile.
    bool WalkToOrderTile(Actor& actor);
    // The escape actions and the last position at the end of a computer actor's turn.
    void EndAITurn(Actor& actor);
    // The known targets as one-frame lines in the world's debug draw, while the option is on.
    void DebugDraw();

    AIController& GetController() { return m_ai; }
    int GetAIStepCount() const { return m_aiSteps; }

private:
    bool IsCameraClose(const Actor& actor) const;
    void CarryOutOrder(Actor& actor, bool close);

    Simulator& m_owner;
    World& m_world;
    AIController m_ai;
    std::vector<Entity*> m_scratch;
    int m_aiSteps = 0;
};

} // namespace vek
