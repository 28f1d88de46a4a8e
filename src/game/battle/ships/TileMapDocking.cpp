/*
 * Brings ships to their docked place and away again. UpdateShips steps every ship that is not
 * docked: an arriving one slides in, opens the docking doors, waits for the pause and becomes
 * docked; a leaving one closes the doors, waits, slides off and is removed out of view. The pause
 * belongs to the world and is shared by all ships, and while it runs no ship's time or position
 * advances. Undock picks the next ship to leave, at most one for each call.
 */
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/objects/EffectSimulator.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Door.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>

namespace vek {
namespace {

// The doors open or close in this pause, before a docked ship counts as docked or an undocking one moves.
constexpr float kDoorPause = 1.5f;
constexpr float kUndockingTime = 2.0f;
// The "dock" event comes in the last 3 % of the approach.
constexpr float kDockEventShare = 0.03f;
constexpr float kSlideDistance = 2000.0f;
// A ship leaving is taken away once this far out of view, in pixels.
constexpr float kGoneMargin = 1000.0f;
constexpr float kShakeTime = 2.0f;
constexpr float kShakeScale = 10.0f;
constexpr float kKickTime = 0.1f;
constexpr float kKickScale = -100.0f;
constexpr float kJoltScale = 600.0f;
constexpr uint32_t kLooseKinds = 512 | 2;

bool Overlaps(const fpRect& a, const fpRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A ship without a foreground layer has no size, so only the margin around its position counts
// when it leaves.
fpVector2 PixelSize(const TileMap& map)
{
    const TileMapLayer* layer = map.GetForegroundLayer();
    return layer ? fpVector2(float(layer->width * kTileWidth), float(layer->height * kTileHeight))
                 : fpVector2();
}

} // namespace

void TileMapSimulator::Update(const UpdateInfo& frame)
{
    UpdateShips(frame.dt);
    DrawDebugOverlays();
}

void TileMapSimulator::UpdateShips(float dt)
{
    GameSession& session = m_world.GetSession();
    // Speed builds up only between encounters; an arriving ship sets it back to zero in
    // UpdateDocking.
    if (!m_world.CurrentEncounter && session.travelSpeed < m_shipSpeed)
        session.travelSpeed = std::min(session.travelSpeed + m_shipAcceleration * dt, m_shipSpeed);
    if (m_world.MissionCompleteFlag)
        return;
    // Outside combat this is tried every frame, so ships marked to undock leave one after another.
    if (session.GetGameState() != GameState::Combat)
        Undock(true);
    // True only in the frame in which the pause runs out. UpdateDocking needs it to tell a pause
    // that has just ended from one that has not begun, as DockingPause is zero in both cases.
    bool pauseEnded = false;
    if (m_world.DockingPause > 0.0f) {
        m_world.DockingPause -= dt;
        if (m_world.DockingPause <= 0.0f) {
            m_world.DockingPause = 0.0f;
            pauseEnded = true;
        }
    }
    // Gathered first, so that UpdateDocking removes ships outside the walk over the registry.
    std::vector<TileMap*> moving;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.dockingState != DockingState::Docked)
            moving.push_back(&map);
    });
    for (TileMap* map : moving)
        UpdateDocking(*map, dt, pauseEnded);
}

void TileMapSimulator::UpdateDocking(TileMap& map, float dt, bool pauseEnded)
{
    const bool docking = map.dockingState == DockingState::DockingIn;
    if (m_world.DockingPause <= 0.0f)
        map.dockingTimeLeft -= dt;
    if (!docking) {
        // These are the docking doors of all ships. They are closed only while every one is open,
        // so once they are shut the pause is not started again.
        const std::vector<Door*> doors = DockingDoors();
        const bool anyClosed = std::any_of(doors.begin(), doors.end(),
                                           [](const Door* door) { return !door->Activation.Active; });
        // A ship without docking doors has nothing to wait for.
        if (!doors.empty() && !anyClosed) {
            m_world.DockingPause = kDoorPause;
            SetDockingDoors(false);
        }
        const fpVector2 size = PixelSize(map);
        const fpRect reach(map.currentPosition.x - kGoneMargin, map.currentPosition.y - kGoneMargin,
                           size.x + 2.0f * kGoneMargin, size.y + 2.0f * kGoneMargin);
        // Both are needed: the time must be up and the ship out of view. The time is left to run
        // below zero, which carries the ship on past its start position until it is far enough
        // away.
        if (map.dockingTimeLeft <= 0.0f && !Overlaps(reach, m_world.ViewRect))
            m_owner.GetEntitySimulator().RemoveEntity(map, false);
    } else {
        // Held at zero, unlike for a leaving ship, so that an arriving one cannot slide past its
        // docked place.
        map.dockingTimeLeft = std::max(map.dockingTimeLeft, 0.0f);
        if (map.dockingTimeLeft == 0.0f) {
            m_world.GetSession().travelSpeed = 0.0f;
            map.currentPosition = map.dockedPosition;
            // The first frame at zero starts the pause and opens the doors; the frame in which the
            // pause ends makes the ship docked. A ship with no docking duration goes through the
            // same two steps, but without the sound and the shake.
            if (pauseEnded) {
                map.dockingState = DockingState::Docked;
                ++m_world.ShipsRevision;
            } else if (m_world.DockingPause <= 0.0f) {
                if (map.dockingDuration != 0.0f) {
                    m_world.PlaySound("docking_impact", 1.0f, 1.0f);
                    Shake(0.1f, true);
                }
                m_world.DockingPause = kDoorPause;
                SetDockingDoors(true);
            }
        }
    }
    if (m_world.DockingPause > 0.0f || map.dockingState == DockingState::Docked)
        return;
    // The share of time left, from 1 at the start to 0 at the end. Without a duration it is 0, the
    // end of the way.
    const float f = map.dockingDuration != 0.0f ? map.dockingTimeLeft / map.dockingDuration : 0.0f;
    if (docking) {
        // The slide shrinks evenly with the time: a quarter of it left gives 500.
        m_world.GetSession().dockingSlide = f * kSlideDistance;
        // The mark lets the event and its shake come only once in an approach.
        if (map.dockingMark == 0 && f < kDockEventShare) {
            map.dockingMark = 1;
            Shake(1.0f, true);
            m_owner.GetEffectSimulator().TriggerEvent("dock");
        }
    }
    // Squaring makes an arriving ship slow down and a leaving one speed up. At f = 0.5 both give g
    // = 0.25: the arriving ship has covered three quarters of its way, the leaving one only a
    // quarter. At f = -0.5 a leaving ship has g = 2.25 and is already beyond its start position.
    const float g = docking ? f * f : (f - 1.0f) * (f - 1.0f);
    map.currentPosition = map.startPosition + (map.dockedPosition - map.startPosition) * (1.0f - g);
}

bool TileMapSimulator::Undock(bool automatic)
{
    TileMap* leaving = nullptr;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        // The walk cannot be broken off, so the first match bars the others. The player's ship
        // never leaves, and a call that is not automatic ignores the ship's own undock mark.
        if (leaving || map.dockingState != DockingState::Docked || map.Id == m_world.PlayerShipId ||
            (automatic && !map.undock) || IsHeldByCrew(map))
            return;
        leaving = &map;
    });
    if (!leaving)
        return false;
    UndockShip(*leaving);
    return true;
}

void TileMapSimulator::UndockShip(TileMap& map)
{
    // Equal times make the share of time left 1, so the slide begins exactly at the docked
    // position.
    map.dockingTimeLeft = map.dockingDuration = kUndockingTime;
    map.dockingState = DockingState::Undocking;
    ++m_world.ShipsRevision;
    m_owner.GetEffectSimulator().TriggerEvent("undock");
    Shake(0.5f, true);
    m_owner.GetPhysicsSimulator().RemoveHullCopies(map);
    RebuildGraphs();
    m_owner.GetEncounterSimulator().EndEncounter();
}

void TileMapSimulator::RemoveUndockingShips()
{
    std::vector<TileMap*> leaving;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        if (map.dockingState == DockingState::Undocking)
            leaving.push_back(&map);
    });
    // Taken away at once and flushed, without waiting for the slide or for the ship to be out of
    // view.
    for (TileMap* map : leaving)
        m_owner.GetEntitySimulator().RemoveEntity(*map, false);
    m_world.FlushRemovals();
}

bool TileMapSimulator::IsHeldByCrew(const TileMap& map) const
{
    const TileMap* player = m_world.FindTileMapById(m_world.PlayerShipId);
    const CrewSimulator& crew = m_owner.GetCrewSimulator();
    for (const uint32_t id : m_world.CrewIds) {
        const Actor* actor = m_world.Registry.FindActor(id);
        if (!actor || actor->RemovalState != 0)
            continue;
        const TileMap* under = m_world.FindTileMapAtTile(actor->GetTilePosition());
        // A crew member holds the ship by standing on it, or by standing at a docking edge of the
        // player's ship. The edge test does not ask which ship it leads to, so such a member holds
        // every ship.
        if (under == &map || (player && under == player && crew.IsAtDockingEdge(*actor)))
            return true;
    }
    return false;
}

std::vector<Door*> TileMapSimulator::DockingDoors() const
{
    std::vector<Door*> doors;
    m_world.Registry.GameObjects.ForEach([&](GameObject& object) {
        // The type is tested before the cast, as only objects of the door type are Door.
        if (object.Definition && object.Definition->specialType == kSpecialTypeDoor &&
            static_cast<Door&>(object).DockingDoor)
            doors.push_back(&static_cast<Door&>(object));
    });
    return doors;
}

void TileMapSimulator::SetDockingDoors(bool open)
{
    for (Door* door : DockingDoors())
        m_owner.GetInteractionSimulator().SetDoorState(*door, open, !open, true);
}

void TileMapSimulator::Shake(float strength, bool kick)
{
    m_owner.GetPhysicsSimulator().ShakeLooseBodies({kJoltScale * strength, 0.0f}, kLooseKinds);
    World::CameraShake& shake = m_world.CameraState.Shake;
    float amplitude = kShakeScale * strength;
    // A shake that still has its full time keeps the stronger amplitude: after strength 1.0 gives
    // 10, one of 0.1 leaves it at 10. Once some of the time has run off, the new shake replaces
    // the old one even if it is weaker.
    if (shake.TimeLeft >= kShakeTime)
        amplitude = std::max(amplitude, shake.Amplitude);
    shake.TimeLeft = shake.Duration = kShakeTime;
    shake.Amplitude = amplitude;
    World::CameraFocus& camera = m_world.CameraState;
    // A kick with its full time left is not replaced, so the first of several at the same moment
    // counts.
    if (kick && camera.KickTimeLeft < kKickTime) {
        camera.Kick = kKickScale * strength;
        camera.KickTimeLeft = kKickTime;
    }
}

} // namespace vek
