/*
 * Runs the ship's stay on the map: entering territories, moving the camera, leaving, and acting on
 * the node the player picks. Entry goes through SetTerritory, PlaceShip and Reset in that order,
 * since the ship needs the loaded nodes and the camera needs the ship. An exit or an encounter is
 * only recorded as a request: UpdateJump carries the exit through two timed halves, and the
 * encounter waits in the session. World and session are state shared with the mover, the
 * controller and the rules, which Update runs in that order.
 */
#include "game/space/SpaceSimulator.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/session/camera/CameraPanController.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceWorld.h"
#include "game/space/TerritoryDefinition.h"
#include "game/space/navigation/ShipController.h"
#include "game/space/navigation/SpaceActorMover.h"
#include "game/space/navigation/SpacePathFinder.h"
#include "game/space/rules/SpaceMapRules.h"
#include "game/space/status/SpaceStatusUI.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vek {
namespace {

constexpr const char* kNewGamePlusTitle = "popup_new_game_plus_ingame_title";
constexpr const char* kNewGamePlusText = "popup_new_game_plus_ingame_text";
// Null when the campaign's territory name has no definition, so callers test the result.
const TerritoryDefinition* CurrentTerritory(const GameSession& session)
{
    return TerritoryDefinition::GetTable().FindRecord(session.GetPersistent().Territory);
}

void Log(const std::string& text)
{
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kError, text);
}

} // namespace

SpaceSimulator::SpaceSimulator(AssetHandler& assets, SpaceWorld& world, SpaceStatusUI& status,
                               int32_t screenIndex)
    : m_assets(assets), m_world(world), m_status(status),
      m_panController(CameraPanController::ForSpaceMap(world.camera, world.freeCamera)),
      m_screenIndex(screenIndex)
{
    const fpVector2 zoomRange = Constants::GetDefault().spaceCameraZoomRange;
    m_zoomMin = zoomRange.x;
    m_zoomMax = zoomRange.y;
    m_mover = std::make_unique<SpaceActorMover>(world);
    // The rules must exist before the controller, whose construction dereferences them.
    m_rules = std::make_unique<SpaceMapRules>(assets, world, status, AchievementProgress::Instance());
    m_controller = std::make_unique<ShipController>(world, *m_rules, *this, status);
    m_connections.push_back(world.GetSession().spaceMapEnteredEvent.Connect([this] { OnMapEntered(); }));
    m_status.onCancel = [this] {
        if (m_world.cameraTargets.empty())
            m_world.GetSession().LeaveSpaceMap();
    };
    // Acts on the node id stored in the campaign; an id that the map lacks does nothing.
    m_status.onAccept = [this] {
        if (const SpaceMapNode* node =
                m_world.GetSession().spaceMap.FindNodeById(m_world.GetSession().GetPersistent().SpaceMapNode))
            InteractWithNode(*node);
    };

    const MenuDefinition& menu = MenuOptions();
    m_panController->SetOffsetMode(menu.CameraResistanceTempOffset ? 0 : 1);
    m_panController->SetResistanceDecrement(menu.CameraResistanceDecrementPerSecond);
    m_panController->SetResistance(Screen::IsPhone() ? menu.CameraResistanceSpaceSmallScreen
                                                     : menu.CameraResistanceSpace);
    m_panController->SetEnabled(menu.SpaceMapMouseControl);
    m_panController->SetPanSpeed(Constants::GetDefault().spaceCameraSpeed);
}

SpaceSimulator::~SpaceSimulator()
{
    // Both callbacks capture this, while the status UI is only referenced and may live longer, so
    // they must not stay behind.
    m_status.onCancel = nullptr;
    m_status.onAccept = nullptr;
}

void SpaceSimulator::EnterTerritory(std::string_view territory, int32_t nodeId)
{
    SetTerritory(territory);
    // Looked up only after SetTerritory, which loads the map the id belongs to. An unknown id
    // falls back to the start node.
    const SpaceMapNode* node = m_world.GetSession().spaceMap.FindNodeById(nodeId);
    PlaceShip(node ? node : StartNode());
}

void SpaceSimulator::EnterTerritoryAtNode(std::string_view territory, std::string_view nodeName)
{
    SetTerritory(territory);
    const SpaceMapNode* node = m_world.GetSession().spaceMap.FindNodeByName(nodeName);
    if (!node)
        Log("No node '" + std::string(nodeName) + "' in territory '" +
            m_world.GetSession().GetPersistent().Territory + "': the ship arrives at its start node");
    PlaceShip(node ? node : StartNode());
}

// Tries the start node of the territory's definition, then the map's first node. The result is
// null only when the map has no nodes, which PlaceShip handles.
const SpaceMapNode* SpaceSimulator::StartNode() const
{
    const GameSession& session = m_world.GetSession();
    const SpaceMap& map = session.spaceMap;
    const TerritoryDefinition* territory = CurrentTerritory(session);
    if (territory)
        if (const SpaceMapNode* node = map.FindNodeByName(territory->StartNode.view()))
            return node;
    if (map.GetNodes().empty())
        return nullptr;
    Log("Territory '" + session.GetPersistent().Territory + "' has no start node '" +
        (territory ? territory->StartNode.str() : std::string()) + "': its first node serves");
    return &map.GetNodes().front();
}

void SpaceSimulator::SetTerritory(std::string_view territory)
{
    GameSession& session = m_world.GetSession();
    session.locationText.clear();
    // Comes before the load, because a ship keeps pointers to nodes of the old map.
    m_world.Clear();
    Persistent& campaign = session.GetPersistent();
    // The name may be a view of the campaign's own territory, which the assignment frees.
    const std::string name(territory);
    campaign.Territory = name;
    // The index only rises: going back from territory 3 to territory 1 keeps 3. A name without a
    // definition leaves it as it was.
    if (const std::optional<size_t> index = TerritoryDefinition::GetTable().FindIndex(name))
        campaign.TerritoryIndex = std::max<uint32_t>(campaign.TerritoryIndex, uint32_t(*index));
    m_rules->LoadTerritoryMap();
    // Listeners find the new map loaded but the ship not yet placed.
    session.territoryEnteredEvent.Emit();
}

void SpaceSimulator::PlaceShip(const SpaceMapNode* node)
{
    if (node) {
        SpaceActor& ship = m_world.AddActor(Constants::GetDefault().spaceShip.view(), node->position);
        m_world.SetPlayerShip(ship.id);
        ship.facing = m_rules->GetExitDirection(*node);
        m_world.GetSession().GetPersistent().SpaceMapNode = node->id;
    } else {
        Log("Territory '" + m_world.GetSession().GetPersistent().Territory + "' has no nodes: no ship");
    }
    // Runs without a ship as well, so that bounds, camera and exits still follow the new map.
    Reset();
}

void SpaceSimulator::Reset()
{
    // With zero elapsed time the mover and the controller run once on the new ship before anything
    // below reads its state.
    m_mover->Update(0.0f);
    m_controller->Update(0.0f);
    m_rules->ComputeBounds();
    Camera2D& camera = m_world.camera;
    // Only the current zoom is set. requestedZoom keeps its value, so Update eases from 1 back to
    // what the player had chosen.
    camera.zoom = 1.0f;
    if (const SpaceActor* ship = m_world.GetPlayerShip())
        camera.position = ship->position;
    camera.UpdateTransform();
    // Needs the bounds computed above and a transform that already reflects the new position and
    // zoom.
    camera.ClampToBounds(m_world.bounds);
    GameSession& session = m_world.GetSession();
    if (const TerritoryDefinition* territory = CurrentTerritory(session))
        session.spaceMap.SetExits(territory->ExitDestinations);
    session.spaceMapResetEvent.Emit();
    // Off the map only the reputation is brought up to date; OnMapEntered does the full refresh
    // once the map is shown.
    if (session.IsOnSpaceMap())
        Refresh();
    else
        m_rules->UpdateReputation(false, true);
}

void SpaceSimulator::Refresh()
{
    m_rules->UpdateNodeQuests();
    m_rules->UpdateReputation(false, true);
    // Cleared once and then revealed from two places, the territory's start and the ship's node,
    // so a ship in a part cut off from the start still has its surroundings revealed.
    m_rules->ClearReachability();
    GameSession& session = m_world.GetSession();
    SpacePathFinder& paths = *m_controller->GetPathFinder();
    if (const TerritoryDefinition* territory = CurrentTerritory(session))
        if (const SpaceMapNode* start = session.spaceMap.FindNodeByName(territory->StartNode.view()))
            paths.RevealFrom(*start);
    if (const SpaceActor* ship = m_world.GetPlayerShip(); ship && ship->node)
        paths.RevealFrom(*ship->node);
    m_status.Reset();
    m_status.Refresh();
}

void SpaceSimulator::OnMapEntered()
{
    GameSession& session = m_world.GetSession();
    m_world.cameraTargets.clear();
    m_world.tween.active = false;
    const SpaceMapNode* current = session.spaceMap.FindNodeById(session.GetPersistent().SpaceMapNode);
    const EncounterDefinition* encounter =
        current ? EncounterDefinition::GetTable().FindRecord(current->encounter) : nullptr;
    // Set only when the ship's node has a known encounter of the bar kind. While it is set,
    // InteractWithNode refuses every request.
    m_world.tourPending = encounter && encounter->missionType == EncounterKind::Bar;

    // Must come before Refresh, which reveals from the node the ship stands on.
    PutShipOnCurrentNode();
    m_world.ClearEncounterRequest();
    Refresh();

    m_world.freeCamera = false;
    // Puts the camera on the ship at once; otherwise UpdateCamera would glide there from wherever
    // it was left.
    if (const SpaceActor* ship = m_world.GetPlayerShip())
        m_world.camera.position = ship->position;
    m_world.camera.UpdateTransform();
    m_controller->ResetTour();
}

void SpaceSimulator::PutShipOnCurrentNode()
{
    m_mover->Update(0.0f);
    const GameSession& session = m_world.GetSession();
    const SpaceMapNode* current = session.spaceMap.FindNodeById(session.GetPersistent().SpaceMapNode);
    SpaceActor* ship = m_world.GetPlayerShip();
    if (!ship || !current)
        return;
    ship->position = current->position;
    // Dropping both node pointers, the progress and the path abandons any unfinished trip, so the
    // zero-time update below starts afresh from the node's position.
    ship->node = ship->nextNode = nullptr;
    ship->progress = 0.0f;
    ship->moving = false;
    ship->path.clear();
    m_mover->UpdateActor(*ship, 0.0f);
}

void SpaceSimulator::LeaveMap()
{
    m_world.GetSession().LeaveSpaceMap();
}

bool SpaceSimulator::HandleInput(UserInput& input)
{
    bool handled = false;
    SpaceActor* ship = m_world.GetPlayerShip();
    // While camera targets are queued, cancel and pause do not leave the map.
    if (m_world.cameraTargets.empty() && (input.IsPressed("menu_cancel") || input.IsPressed("menu_pause"))) {
        const fpRect& view = m_world.camera.visibleRect;
        const fpVector2 centre(view.x + view.width / 2.0f, view.y + view.height / 2.0f);
        // Nothing keeps the player on a map without a ship.
        if (!ship || (ship->path.empty() &&
                      (!m_world.freeCamera || (centre - ship->position).Length() <= kLeaveDistance))) {
            LeaveMap();
            return true;
        }
        // Reached when the press did not leave, because the ship has a path or the free camera is
        // too far from it. The ship cannot be null here, and the same input still goes to the
        // handlers below.
        if (!ship->moving)
            m_controller->Stop();
    }
    // Each call stands to the left of the ||, so all three handlers run even when an earlier one
    // has handled the input. Swapping the operands would skip the later ones.
    handled = HandleCameraInput(input) || handled;
    handled = m_rules->HandleInput(input) || handled;
    handled = m_controller->HandleInput(input) || handled;
    return handled;
}

bool SpaceSimulator::HandleCameraInput(UserInput& input)
{
    // While a tween moves the camera the player can neither pan nor zoom.
    if (m_world.tween.active)
        return false;
    const MenuDefinition& menu = MenuOptions();
    Camera2D& camera = m_world.camera;
    if (menu.EnableZoom) {
        float step = 0.0f;
        // The step grows with the zoom: one wheel unit gives 0.1 at zoom 1 and 0.8 at zoom 4. A
        // turned wheel takes precedence over the zoom keys.
        if (input.pointer.wheel != 0.0f)
            step = input.pointer.wheel * std::pow(camera.zoom, 1.5f) * 0.1f;
        else if (input.IsDown("camera_zoom_in"))
            step = kZoomStep;
        else if (input.IsDown("camera_zoom_out"))
            step = -kZoomStep;
        bool changed = false;
        if (input.IsPressed("camera_zoom_reset")) {
            // Toggles: from the minimum the request goes to 1, from anywhere else to the minimum.
            // A step in the same call is then added to that result.
            camera.requestedZoom = camera.requestedZoom <= m_zoomMin ? 1.0f : m_zoomMin;
            changed = true;
        }
        if (step != 0.0f) {
            camera.requestedZoom = std::clamp(camera.requestedZoom + step, m_zoomMin, m_zoomMax);
            changed = true;
        }
        if (changed)
            camera.ClampToBounds(m_world.bounds);
    }
    if (menu.SpaceMapMouseControl) {
        m_panController->SetEnabled(true);
        if (m_panController->HasSettled())
            for (const char* action : {"skip", "move_right", "move_left", "move_up", "move_down"})
                if (input.IsPressed(action)) {
                    // One reset is enough, however many of these actions are pressed together.
                    m_panController->Reset();
                    break;
                }
    } else {
        m_panController->SetEnabled(false);
    }
    m_panController->HandleInput(input);
    m_world.panState = m_panController->IsDragging() ? 2 : m_panController->IsPanning() ? 1 : 0;
    // Counts as handled even if nothing was pressed, so HandleInput returns true whenever no tween
    // is active.
    return true;
}

void SpaceSimulator::Update(float dt)
{
    GameSession& session = m_world.GetSession();
    if (!session.IsOnSpaceMap())
        return;
    // Cleared once per update, so InteractWithNode accepts at most one request between two
    // updates.
    m_interactionDone = false;
    // Goes first because it may replace the territory; the camera, mover, controller and rules
    // then all work on the new map.
    UpdateJump(dt);

    Camera2D& camera = m_world.camera;
    if (m_screenIndex < Screen::GetCount())
        camera.viewport = Screen::Get(m_screenIndex).visibleRect;
    camera.UpdateTransform();
    UpdateCamera(dt);

    m_mover->Update(dt);
    m_controller->Update(dt);
    m_rules->Update();

    if (camera.zoom != camera.requestedZoom) {
        // Easing that does not depend on the frame rate: 0.0001 of the gap is left after one
        // second, and two steps of half a second leave 0.01 each, which is the same.
        camera.zoom += (camera.requestedZoom - camera.zoom) * (1.0f - std::pow(0.0001f, dt));
        camera.UpdateTransform();
    }
    camera.ClampToBounds(m_world.bounds);
    // Left to the end, after the mover, the controller and the rules have finished with the
    // actors.
    m_world.ProcessRemovals();
}

void SpaceSimulator::UpdateJump(float dt)
{
    // State 1 is the half before the territory changes, 2 the half after it, and 0 means no jump.
    if (m_world.jumpState != 0) {
        m_world.jumpTimer -= dt;
        if (m_world.jumpTimer > 0.0f)
            return;
        if (m_world.jumpState == 2) {
            // Must be cleared together with the state, or the id would start another jump on the
            // next update.
            m_pendingExitNode = -1;
            m_world.jumpState = 0;
            m_world.jumpTimer = 0.0f;
            return;
        }
        const ExitDestination* exit = m_world.GetSession().spaceMap.FindExit(m_pendingExitNode);
        // The second half runs its full length even if the exit can no longer be found; then the
        // territory just stays the same.
        m_world.jumpDuration = m_world.jumpTimer = kJumpHalf;
        m_world.jumpState = 2;
        if (exit) {
            // Copied: entering the territory replaces the exits.
            const ExitDestination destination = *exit;
            EnterTerritoryAtNode(destination.toTerritory.view(), destination.toNode.view());
        }
        return;
    }
    if (m_pendingExitNode >= 0)
        StartPendingExit();
}

void SpaceSimulator::StartPendingExit()
{
    const SpaceMap& map = m_world.GetSession().spaceMap;
    const ExitDestination* exit = map.FindExit(m_pendingExitNode);
    if (!exit) {
        // Drops the request, which would otherwise be looked up again on every update.
        m_pendingExitNode = -1;
        return;
    }
    // Such an exit starts no jump. It leaves the map, unless a tour is pending or camera targets
    // remain, and asks the player in either case.
    if (exit->resetProgress) {
        m_pendingExitNode = -1;
        if (!m_world.tourPending && m_world.cameraTargets.empty())
            LeaveMap();
        AskNewGamePlus();
        return;
    }
    m_world.jumpDuration = m_world.jumpTimer = kJumpHalf;
    m_world.jumpState = 1;
    if (SpaceActor* ship = m_world.GetPlayerShip(); ship && ship->node)
        ship->facing = -m_rules->GetExitDirection(*ship->node);
    QueueCue("ship_move");
}

void SpaceSimulator::AskNewGamePlus()
{
    const std::shared_ptr<BasicPopup> popup =
        ShowPopupYesNo(LocalizationHandler::LineOrKey(kNewGamePlusTitle),
                       LocalizationHandler::LineOrKey(kNewGamePlusText), 0, -1.0f);
    GameSession* session = &m_world.GetSession();
    // The popup may outlive the map; the session outlives both within a game.
    m_connections.push_back(popup->ClosedEvent().Connect([session](int answer) {
        if (answer == 1)
            session->newGamePlusAcceptedEvent.Emit();
    }));
}

void SpaceSimulator::UpdateCamera(float dt)
{
    Camera2D& camera = m_world.camera;
    CameraTween& tween = m_world.tween;
    if (tween.active) {
        // Start and duration are fixed on the first update, so the tween begins where the camera
        // is by then. A distance of 500 at speed 200 takes 2.5 seconds; without a positive speed
        // the duration already set applies.
        if (!tween.started) {
            tween.started = true;
            tween.startPosition = camera.position;
            if (tween.speed > 0.0f)
                tween.duration = (tween.targetPosition - tween.startPosition).Length() / tween.speed;
        }
        tween.elapsed += dt;
        // Holding elapsed at the duration keeps the camera at the target. The tween stays active
        // here and counts the time since arrival, including the whole step in which it arrived.
        if (tween.elapsed >= tween.duration) {
            tween.elapsed = tween.duration;
            tween.timeSinceArrival += dt;
        }
        camera.position = tween.Evaluate();
        camera.UpdateTransform();
    } else {
        m_panController->Update(dt);
        if (!m_world.freeCamera)
            if (const SpaceActor* ship = m_world.GetPlayerShip()) {
                // The camera follows by easing: 0.002 of the distance to a resting ship is left
                // after one second.
                camera.position += (ship->position - camera.position) * (1.0f - std::pow(0.002f, dt));
                camera.UpdateTransform();
            }
    }
    camera.ClampToBounds(m_world.bounds);
}

void SpaceSimulator::InteractWithNode(const SpaceMapNode& target)
{
    if (m_world.tourPending || !m_world.cameraTargets.empty() || m_interactionDone)
        return;
    m_interactionDone = true;
    m_panController->Reset();
    GameSession& session = m_world.GetSession();
    // Looked up again by id because OpenGate changes the node and the parameter is const.
    SpaceMapNode* node = session.spaceMap.FindNodeById(target.id);
    if (!node)
        return;
    const ExitDestination* exit = session.spaceMap.FindExit(node->id);
    if (node->gateLocked) {
        // Reputation equal to the requirement is enough. Opening uses up this interaction, so an
        // exit or encounter at the gate needs another one.
        if (session.reputation[0] >= node->requiredReputation) {
            OpenGate(*node);
            return;
        }
        // A locked gate that leads out is still a way out, as its briefing offers.
        if (!exit) {
            QueueCue("interaction_fail");
            return;
        }
    }
    if (exit) {
        if (!exit->resetProgress)
            session.locationVisitedEvent.Emit(const_string_ref(node->name));
        // Only recorded here; the next UpdateJump with no jump running picks it up.
        m_pendingExitNode = node->id;
        return;
    }
    if (!node->encounter.empty())
        RequestEncounter(*node);
}

void SpaceSimulator::OpenGate(SpaceMapNode& node)
{
    GameSession& session = m_world.GetSession();
    Persistent& campaign = session.GetPersistent();
    // Unlocked before the reveal, so that the search starts from an open gate.
    node.gateLocked = false;
    // Stored by territory, as a node id has meaning only within its own map.
    campaign.UnlockedNodes[campaign.Territory].push_back(uint32_t(node.id));
    m_controller->GetPathFinder()->RevealFrom(node);
    m_status.PlayEffect("rep_unlock", node.position);
    QueueCue("show_pointer");
    m_status.Refresh();
    if (const SpaceLocationDefinition* location = SpaceLocationDefinition::GetTable().FindRecord(node.name);
        location && !location->UnlockConversation.empty())
        campaign.PendingConversation = location->UnlockConversation.str();
}

void SpaceSimulator::RequestEncounter(const SpaceMapNode& node)
{
    // Checked first, so that the trigger carries a name with a definition. A later request
    // replaces one still pending.
    if (!EncounterDefinition::GetTable().FindRecord(node.encounter)) {
        Log("Node '" + node.name + "' names no known encounter '" + node.encounter + "': nothing requested");
        return;
    }
    m_world.GetSession().pendingTrigger = std::make_shared<EncounterTrigger>(node.encounter, node.name);
}

void SpaceSimulator::QueueCue(const char* cue)
{
    // Only the cue and the global flag are set; the other fields keep their defaults.
    SoundRequest request;
    request.cue = const_string_ref(cue);
    request.global = true;
    m_world.GetSession().soundRequests.push_back(request);
}

} // namespace vek
