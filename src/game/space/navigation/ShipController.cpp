/*
 * Steers the player ship and paces the camera tour. HandleInput turns input into a node for
 * TravelTo, which finds the path, records the destination and lets StartMove set the ship going.
 * The tour runs on the world's camera targets and tween: Update takes stops from the back of the
 * list, and while any remain, input can only hurry it. The saved SpaceMapNode names the
 * destination from departure on, so during a move it differs from the node the ship left.
 */
#include "game/space/navigation/ShipController.h"

#include "engine/runtime/input/UserInput.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceActor.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceWorld.h"
#include "game/space/navigation/SpaceNodeInteraction.h"
#include "game/space/navigation/SpacePathFinder.h"
#include "game/space/rules/SpaceMapRules.h"
#include "game/space/status/SpaceMapMarks.h"

#include <algorithm>
#include <vector>

namespace vek {
namespace {

constexpr const char* kHurryActions[] = {"skip", "cancel", "cancel_or_pause", "menu_cancel"};

} // namespace

ShipController::ShipController(SpaceWorld& world, SpaceMapRules& rules, SpaceNodeInteraction& interaction,
                               SpaceMapMarks& marks)
    : m_world(world), m_rules(rules), m_interaction(interaction), m_marks(marks),
      m_pathFinder(std::make_shared<SpacePathFinder>(world))
{
}

bool ShipController::HandleInput(UserInput& input)
{
    const SpaceActor* ship = m_world.GetPlayerShip();
    if (!ship || ship->moving || m_world.jumpState != 0)
        return false;
    if (!m_world.cameraTargets.empty()) {
        // ConsumePressed stands before the "or" so that it runs for each action; the other way
        // round, a second action pressed in the same frame would not be consumed.
        bool hurried = false;
        for (const char* action : kHurryActions)
            hurried = input.ConsumePressed(action) || hurried;
        if (hurried)
            HurryTour();
        return hurried;
    }
    const MenuDefinition* menu = MenuDefinition::GetDefault();
    if (menu && menu->SpaceMapMouseControl && input.pointer.tap) {
        const fpVector2 point = m_world.ScreenToWorld(input.pointer.position);
        if (menu->TapPingEffect)
            m_marks.PlayEffect("mouse_click_roam", point);
        // A tap that finds no node passes null, which TravelTo refuses; the camera still returns
        // through CancelTour below.
        TravelTo(m_world.FindNearestNode(point, kTapRadius));
    } else if (input.IsPressed("activate")) {
        // Passing the current node makes TravelTo interact with it instead of moving.
        TravelTo(
            m_world.GetSession().spaceMap.FindNodeById(m_world.GetSession().GetPersistent().SpaceMapNode));
    } else {
        const float x = input.GetValue("move_right") - input.GetValue("move_left");
        const float y = input.GetValue("move_down") - input.GetValue("move_up");
        if (x != 0.0f || y != 0.0f) {
            CancelTour();
            if (const SpaceMapNode* neighbour = NeighbourTowards(x, y))
                TravelTo(neighbour);
        } else if ((ship->target - ship->position).Length() <= kLevelOutDistance) {
            // Facing becomes plain left or right; a facing with x = 0 turns right.
            m_world.GetPlayerShip()->facing = fpVector2(ship->facing.x < 0.0f ? -1.0f : 1.0f, 0.0f);
        }
        // With the stick in use or no input at all, the method ends here, and an idle frame leaves
        // a free camera alone. A tap, "activate" or a held "cancel" goes on to CancelTour.
        if (!input.IsPressed("cancel"))
            return true;
    }
    CancelTour();
    return true;
}

void ShipController::HurryTour()
{
    CameraTween& tween = m_world.tween;
    if (tween.elapsed < tween.duration) {
        // Dividing both keeps their ratio, so the progress does not jump. At 1 s of 3 s they
        // become 0.2 s of 0.6 s: still a third, with 0.4 s left instead of 2 s.
        tween.elapsed /= kTourHurry;
        tween.duration /= kTourHurry;
    } else {
        // The wait at the stop counts as served. The maximum keeps a longer wait from being cut
        // back.
        tween.timeSinceArrival = std::max(tween.timeSinceArrival, kTourWait);
    }
}

const SpaceMapNode* ShipController::NeighbourTowards(float x, float y) const
{
    const SpaceMap& map = m_world.GetSession().spaceMap;
    const SpaceMapNode* current = map.FindNodeById(m_world.GetSession().GetPersistent().SpaceMapNode);
    if (!current)
        return nullptr;
    const SpaceMapNode* best = nullptr;
    // The stick vector is not normalised, so its strength counts too: at (0.25, 0) no direction
    // can reach 0.3.
    float bestDot = kMinStickDot;
    for (const SpaceMapEdge& edge : map.GetEdgesOf(current->id)) {
        const SpaceMapNode* neighbour = map.GetOtherEnd(*current, edge);
        // From a blocked node the stick leads only to unblocked ones; from an unblocked node it
        // may lead to a blocked one.
        if (!neighbour || !neighbour->revealed || (current->blocked && neighbour->blocked))
            continue;
        const fpVector2 direction = Normalized(neighbour->position - current->position);
        const float dot = direction.x * x + direction.y * y;
        // The later neighbour wins a tie.
        if (dot >= bestDot) {
            best = neighbour;
            bestDot = dot;
        }
    }
    return best;
}

bool ShipController::TravelTo(const SpaceMapNode* node)
{
    if (!node)
        return false;
    GameSession& session = m_world.GetSession();
    if (node->id == session.GetPersistent().SpaceMapNode) {
        m_interaction.InteractWithNode(*node);
        return true;
    }
    SpaceActor* ship = m_world.GetPlayerShip();
    if (!ship || !ship->node)
        return false;
    std::vector<const SpaceMapNode*> path;
    // When the ship already stands at the node, the path stays empty and StartMove interacts at
    // once. A failed search returns before any state has changed.
    if (node != ship->node && !m_pathFinder->FindPath(*ship->node, node, path))
        return false;
    // Cleared first, because StartMove takes a moving ship as a reason to interact at once rather
    // than set off.
    ship->moving = false;
    ship->path = std::move(path);
    session.GetPersistent().SpaceMapNode = node->id;
    m_world.freeCamera = false;
    SoundRequest cue;
    cue.cue = const_string_ref("ship_move");
    cue.global = true;
    session.soundRequests.push_back(cue);
    StartMove(*node);
    return true;
}

void ShipController::StartMove(const SpaceMapNode& destination)
{
    SpaceActor* ship = m_world.GetPlayerShip();
    if (!ship || ship->path.empty() || ship->moving) {
        m_interaction.InteractWithNode(destination);
        return;
    }
    ship->moving = true;
    m_world.tourPending = false;
}

void ShipController::Stop()
{
    if (SpaceActor* ship = m_world.GetPlayerShip())
        ship->path.clear();
    m_world.freeCamera = false;
}

void ShipController::CancelTour()
{
    m_world.freeCamera = false;
    // Targets are dropped only along with an active tween; those of a tour that has not begun
    // moving are kept.
    if (m_world.tween.active) {
        m_world.tween.active = false;
        m_world.cameraTargets.clear();
        m_tourTimer = 0.0f;
    }
}

// The target list must not be empty.
void ShipController::StartTweenToLastStop()
{
    m_world.tween.Start(m_world.cameraTargets.back(), kTourEasing, kTourSpeed);
}

void ShipController::Update(float dt)
{
    if (SpaceActor* ship = m_world.GetPlayerShip()) {
        // Outside a jump the offset is reset each time. At half progress it is 375 units against
        // the vector GetExitDirection returns.
        if (m_world.jumpState == 0)
            ship->jumpOffset = fpVector2();
        else if (ship->node)
            ship->jumpOffset =
                m_world.GetJumpProgress() * -kJumpDistance * m_rules.GetExitDirection(*ship->node);
    }
    m_tourTimer += dt;
    // The timer restarts on ResetTour, on cancelling an active tour and when a conversation ends.
    // The pause at an ordinary stop comes from the tween's timeSinceArrival instead.
    if (!(m_tourTimer > kTourWait))
        return;
    std::vector<fpVector2>& targets = m_world.cameraTargets;
    CameraTween& tween = m_world.tween;
    const bool talking = m_world.GetSession().talkShowing;
    if (!targets.empty() && !tween.active)
        StartTweenToLastStop();
    if (tween.timeSinceArrival > kTourWait && !targets.empty()) {
        // The first pass after a conversation only restarts the timer, so the camera rests another
        // 0.75 s before it moves on.
        if (m_wasTalking && !talking) {
            m_tourTimer = 0.0f;
            m_wasTalking = false;
        } else {
            m_wasTalking = talking;
            if (!talking) {
                // Removes the stop just visited; targets A, B, C are thus visited as C, B, A.
                targets.pop_back();
                if (targets.empty())
                    tween.active = false;
                else
                    StartTweenToLastStop();
            }
        }
    }
    // After the last stop the tour stays pending while a conversation shows, and for a further
    // 0.75 s once it has closed.
    if (targets.empty() && m_world.tourPending) {
        if (m_wasTalking && !talking)
            m_tourTimer = 0.0f;
        if (!m_wasTalking && !talking)
            m_world.tourPending = false;
        m_wasTalking = talking;
    }
}

void ShipController::ResetTour()
{
    m_tourTimer = 0.0f;
    m_wasTalking = false;
}

} // namespace vek
