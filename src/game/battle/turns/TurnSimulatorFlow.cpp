// The turn events: rounds, faction turns and the current actor.
#include "game/battle/turns/TurnSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/progress/AchievementCounterDefinition.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/objects/GameObjectSimulator.h"
#include "game/battle/presentation/WorldTextSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/turns/RoundCountdownSimulator.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/hud/UserInterface.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTurn.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {

// Drives combat by carrying out queued turn events, which in turn queue the next ones: a round
// start leads to a faction turn end, that to the next faction's first actor, and the last faction
// to a new round. The loop runs events back to back until something else, such as a wait, heads
// the queue. The turn list, the selected index and the faction index live in the world and are
// changed by these events. The self-destruct comes first because a colour fade stops the rest of
// the update.
void TurnSimulator::Update(const UpdateInfo& frame)
{
    UpdateSelfDestruct(frame.dt);
    if (m_world.GetSession().colourFadeState != GameSession::kColourFadeNone)
        return;
    if (GetDebugFlags().alarmToggle) {
        GetDebugFlags().alarmToggle = false;
        m_world.ReinforcementTier = -m_world.ReinforcementTier;
    }
    AdvanceAlarm();
    while (auto* turn = dynamic_cast<SequenceTurn*>(m_world.FirstUnfinishedSequence())) {
        // Marked before it runs, so that the handler sees the queue without it: it may queue the
        // same kind again, and the loop moves on.
        turn->Done = true;
        RunTurnEvent(*turn);
    }
    UpdateAlarmSequence(frame.dt);
}

void TurnSimulator::RunTurnEvent(const SequenceTurn& turn)
{
    switch (turn.Kind) {
    case SequenceTurn::kBattleTurnsStart:
        OnBattleTurnsStart();
        break;
    case SequenceTurn::kRoundStart:
        OnRoundStart();
        break;
    case SequenceTurn::kFactionTurnEnd:
        EndFactionTurn();
        break;
    case SequenceTurn::kNextActor:
        // An actor id takes precedence over a step; if that actor is gone, the event does nothing.
        if (turn.ActorId != 0) {
            if (Actor* actor = m_world.Registry.FindActor(turn.ActorId))
                MakeCurrent(*actor);
        } else if (turn.Step != 0) {
            AdvanceActor(turn.Step);
        }
        break;
    default:
        break;
    }
}

void TurnSimulator::OnBattleTurnsStart()
{
    if (m_world.BoardingPending) {
        m_world.BoardingPending = false;
        m_owner.GetCrewSimulator().PlaceBoardingCrew();
    }
    if (m_world.CurrentEncounter)
        m_owner.GetSequenceSimulator().QueueBoard();
    // The player's faction heads the list and so acts first in a round; OnRoundStart appends the
    // others. RoundNumber becomes 1 there.
    m_world.TurnFactions = {m_world.PlayerFaction};
    m_world.RoundNumber = 0;
    NextRound();
    m_owner.GetActorSimulator().GetAlertSimulator().AlertActors();
}

void TurnSimulator::NextRound()
{
    m_owner.GetGameObjectSimulator().TickRoundTimers();
    m_owner.GetUserInterface().SetTurnText("");
    m_owner.GetRoundCountdownSimulator().OnRound();
    // Round timers and traps have counted by now, even when a round start is already queued.
    if (IsTurnQueued(SequenceTurn::kRoundStart))
        return;
    m_owner.GetSequenceSimulator().QueueWait(0, "next round", Constants::GetDefault().waitBetweenRounds);
    QueueTurnEvent(SequenceTurn::kRoundStart, "");
}

// Factions are added but not taken out here; one without actors left gets an empty turn list and
// is passed over. Index -1 stands before the first faction, so the queued turn end closes no turn
// and opens the first.
void TurnSimulator::OnRoundStart()
{
    auto& factions = m_world.TurnFactions;
    m_world.Registry.Actors.ForEach([this, &factions](Actor& actor) {
        ResetActorTurn(actor);
        const std::string faction = actor.Faction.str();
        if (!faction.empty() && std::find(factions.begin(), factions.end(), faction) == factions.end())
            factions.push_back(faction);
    });
    m_world.CurrentFactionIndex = -1;
    ++m_world.RoundNumber;
    // The campaign counts every round it has fought, for the slot's header and the final ranking.
    ++m_world.GetSession().GetPersistent().RoundsPlayed;
    NextFaction(true);
}

// With last set there is no wait between factions: at a round's start, after an empty turn list,
// and after the last faction, where NextRound queues its own wait.
void TurnSimulator::NextFaction(bool last)
{
    m_owner.GetUserInterface().SetTurnText("");
    if (!last)
        m_owner.GetSequenceSimulator().QueueWait(0, "next faction",
                                                 Constants::GetDefault().waitBetweenFactions);
    if (!IsTurnQueued(SequenceTurn::kFactionTurnEnd))
        QueueTurnEvent(SequenceTurn::kFactionTurnEnd, "");
    if (CurrentFaction() == m_world.PlayerFaction) {
        m_world.EvacTurnEnded = true;
        m_world.ZoneTurnEnded = true;
    }
}

void TurnSimulator::EndFactionTurn()
{
    if (!IsCombat())
        return;
    const std::string ending = CurrentFaction();
    bool alarmStep = false;
    if (m_world.CurrentEncounter && ending == m_world.PlayerFaction) {
        alarmStep = !GetDebugFlags().alarmDisable;
        // The player's turn end may take two passes. The first sets the flag and, if something is
        // still queued, puts itself behind it and leaves; the second finds the flag set, clears it
        // and goes on without looking at the queue again.
        if (!m_world.EndingPlayerTurn) {
            m_world.EndingPlayerTurn = true;
            // The objectives of the turn end would queue their presentation here; the turn end waits for it.
            if (m_world.FirstUnfinishedSequence()) {
                QueueTurnEvent(SequenceTurn::kFactionTurnEnd, "");
                return;
            }
        }
        m_world.EndingPlayerTurn = false;
    }
    auto& factions = m_world.TurnFactions;
    ActorSimulator& actors = m_owner.GetActorSimulator();
    if (m_world.CurrentFactionIndex >= 0 && size_t(m_world.CurrentFactionIndex) < factions.size())
        actors.GetModifierSimulator().OnFactionTurnEnd(ending);
    ++m_world.CurrentFactionIndex;
    if (size_t(m_world.CurrentFactionIndex) >= factions.size()) {
        // Saved before the new round's timers and traps count, at the highest level requested
        // during the round; then the level falls back to 1.
        SaveRequestedEvent.Emit(SaveGameFrequency(m_saveLevel));
        m_saveLevel = 1;
        NextRound();
        return;
    }
    const std::string faction = factions[size_t(m_world.CurrentFactionIndex)];
    actors.EndGuardCrouch(faction);
    if (faction == m_world.PlayerFaction)
        for (const uint32_t id : m_world.Party)
            if (Actor* actor = m_world.Registry.FindActor(id); actor && actor->Active)
                actors.ApplyDamageShrug(*actor);
    actors.GetActionSimulator().StartFactionTurn(faction);
    actors.GetModifierSimulator().OnFactionTurnStart(faction);
    // Whose tiles block a path depends on whose turn it is.
    m_owner.GetTileMapSimulator().UpdateActorBlocking();
    // Emptied before the alarm step and the fill. With -1 selected, NextActor(1) begins at the
    // first entry.
    m_world.TurnActorIds.clear();
    m_world.SelectedTurnActor = -1;
    // Must come before FillTurnList, so that actors a wave has just brought can act in this turn.
    if (alarmStep)
        OnPlayerTurnEnd();
    FillTurnList(faction);
    // Nobody to act: the next turn end is queued without a wait, and Update's loop can carry it
    // out in the same frame.
    if (m_world.TurnActorIds.empty()) {
        NextFaction(true);
        return;
    }
    m_owner.GetUserInterface().SetTurnText(faction);
    NextActor(1);
}

// The player's list follows the order of the party, another faction's that of the registry. With
// skipEnemyTurn the list stays empty, which makes EndFactionTurn pass the faction over.
void TurnSimulator::FillTurnList(const std::string& faction)
{
    auto& ids = m_world.TurnActorIds;
    if (faction == m_world.PlayerFaction) {
        for (const uint32_t id : m_world.Party)
            if (Actor* actor = m_world.Registry.FindActor(id);
                actor && actor->Active && actor->RemovalState == 0)
                TakeIntoTurn(*actor);
        return;
    }
    if (GetDebugFlags().skipEnemyTurn)
        return;
    m_world.Registry.Actors.ForEach([&](Actor& actor) {
        if (actor.Active && actor.RemovalState == 0 && actor.Faction.view() == faction &&
            std::find(ids.begin(), ids.end(), actor.Id) == ids.end())
            TakeIntoTurn(actor);
    });
}

// The hub's turn start clears the finished mark; an actor with nothing to do finishes at once.
void TurnSimulator::TakeIntoTurn(Actor& actor)
{
    m_world.TurnActorIds.push_back(actor.Id);
    actor.TurnFinished = false;
    if (IsActorDone(actor))
        m_owner.GetActorSimulator().FinishActorTurn(actor);
}

// Walks the list in a circle from the selected entry and takes the first eligible actor. For a
// step of 1 or -1 the selected entry itself is tried last, so it is found again only when nobody
// else can act. An empty list skips the loop and goes to the next faction.
void TurnSimulator::AdvanceActor(int32_t step)
{
    const auto& ids = m_world.TurnActorIds;
    Actor* previous = CurrentActor();
    const int32_t size = int32_t(ids.size());
    int32_t index = m_world.SelectedTurnActor;
    // Without a valid selection, a forward step tries entry 0 first and a backward step the last
    // one.
    if (index < 0 || index >= size)
        index = step > 0 ? -1 : 0;
    Actor* found = nullptr;
    for (int32_t tried = 0; tried < size && !found; ++tried) {
        // Adding size keeps the remainder from going negative: with 4 entries, index 0 and step -1
        // give (-1 + 4) % 4 = 3.
        index = ((index + step) % size + size) % size;
        Actor* candidate = m_world.Registry.FindActor(ids[size_t(index)]);
        if (IsEligible(candidate))
            found = candidate;
    }
    if (!found) {
        if (previous && previous->HitPoints > 0)
            Deactivate(previous);
        const bool last = m_world.CurrentFactionIndex + 1 >= int32_t(m_world.TurnFactions.size());
        NextFaction(last);
        return;
    }
    if (found == previous) {
        m_owner.GetCameraSimulator().ResumeAutoCamera(found);
        return;
    }
    Deactivate(previous);
    m_world.SelectedTurnActor = index;
    Activate(*found);
}

// Eligibility is checked again because the event may have waited in the queue since the actor was
// picked. An actor outside the current turn list is ignored.
void TurnSimulator::MakeCurrent(Actor& actor)
{
    const auto& ids = m_world.TurnActorIds;
    const auto position = std::find(ids.begin(), ids.end(), actor.Id);
    if (!IsEligible(&actor) || position == ids.end())
        return;
    Actor* previous = CurrentActor();
    if (previous == &actor) {
        m_owner.GetCameraSimulator().ResumeAutoCamera(&actor);
        m_world.Cursor.Deactivate();
        return;
    }
    // The old actor is closed while it is still the selected one; the index moves afterwards.
    Deactivate(previous);
    m_world.SelectedTurnActor = int32_t(position - ids.begin());
    Activate(actor);
}

// An actor that has performed its action ends its turn; one still in an action it has not
// performed has that cancelled and its turn stays open. An idle or missing actor needs nothing.
void TurnSimulator::Deactivate(Actor* actor)
{
    if (!actor || actor->ActionState == Actor::kNoAction)
        return;
    ActorSimulator& actors = m_owner.GetActorSimulator();
    if (actor->PerformedAction)
        actors.FinishActorTurn(*actor);
    else
        actors.GetActionSimulator().CancelAction(*actor);
}

void TurnSimulator::Activate(Actor& actor)
{
    ActorSimulator& actors = m_owner.GetActorSimulator();
    ActorActionSimulator& actions = actors.GetActionSimulator();
    const bool player = actor.Faction.view() == m_world.PlayerFaction;
    // Counters of one character's deeds start again with each turn it is given.
    if (player)
        AchievementProgress::Instance().ResetCounters(AchievementScope::kCharacter);
    // Clears what action is left before availability is refreshed below.
    actions.CancelAction(actor);
    if (player && m_world.InputLock.GetValue() == 0)
        if (const PersonaState* persona = m_world.FindPersonaState(actor); persona && persona->Definition) {
            // Without a language handler the name's id is shown in place of its text.
            const LocalizationHandler* language = LocalizationHandler::Instance();
            const std::string& id = persona->Definition->localizedNameId.str();
            m_owner.GetWorldTextSimulator().SpawnForActor(
                actor, const_string_ref("actor_name"), language ? language->GetLine(LineKey(id)).str() : id);
        }
    if (actors.IsPlayerControlled(actor))
        actions.RefreshAvailability(actor);
    m_owner.GetCameraSimulator().ResumeAutoCamera(&actor);
    m_world.Cursor.Deactivate();
    m_world.View.ActionFlag = false;
    m_owner.GetUserInterface().FlashActionDescription();
}

} // namespace vek
