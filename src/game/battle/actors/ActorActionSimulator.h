#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "game/actions/Action.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct ActionContext;
struct UserInput;

// Runs the actors' actions: selects one, feeds it input and automatic confirmation, moves it from selected
// (state 1) to performing (2), applies what every action does when it starts performing, counts cooldowns,
// uses and spent actions when a step finishes, and ends it (0). Keeps the current turn actor's availability
// fresh and selects the default action of the game state when nothing is current. Main thread only.
class ActorActionSimulator
{
public:
    // Process-wide switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // Grants the current turn actor every action definition it lacks, once.
        bool allActions = false;
        // The player's actors count no cooldowns and uses.
        bool noCooldownsOrUses = false;
    };
    static DebugFlags& GetDebugFlags();

    // Connects the action bar's choose, cancel and confirm callbacks.
    ActorActionSimulator(Simulator& owner, World& world);
    ActorActionSimulator(const ActorActionSimulator&) = delete;
    ActorActionSimulator& operator=(const ActorActionSimulator&) = delete;
    ~ActorActionSimulator();

    // Appends a new action of the named definition with a fresh id; null, granting nothing, when the name
    // has no definition or its class no creator.
    ActionPtr GrantDefaultAction(Actor& actor, const_string_ref name);

    void OnSelectActionEvent(uint32_t actorId, const ActionPtr& action);
    void OnCancelActionEvent(uint32_t actorId);
    void OnConfirmActionEvent(uint32_t actorId, const ActionPtr& action);
    void ConfirmCurrentAction(Actor& actor);
    // False while the actor performs; else its action ends.
    bool CancelAction(Actor& actor);
    void SelectAction(Actor& actor, const ActionPtr& action);
    // False when the actor is locked in an action, has no such action or it cannot be performed.
    bool SelectActionByName(Actor& actor, std::string_view name);
    // The follower is the action selected next, or null.
    void EndAction(Actor& actor, const Action* follower);
    // Every actor's, with its cooldowns and uses.
    void EndAllActions();
    // The input for the actor the hub passes; true when consumed.
    bool HandleInput(Actor& actor, UserInput& input);

    void Update(float dt);
    void UpdateActor(Actor& actor, float dt);
    void ApplyResult(Actor& actor, ActionContext& context);
    void OnPerformUpdate(Actor& actor, ActionContext& context);

    void RefreshAvailability(Actor& actor);
    bool IsCurrentActionCancelable(const Actor& actor) const;
    // Nothing holds the actor back: no walk pending or under way, no movement timer, not performing.
    bool IsActorReady(const Actor& actor) const;
    // Ready, and outside combat or not done with its turn.
    bool CanActorAct(const Actor& actor) const;
    // The turn change of the faction: its actors' actions are granted again and their cooldowns count down.
    void StartFactionTurn(std::string_view faction);

    // The default action of the session's game state: "walk" in combat, "roam" outside, none before.
    std::string_view GetDefaultActionName() const;
    int GetUpdateCount() const { return m_updates; }

private:
    ActionContext MakeContext(Actor& actor) const;
    bool IsPlayerControlled(const Actor& actor) const;
    bool IsCurrentTurnActor(const Actor& actor) const;
    bool IsCombat() const;
    bool AnySequenceUnfinished() const;
    void RefreshBlocking();
    void CountFinishedStep(Actor& actor);
    void GrantAllActions();

    Simulator& m_owner;
    World& m_world;
    bool m_blocking = false;
    std::vector<uint32_t> m_endedActorIds;
    int m_updates = 0;
};

} // namespace vek
