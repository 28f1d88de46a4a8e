/*
 * Hands the player's input down a fixed chain: walk skipping, alerts and known targets come first,
 * then, if there is a current actor, the camera, the selection keys and the actor's action.
 * Selection keys are consumed when read, so the action at the end does not react to them too.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <array>

namespace vek {
namespace {

// The position is the index given to the turn simulator: select_character_3 asks for index 2.
constexpr std::array<const char*, 4> kSelectKeys = {"select_character_1", "select_character_2",
                                                    "select_character_3", "select_character_4"};

} // namespace

bool ActorSimulator::HandleInput(UserInput& input)
{
    m_movement.HandleSkipInput(input);
    m_alerts.HandleInput(input);
    m_knownTargets.HandleInput(input);
    Actor* current = GetCurrentActor();
    if (!current)
        return false;
    // Only looked at, not consumed, so the action below can still react to cancel.
    if (input.IsPressed("cancel"))
        m_owner.GetCameraSimulator().ResumeAutoCamera(current);
    if (IsPlayerControlled(*current) && m_world.InputLock.GetValue() <= 0 && IsCombat() &&
        AllSequencesFinished())
        HandleSelectionKeys(input);
    // Still the actor fetched above, even if a selection key has just picked another.
    m_actions.HandleInput(*current, input);
    return false;
}

void ActorSimulator::HandleSelectionKeys(UserInput& input)
{
    TurnSimulator& turns = m_owner.GetTurnSimulator();
    bool selected = false;
    if (input.ConsumePressed("next_character")) {
        turns.NextActor(1);
        selected = true;
    } else if (input.ConsumePressed("prev_character")) {
        turns.NextActor(-1);
        selected = true;
    } else {
        for (int32_t index = 0; index < int32_t(kSelectKeys.size()); ++index) {
            if (!input.ConsumePressed(kSelectKeys[size_t(index)]))
                continue;
            // The key is used up even when that actor has no moves; then nothing is selected and
            // no sound plays.
            selected = turns.HasMovesAt(index);
            if (selected)
                turns.SelectActorAt(index);
            break;
        }
    }
    if (selected)
        m_world.PlaySound(const_string_ref("menu_ok"), 1.0f, 1.0f);
}

} // namespace vek
