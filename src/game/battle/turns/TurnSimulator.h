#pragma once

#include "engine/foundation/containers/Event.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

class Actor;
class Simulator;
class World;
class Entity;
class SequenceTurn;
struct UpdateInfo;
struct UserInput;

// Combat in rounds: each faction present takes one turn a round, and within it one actor acts at a time.
// Every turn change is queued as a "turn" sequence, so that what was queued before it plays first; the
// update carries the queued changes out in order. Also walks the encounter's alarm stages, brings the
// reinforcement waves and plays the alarm and the self-destruct. Turns run only in combat. Main thread only.
class TurnSimulator
{
public:
    // Process-wide switches of the debug options; nothing in the game sets them, a developer's tool may.
    struct DebugFlags
    {
        // No alarm round step at the player's turn end.
        bool alarmDisable = false;
        // The next update negates the reinforcement tier number, once.
        bool alarmToggle = false;
        // Other factions get no actors in their turn list.
        bool skipEnemyTurn = false;
    };
    static DebugFlags& GetDebugFlags();

    // Connects the entity-removed event and the HUD's crew selection.
    TurnSimulator(Simulator& owner, World& world);
    TurnSimulator(const TurnSimulator&) = delete;
    TurnSimulator& operator=(const TurnSimulator&) = delete;
    ~TurnSimulator();

    void Update(const UpdateInfo& frame);
    // Takes no input.
    bool HandleInput(UserInput&) { return false; }

    // Queues the start of the battle's turns unless it is queued.
    void StartTurns();
    // Queues a step through the turn list (+1 or -1) unless an actor change is queued.
    void NextActor(int32_t step);
    // Queues the actor at that index of the turn list, unless an actor change is queued or there is none.
    void SelectActorAt(int32_t index);
    // Queues the actor as the next current one when it is eligible; false, queueing nothing, otherwise.
    bool SelectActor(const Actor& actor);
    bool OnCrewSelected(uint32_t actorId);
    // No action or movement left and no action under way.
    static bool IsActorDone(const Actor& actor);
    // The actor at that index of the turn list has an action or movement left.
    bool HasMovesAt(int32_t index) const;
    bool FactionHasMovesLeft() const;
    // A fresh turn: the actions and movement of its definition, the per-turn flags cleared.
    void ResetActorTurn(Actor& actor);
    // An actor joining mid-battle.
    void JoinTurn(uint32_t actorId);
    // Every actor of the turn list is done; the next faction change starts a new round.
    void RefreshTurnActors();

    // One reinforcement wave.
    void RaiseThreat(bool forced, bool flush);
    void ResetAlarm();
    // The first stage of that label becomes current.
    void SetAlarmStage(std::string_view label);
    // Queues the alarm unless it is active.
    void TriggerAlarm();
    // The round's autosave level becomes the larger of itself and the level.
    void RequestSave(int32_t level);
    int32_t GetSaveLevel() const { return m_saveLevel; }

    // The faction whose turn it is; the world's empty faction outside the list.
    const std::string& CurrentFaction() const;
    // The actor of the turn list whose turn it is; null when none is, or it is gone.
    Actor* CurrentActor() const;

private:
    bool IsCombat() const;
    bool IsTurnQueued(int32_t kind) const;
    bool IsEligible(const Actor* actor) const;
    void QueueTurnEvent(int32_t kind, const std::string& label);

    void RunTurnEvent(const SequenceTurn& turn);
    void OnBattleTurnsStart();
    void NextRound();
    void OnRoundStart();
    void NextFaction(bool last);
    void EndFactionTurn();
    void FillTurnList(const std::string& faction);
    void TakeIntoTurn(Actor& actor);
    void AdvanceActor(int32_t step);
    void MakeCurrent(Actor& actor);
    void Deactivate(Actor* actor);
    void Activate(Actor& actor);
    void OnEntityRemoved(Entity& entity);

    void UpdateSelfDestruct(float dt);
    void UpdateAlarmSequence(float dt);
    void AdvanceAlarm();
    // Carries out the stage; false when the walk stops there.
    bool RunAlarmStage(int32_t index);
    void OnPlayerTurnEnd();
    void ShowBanner(const std::string& id, const std::string& text);

    Simulator& m_owner;
    World& m_world;
    ConnectionHandle m_entityRemoved;
    int32_t m_saveLevel = 1;
};

} // namespace vek
