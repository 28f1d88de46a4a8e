#pragma once

#include "engine/foundation/color/Color4.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/visual/markers/PathAnchors.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Projectile.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"

#include "VisualScene.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vek::bench {

// Tiles of the reachable area, and from which of them on it needs running.
inline constexpr int kReachable = 12;
inline constexpr int kRunFrom = 5;

namespace detail {

// The longest run of floor tiles (an open cell over a solid one) of a row in the tile rectangle, left to
// right.
inline std::vector<iVector2> LongestFloorRun(const TileMap& map, const iRect& tiles)
{
    const auto solid = [&](iVector2 tile) {
        const uint32_t word = map.GetCellWord(tile);
        return word != TileCell::kOutsideLayer && (word & TileCell::kSolid) != 0;
    };
    std::vector<iVector2> best;
    for (int32_t y = tiles.y; y < tiles.y + tiles.height; ++y) {
        std::vector<iVector2> run;
        for (int32_t x = tiles.x; x <= tiles.x + tiles.width; ++x) {
            const iVector2 tile(x, y);
            const bool floor = x < tiles.x + tiles.width &&
                               map.GetCellWord(tile) != TileCell::kOutsideLayer && !solid(tile) &&
                               solid(iVector2(x, y + 1));
            if (floor) {
                run.push_back(tile);
                continue;
            }
            if (run.size() > best.size())
                best = run;
            run.clear();
        }
    }
    return best;
}

} // namespace detail

// What the player reads over the scene's battle, in combat on the player's turn with every cell explored:
// each actor's health bar (alerted), a damaged crate's bar, an aim preview ending in a blast ring, the
// selected crew member's reachable area along the longest floor in view with a walk then run path over
// it, its destination marker and the can't-shoot warning, an evacuation zone with its counter, and the
// aim gizmo. The tile-map simulator's classification of the floor's nodes is made by hand. False when no
// floor of the ship is three tiles long.
inline bool AddBattleMarkers(Scene& scene)
{
    World& world = scene.world;
    scene.session.SetGameState(GameState::Combat);
    world.TurnFactions = {world.PlayerFaction};
    world.CurrentFactionIndex = 0;
    TileMap* ship = nullptr;
    world.Registry.TileMaps.ForEach([&](TileMap& map) { ship = &map; });
    for (const std::shared_ptr<TileMapLayer>& layer : ship->layers)
        for (uint32_t& cell : layer->cells)
            cell |= TileCell::kHoleOrNoFog;

    std::vector<Actor*> actors;
    world.Registry.Actors.ForEach([&](Actor& actor) { actors.push_back(&actor); });
    for (Actor* actor : actors)
        actor->Active = true;

    // The scene's view holds the ship's empty margin; the floor lies beyond it, where the path markers,
    // which are not culled, still draw.
    const TileMapLayer& layer = *ship->GetForegroundLayer();
    const iVector2 corner = ship->GetTilePosition() + layer.tileOffset;
    const std::vector<iVector2> floor =
        detail::LongestFloorRun(*ship, iRect(corner.x, corner.y, layer.width, layer.height));
    const size_t reach = std::min<size_t>(floor.size(), kReachable);
    if (reach < 3)
        return false;
    Actor& walker = *actors.front();
    walker.Faction = const_string_ref(world.PlayerFaction);
    walker.ActionsLeft = 1;
    walker.Body.SetPosition(
        fpVector2((float(floor[0].x) + 0.5f) * 120.0f, float(floor[0].y + 1) * 60.0f - 1.0f));
    // The tile-map simulator makes the graph; here a bare one.
    ship->InitGraph();
    world.PreviewEntries.clear();
    for (size_t i = 0; i < reach; ++i) {
        GraphNode* node = ship->GetCellAt(floor[i]);
        node->worldTile = floor[i];
        node->kindBits = PathSurface::kFloor;
        PathPreviewEntry entry;
        entry.node = node;
        if (i > 0) {
            GraphNode* from = ship->GetCellAt(floor[i - 1]);
            from->edges.push_back({from, node, GraphEdgeKind::Walk, 0});
            entry.step = PathNodeRef{from, uint32_t(from->edges.size() - 1)};
            entry.markers = i >= size_t(kRunFrom) ? PreviewMarker::kRun : 0;
        }
        world.PreviewEntries.push_back(entry);
    }
    walker.Node = ship->GetCellAt(floor[0]);
    auto definition = std::make_shared<ActionDefinition>();
    definition->showPathUI = true;
    auto* walk = new ActionWalk(definition);
    // Destination first, one tile short of the area's end.
    for (size_t i = reach - 2; i >= 1; --i) {
        walk->Path.steps.push_back(world.PreviewEntries[i].step);
        walk->Path.stepTargets.push_back({world.PreviewEntries[i].node, 0});
    }
    walker.CurrentAction = ActionPtr(walk);
    walker.ActionState = Actor::kActionSelected;
    walker.AimGizmoShown = true;
    walker.AimTargetPoint = fpVector2(960.0f, 300.0f);
    world.TurnActorIds = {walker.Id};
    world.SelectedTurnActor = 0;
    world.CrewIds = {walker.Id};
    world.WalkCursorOnTarget = true;
    world.MovementOptionsChanged.Emit();

    // The zone's exit crate at the area's end, damaged.
    auto crate = std::make_shared<GameObjectDefinition>();
    crate->hitPoints = 10;
    auto made = std::make_unique<GameObject>(GameObject::kPlain, crate, Random::GetGlobal());
    const iVector2 last = floor[reach - 1];
    made->Body.SetPosition(fpVector2((float(last.x) + 0.5f) * 120.0f, float(last.y + 1) * 60.0f - 1.0f));
    made->Body.BoxOrigin = fpVector2(-30.0f, -60.0f);
    made->Body.BoxSize = fpVector2(60.0f, 60.0f);
    made->HitPoints = 6;
    GameObject& exit = Add(world, std::move(made));
    TileMapZone zone;
    zone.active = true;
    zone.tiles = {floor[reach - 2], last};
    zone.entityId = int32_t(exit.Id);
    ship->zones.push_back(zone);

    // A shot's preview across the view, ending in a blast of 100.
    auto preview =
        std::make_unique<Projectile>(std::make_shared<ProjectileDefinition>(), Random::GetGlobal());
    preview->IsPreview = true;
    preview->TraceLength = 2000.0f;
    preview->SightLineLength = 2000.0f;
    preview->SightLineColor = Color4(1, 1, 1, 1);
    preview->ShowExplosionRadius = true;
    preview->Damage.damageRadius = 100.0f;
    for (const float x : {200.0f, 900.0f, 1600.0f})
        preview->RecordedPath.push_back({fpVector2(), 0.0f, fpVector2(x, 200.0f + 0.2f * x)});
    ProjectileEvent end;
    end.Kind = ProjectileEvent::kEnd;
    end.PointIndex = 2;
    preview->Events = {end};
    Add(world, std::move(preview));
    return true;
}

} // namespace vek::bench
