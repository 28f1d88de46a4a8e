/*
 * Turns one frame of player input into orders for the current actor. Alerts, skipping and known
 * targets read the input first, even when there is no current actor. The rest needs one: cancel
 * returns the camera to it, then keys or a tap may pass the turn to another actor, and only then
 * do the actions see the input. A tap that the actions leave alone can still become an attack.
 */
#include "game/battle/actors/ActorSimulator.h"

#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/mission/presentation/CameraSimulator.h"
#include "game/session/camera/TacticsCursor.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/WorldUnits.h"

#include <array>

namespace vek {
namespace {

constexpr std::array<const char*, 4> kSelectKeys = {"select_character_1", "select_character_2",
                                                    "select_character_3", "select_character_4"};

} // namespace

bool ActorSimulator::HandleInput(UserInput& input)
{
    m_alerts.HandleInput(input);
    m_movement.HandleSkipInput(input);
    m_knownTargets.HandleInput(input);
    Actor* current = GetCurrentActor();
    if (!current)
        return false;
    if (input.IsPressed("cancel"))
        m_owner.GetCameraSimulator().ResumeAutoCamera(current);
    // Switching actors needs combat, a player-controlled actor and no input lock. The keys also
    // wait for all sequences to finish, while a tap is tried regardless.
    if (IsPlayerControlled(*current) && m_world.InputLock.GetValue() <= 0 && IsCombat()) {
        if (AllSequencesFinished())
            HandleSelectionKeys(input);
        // A tap on another crew member hands it the turn; nothing else reads that tap.
        if (input.pointer.tap && SelectTappedActor(*current, input))
            return false;
    }
    const MenuDefinition* menu = MenuDefinition::GetDefault();
    if (!m_actions.HandleInput(*current, input) && menu && menu->AimOnEnemyClick)
        TapToAttack(*current, input);
    m_movement.LatchSkip(input);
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
            // The press is used up even if that slot has no moves left; then nothing is selected
            // and no sound plays.
            selected = turns.HasMovesAt(index);
            if (selected)
                turns.SelectActorAt(index);
            break;
        }
    }
    if (selected)
        m_world.PlaySound(const_string_ref("menu_ok"), 1.0f, 1.0f);
}

bool ActorSimulator::SelectTappedActor(const Actor& current, const UserInput& input)
{
    const fpVector2 point = TransformPoint(m_world.Camera.inverseView, input.pointer.position);
    const iVector2 tile(FloorToTile(point.x / kTileWidth), FloorToTile(point.y / kTileHeight));
    const GraphNode* node =
        m_owner.GetTileMapSimulator().FindNodeAtTile(tile, true, TacticsCursor::kSearchDepth);
    if (!node)
        return false;
    // The current actor is excluded, so tapping its own tile never selects it again. With overlap
    // off, only the tile counts, not how far a body reaches.
    GameObject* holder = FindActorAtTile(node->worldTile, &current, false);
    return holder && holder->IsActor() &&
           m_owner.GetTurnSimulator().SelectActor(static_cast<const Actor&>(*holder));
}

} // namespace vek
