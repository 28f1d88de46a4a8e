/*
 * Works out where an actor choosing a walk can go and keeps the answer as preview entries, one per
 * reached node, with cost, cover, markers and usable objects. RebuildPathPreview builds the walk
 * tree, gathers bodies, tile flags and occupied tiles once over its area, then fills the entries,
 * attaches objects and doors and marks dead ends; each pass reads what the earlier ones left. The
 * entries belong to the world, while the tile index and the door memo here refer into them, so all
 * are reset together. The other methods answer direction, activation and cover questions on the
 * graph and queue steps for a walk.
 */
#include "game/battle/actors/MovementSimulator.h"

#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathFinder.h"
#include "game/world/paths/PathStep.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {
namespace {

// Used both for the gathered sensors and for the direct physics query in CollectObjects; the two
// must ask for the same bodies, or the result would depend on which one served the rectangle.
constexpr uint32_t kInteractionSensors = 16;
constexpr uint32_t kCoverBodies = 192;
// Functions an object must offer to be listed in the preview.
constexpr int32_t kPreviewFunctions = 11;
// The body height the preview asks cover for. It meets kPopupCoverHeight (2 >= 2), so pop-up
// covers count in the preview.
constexpr int32_t kCoverHeight = 2;
// A pop-up cover hides a body up to this height; definitions do not give their own yet.
constexpr int32_t kPopupCoverHeight = 2;
constexpr int32_t kCoverRight = 1;
constexpr int32_t kCoverLeft = 2;
const const_string_ref kRunAction("run");

fpRect TileRect(iVector2 tile)
{
    return {float(tile.x * kTileWidth), float(tile.y * kTileHeight), float(kTileWidth), float(kTileHeight)};
}

// Grows the rectangle on both sides, hence twice the amount in the size: x 10 and width 4 widened
// by 3 give x 7 and width 10.
fpRect Widened(const fpRect& rect, float byX, float byY = 0.0f)
{
    return {rect.x - byX, rect.y - byY, rect.width + 2.0f * byX, rect.height + 2.0f * byY};
}

// The smallest rectangle around both, gaps included. An empty rectangle is not neutral here: its
// corner still pulls the result towards it.
fpRect Union(const fpRect& a, const fpRect& b)
{
    const float right = std::max(a.Right(), b.Right());
    const float bottom = std::max(a.Bottom(), b.Bottom());
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, right - x, bottom - y};
}

// The tiles of the reached nodes, as one rectangle.
fpRect AreaOf(const std::vector<PathTreeEntry>& reached)
{
    if (reached.empty())
        return {};
    iVector2 low = reached.front().node->worldTile;
    iVector2 high = low;
    for (const PathTreeEntry& entry : reached) {
        const iVector2 tile = entry.node->worldTile;
        low = {std::min(low.x, tile.x), std::min(low.y, tile.y)};
        high = {std::max(high.x, tile.x), std::max(high.y, tile.y)};
    }
    const fpRect first = TileRect(low);
    // Both end tiles belong to the area, hence the + 1: tiles 3 to 5 are three tiles wide.
    return {first.x, first.y, float((high.x - low.x + 1) * kTileWidth),
            float((high.y - low.y + 1) * kTileHeight)};
}

// A step with any sideways part is judged by x alone, so a step going (1, -1) counts as going (1,
// 0). Only a purely vertical step is compared by y, and a direction without a y part never matches
// it.
bool GoesThatWay(const GraphEdge& edge, iVector2 direction)
{
    const iVector2 d = PathStep::Direction(edge);
    return d.x != 0 ? d.x == direction.x : d.y == direction.y && direction.y != 0;
}

bool IsCoverFor(const GameObject& object, int32_t side, int32_t height)
{
    switch (object.Definition->specialType) {
    case kSpecialTypeCover:
        return true;
    case kSpecialTypeCoverSingle:
        return side > 0 ? object.Facing.x > 0.0f : object.Facing.x < 0.0f;
    case kSpecialTypeCoverPopup:
        return height >= kPopupCoverHeight;
    default:
        return false;
    }
}

// A tile the preview does not reach.
constexpr uint32_t kNoEntry = UINT32_MAX;

} // namespace

// The pointer goes into the world's entry list and holds only until that list is next cleared or
// grown.
const PathPreviewEntry* MovementSimulator::FindPreviewEntry(iVector2 tile) const
{
    const uint32_t* index = m_previewIndex.At(tile);
    const std::vector<PathPreviewEntry>& entries = m_world.PreviewEntries;
    // A slot that was never filled holds kNoEntry, which fails the size test. The tile comparison
    // rejects an index that no longer agrees with the entries.
    if (!index || *index >= entries.size() || entries[*index].node->worldTile != tile)
        return nullptr;
    return &entries[*index];
}

// Without a node or a path finder the former preview stays as it is, and no change is signalled.
void MovementSimulator::RebuildPathPreview(Actor& actor)
{
    if (!actor.Node || !m_world.Paths)
        return;
    const ActorDefinition& definition = *actor.ActorDef;
    PathQuery query;
    query.start = query.goal = actor.Node->worldTile;
    query.costLimit = actor.WalkDistanceLeft;
    // The run extends the range only while an action is left to pay for it: with 5 left to walk
    // and a run of 8 the limit is 13, without an action it stays 5.
    if (actor.ActionsLeft > 0 && m_world.DisabledActionNames.count(kRunAction) == 0)
        query.costLimit += definition.runDistance;
    query.blockingMask = int32_t(definition.pathBlockFlags);
    query.heightLimit = definition.jumpHeight;
    const PathTree* current = m_world.WalkTree.get();
    // Only the query is compared. A change it does not show, such as another actor moving or a
    // door opening, needs InvalidatePaths, or the old preview is kept. The goal is left out
    // because it equals the start.
    if (!m_pathsDirty && current) {
        const PathQuery& was = current->GetQuery();
        if (was.start == query.start && was.costLimit == query.costLimit &&
            was.blockingMask == query.blockingMask && was.heightLimit == query.heightLimit)
            return;
    }
    m_pathsDirty = false;
    m_world.WalkTree = m_world.Paths->Build(query);
    m_world.PreviewDoorTiles.clear();
    std::vector<PathPreviewEntry>& entries = m_world.PreviewEntries;
    entries.clear();
    // An empty box makes FindPreviewEntry return null for each tile if no tree comes out of the
    // build. The doors are forgotten as well, since they keep pointers into the entries just
    // cleared.
    m_previewIndex.Reset({}, {-1, -1}, kNoEntry);
    m_previewDoors.clear();
    if (!m_world.WalkTree)
        return;
    std::vector<PathTreeEntry> reached;
    m_world.WalkTree->CollectReachableNodes(reached);
    ActorSimulator& actors = m_owner.GetActorSimulator();
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    const fpRect area = AreaOf(reached);
    actors.GatherOccupiedTiles(area, &actor, m_previewOccupied);
    actors.GatherTargetTiles(actor, m_previewTargets);
    // Covers stand beside the tiles; sensors are looked for up to a tile aside and along ladders.
    m_previewCovers.Gather(m_world.Physics, Widened(area, float(kTileWidth), float(kTileHeight)),
                           kCoverBodies);
    // Covers the rectangles the object pass asks for below. One outside it would still be
    // answered, but by a physics query of its own.
    fpRect sensorArea = Widened(area, float(kTileWidth));
    for (const PathTreeEntry& node : reached)
        if (node.node->ladder)
            sensorArea = Union(sensorArea, tiles.GetLadderRect(*node.node));
    m_previewSensors.Gather(m_world.Physics, sensorArea, kInteractionSensors);
    // The cover test reads the tiles beside each one, up to four rows higher.
    const iVector2 low(int32_t(std::floor(area.x / kTileWidth)), int32_t(std::floor(area.y / kTileHeight)));
    // The last tile inside the area, not the one after it: tiles 4 to 6 give a low of 4, a width
    // of 3 and a high of 4 + 3 - 1 = 6.
    const iVector2 high =
        low + iVector2(int32_t(area.width) / kTileWidth - 1, int32_t(area.height) / kTileHeight - 1);
    m_previewIndex.Reset(low, high, kNoEntry);
    // The four rows are the three HasLowWall looks up plus the one QueryCoverWith moves up beside
    // a slope.
    m_previewFlags.Reset(m_world, low - iVector2(1, 4), high + iVector2(1, 0));
    // The list grows during this pass, so pointers to entries may be kept only after it. The index
    // is written without a null check because its box spans all reached tiles.
    for (const PathTreeEntry& node : reached) {
        PathPreviewEntry& entry = entries.emplace_back();
        entry.node = node.node;
        entry.step = node.predecessor;
        entry.cost = node.cost;
        *m_previewIndex.At(node.node->worldTile) = uint32_t(entries.size() - 1);
        const iVector2 tile = node.node->worldTile;
        entry.coverBits = QueryCoverWith(*node.node, entry.rightCoverId, entry.leftCoverId, kCoverHeight,
                                         &m_previewCovers, &m_previewFlags);
        if (ActorSimulator::IsOccupiedIn(m_previewOccupied, tile))
            entry.markers |= PreviewMarker::kOccupied;
        else if (ActorSimulator::HasTargetBeside(m_previewTargets, tile))
            entry.markers |= PreviewMarker::kNextToTarget;
        // With 5 left to walk, a node of cost 5 is walked to and one of cost 6 needs the run. With
        // nothing left to walk each entry gets the run marker, even the start at cost 0, which
        // AddDoor has to allow for.
        if (query.costLimit != 0.0f && (actor.WalkDistanceLeft <= 0.0f || actor.WalkDistanceLeft < node.cost))
            entry.markers |= PreviewMarker::kRun;
    }
    // A node whose successor lies in the same range is inner; the rest are the edge of their range.
    std::vector<bool> inner(entries.size(), false);
    // Each entry marks its predecessor as inner when both are walked to or both need the run. In a
    // chain of walk, walk, run, run the first and third are inner, the second and fourth are
    // edges. The start has no predecessor.
    for (const PathPreviewEntry& entry : entries) {
        if (entry.step.IsEmpty())
            continue;
        const size_t from = *m_previewIndex.At(entry.step.node->worldTile);
        if ((entries[from].markers & PreviewMarker::kRun) == (entry.markers & PreviewMarker::kRun))
            inner[from] = true;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        PathPreviewEntry& entry = entries[i];
        const fpRect own = TileMapSimulator::NodeRect(*entry.node);
        CollectObjects(actor, entry, own, -1);
        if (entry.node->ladder)
            CollectObjects(actor, entry, tiles.GetLadderRect(*entry.node), kSpecialTypeDoor);
        // Only edge tiles look one tile to each side, which finds doors standing just beyond the
        // range. A door already listed by the calls above is not added twice.
        if (!inner[i])
            CollectObjects(actor, entry, Widened(own, float(kTileWidth)), kSpecialTypeDoor);
    }
    // Has to follow the object pass, because AddDoor can still mark entries occupied and only
    // occupied entries can become dead ends.
    MarkDeadEnds(query.start);
    m_world.MovementOptionsChanged.Emit();
}

void MovementSimulator::MarkDeadEnds(iVector2 startTile)
{
    std::vector<PathPreviewEntry>& entries = m_world.PreviewEntries;
    // Repeats until a pass changes nothing, as one dead end can close the way of the tile before
    // it. Take occupied tiles B at cost 2 and C at cost 3 at the end of a corridor: the first pass
    // marks C, the second finds B leading only to C and marks B, the third stops. Markers are only
    // added, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (PathPreviewEntry& entry : entries) {
            const int32_t markers = entry.markers;
            if ((markers & PreviewMarker::kOccupied) == 0 || (markers & PreviewMarker::kDeadEnd) != 0 ||
                entry.node->worldTile == startTile)
                continue;
            const bool wayOn =
                std::any_of(entry.node->edges.begin(), entry.node->edges.end(), [&](const GraphEdge& edge) {
                    const PathPreviewEntry* next = FindPreviewEntry(edge.to->worldTile);
                    // Only a neighbour of higher cost leads on; one of equal or lower cost would
                    // count the way back as a way out.
                    return next && (next->markers & PreviewMarker::kDeadEnd) == 0 && next->cost > entry.cost;
                });
            if (!wayOn) {
                entry.markers |= PreviewMarker::kDeadEnd;
                changed = true;
            }
        }
    }
}

void MovementSimulator::CollectObjects(Actor& actor, PathPreviewEntry& entry, const fpRect& rect,
                                       int32_t specialType)
{
    m_scratchBodies.clear();
    if (m_previewSensors.Holds(rect))
        m_previewSensors.CollectInRect(rect, m_scratchBodies);
    else
        m_owner.GetPhysicsSimulator().QueryEntitiesInRect(rect, kInteractionSensors, m_scratchBodies);
    InteractionSimulator& interaction = m_owner.GetInteractionSimulator();
    for (Entity* entity : m_scratchBodies) {
        // The cast below relies on this test. Actors are left out even when their type says
        // GameObject.
        if (entity->Type != EntityType::GameObject || entity->IsActor())
            continue;
        auto& object = static_cast<GameObject&>(*entity);
        const bool listed = std::any_of(entry.objects.begin(), entry.objects.end(),
                                        [&](const PreviewObject& o) { return o.objectId == object.Id; });
        if (listed || !interaction.CanInteract(actor.Id, object.Id, kPreviewFunctions, true))
            continue;
        const int32_t type = object.Definition->specialType;
        if (specialType >= 0 && type != specialType)
            continue;
        if (type == kSpecialTypeDoor) {
            AddDoor(entry, object);
        } else {
            // An ordinary object is used from the tile that found it; AddDoor instead stores the
            // best tile for the door, which may be another one.
            entry.objects.push_back({object.Id, entry.node->worldTile});
            entry.markers |= PreviewMarker::kInteractive;
        }
    }
}

void MovementSimulator::AddDoor(PathPreviewEntry& entry, GameObject& door)
{
    // The reference points into the door memo and holds only until the next door is added there.
    const PreviewDoor& found = FindPreviewDoor(door);
    const iVector2 doorTile = found.tile;
    const PathPreviewEntry* best = found.best;
    const bool onDoorTile = entry.node->worldTile == doorTile;
    std::vector<iVector2>& doorTiles = m_world.PreviewDoorTiles;
    const bool known = std::find(doorTiles.begin(), doorTiles.end(), doorTile) != doorTiles.end();
    // The door cannot be used from any free reached tile. Marking its own tile occupied makes
    // CopyPreviewPathTo refuse a walk that would end in the doorway.
    if (!best) {
        if (onDoorTile)
            entry.markers |= PreviewMarker::kOccupied;
        return;
    }
    // A door that takes a run to get to is not offered. Cost 0 is the exception: the actor already
    // stands there, though its entry carries the run marker when no walking distance is left.
    if ((best->markers & PreviewMarker::kRun) == 0 || best->cost == 0.0f) {
        entry.markers |= PreviewMarker::kInteractive;
        entry.objects.push_back({door.Id, best->node->worldTile});
        if (!found.doorEntry && !known)
            doorTiles.push_back(doorTile);
    } else if (onDoorTile && !known) {
        entry.markers |= PreviewMarker::kOccupied;
    }
}

// Each door is worked out on first meeting and kept, also when no tile to use it from was found.
// The entries must be complete by then, since pointers to them are stored.
const MovementSimulator::PreviewDoor& MovementSimulator::FindPreviewDoor(const GameObject& door)
{
    for (const PreviewDoor& known : m_previewDoors)
        if (known.id == door.Id)
            return known;
    PreviewDoor& found = m_previewDoors.emplace_back();
    found.id = door.Id;
    found.tile = door.GetTilePosition();
    found.doorEntry = FindPreviewEntry(found.tile);
    const bool hatch = door.Definition->interactInLadders;
    FindActivationTiles(door, m_scratchTiles);
    for (const iVector2 tile : m_scratchTiles) {
        const PathPreviewEntry* candidate = FindPreviewEntry(tile);
        // Asks the gathered tiles and not the occupied marker, because AddDoor sets that marker
        // too and the result would then depend on the order in which doors are met.
        if (!candidate || ActorSimulator::IsOccupiedIn(m_previewOccupied, tile))
            continue;
        bool acceptable = true;
        if (!candidate->step.IsEmpty()) {
            if (!hatch) {
                // Keeps to the near side of the door: with the door tile at cost 3, a neighbour at
                // cost 2 is accepted and one at cost 4 is not. If the door tile is not reached,
                // either side will do.
                acceptable = !found.doorEntry || candidate->cost <= found.doorEntry->cost;
            } else {
                const GraphEdge& step = candidate->step.Resolve();
                const bool vertical = step.from->worldTile.x == step.to->worldTile.x;
                // Rejects a tile whose last step is vertical and long enough to reach the hatch.
                // For a hatch at y 5, a step from y 3 to 7 fails (2 <= 4), while one from y 1 to 3
                // passes (4 > 2).
                acceptable = !(vertical && std::abs(found.tile.y - step.from->worldTile.y) <=
                                               std::abs(step.to->worldTile.y - step.from->worldTile.y));
            }
        }
        // At equal cost the tile listed first by FindActivationTiles stays.
        if (acceptable && (!found.best || candidate->cost < found.best->cost))
            found.best = candidate;
    }
    return found;
}

// When it returns early, the output keeps its former content. The occupied test also covers dead
// ends, as only occupied entries are marked so.
void MovementSimulator::CopyPreviewPathTo(iVector2 tile, TilePath& out) const
{
    if (!m_world.WalkTree)
        return;
    const PathPreviewEntry* entry = FindPreviewEntry(tile);
    if (entry && (entry->markers & PreviewMarker::kOccupied) != 0)
        return;
    m_world.WalkTree->ExtractPath(tile, out);
}

GraphNode* MovementSimulator::FindNodeAt(const GraphNode& node, iVector2 direction, int32_t mask) const
{
    for (const GraphEdge& edge : node.edges) {
        if (edge.kind == GraphEdgeKind::JumpUp || (edge.flags & mask) != 0 ||
            (edge.to->blockingFlags & mask) != 0)
            continue;
        if (GoesThatWay(edge, direction))
            return edge.to;
    }
    return nullptr;
}

// The result is the node and an index into its edges, so it holds only while those edges keep
// their order. The first match in edge order wins.
PathNodeRef MovementSimulator::FindStepThatWay(GraphNode& node, iVector2 direction, int32_t mask) const
{
    for (uint32_t index = 0; index < node.edges.size(); ++index) {
        const GraphEdge& edge = node.edges[index];
        if (edge.kind != GraphEdgeKind::JumpUp && (edge.flags & mask) == 0 &&
            (edge.to->blockingFlags & mask) == 0 && GoesThatWay(edge, direction))
            return {&node, index};
    }
    return {};
}

int32_t MovementSimulator::DirectionMask(const Actor& actor) const
{
    return m_world.GetSession().GetGameState() != GameState::Combat
               ? int32_t(kPathBlockDoorLocked | kPathBlockAir)
               : int32_t(actor.ActorDef->pathBlockFlags);
}

PathNodeRef MovementSimulator::FindStepAlongCurrent(const Actor& actor, iVector2 direction) const
{
    if (actor.CurrentStep.IsEmpty())
        return {};
    const GraphEdge& step = actor.CurrentStep.Resolve();
    if (GoesThatWay(step, direction) && (step.to->blockingFlags & DirectionMask(actor)) == 0)
        return actor.CurrentStep;
    // The reverse must match in both parts: a step going (1, 0) is turned by (-1, 0), one going
    // (1, 1) only by (-1, -1). A one-way step has no edge back and gives an empty result.
    if (PathStep::Direction(step) != -direction)
        return {};
    for (uint32_t index = 0; index < step.to->edges.size(); ++index)
        if (step.to->edges[index].to == step.from)
            return {step.to, index};
    return {};
}

void MovementSimulator::PlanWalkTo(Actor& actor, iVector2 targetTile, iVector2 direction, TilePath& out)
{
    actor.WalkPath.Clear();
    const PathNodeRef first = FindStepAlongCurrent(actor, direction);
    // Back to the node the step left, part-way along it, the step itself is the whole walk.
    const bool backHome = actor.Node && targetTile == actor.Node->worldTile && actor.StepTime > 0.0f;
    if (first.IsEmpty() || !backHome)
        FindPathTo(actor, targetTile, 0, actor.WalkPath);
    // Steps are stored last to first, so the one appended last is walked first. This must
    // therefore come after the search, and before the copy to the output.
    if (!first.IsEmpty())
        actor.WalkPath.AppendStep(first);
    UpdatePaused(actor, m_skipThisFrame);
    out = actor.WalkPath;
}

// Adds to the walk path without clearing it. With a step from x 4 to 5 under way, going right
// queues 5 to 6 only; going left queues 5 to 4 and then 4 to 3. Any direction that neither
// continues nor reverses the step queues nothing.
void MovementSimulator::QueueStepsInDirection(Actor& actor, iVector2 direction)
{
    if (!actor.Node)
        return;
    const int32_t mask = DirectionMask(actor);
    PathNodeRef first;
    if (actor.CurrentStep.IsEmpty()) {
        if (GraphNode* node = m_owner.GetTileMapSimulator().GetNode(actor.Node->worldTile))
            first = FindStepThatWay(*node, direction, mask);
    } else {
        const GraphEdge& step = actor.CurrentStep.Resolve();
        const bool onward = GoesThatWay(step, direction) && (step.to->blockingFlags & mask) == 0;
        if (onward || PathStep::Direction(step) == -direction)
            first = FindStepThatWay(*step.to, direction, mask);
        // Going on, the step under way is the first: only the one after it is queued.
        if (onward && !first.IsEmpty()) {
            actor.WalkPath.AppendStep(first);
            return;
        }
    }
    if (first.IsEmpty())
        return;
    // The second step is appended before the first because the path is walked from its end.
    const PathNodeRef second = FindStepThatWay(*first.Resolve().to, direction, mask);
    if (!second.IsEmpty())
        actor.WalkPath.AppendStep(second);
    actor.WalkPath.AppendStep(first);
}

void MovementSimulator::FindActivationTiles(const GameObject& object, std::vector<iVector2>& out)
{
    out.clear();
    TileMapSimulator& tiles = m_owner.GetTileMapSimulator();
    const iVector2 tile = object.GetTilePosition();
    const GraphNode* node = object.Definition->interactInLadders ? tiles.FindLadderNodeAbove(tile)
                                                                 : tiles.GetNodeOfEntity(object);
    if (!node || node->kindBits == 0)
        return;
    // With a node on the object's own tile, the neighbours are listed and the tile itself is not.
    // Otherwise the node's tile is listed with the targets straight below it: for a hatch at (3,
    // 5) and a node at (3, 2), that gives (3, 2) and a target such as (3, 8), but not (4, 2).
    const bool own = node->worldTile == tile;
    if (!own)
        out.push_back(node->worldTile);
    for (const GraphEdge& edge : node->edges) {
        const bool down =
            edge.to->worldTile.x == node->worldTile.x && edge.to->worldTile.y > node->worldTile.y;
        if (own || down)
            out.push_back(edge.to->worldTile);
    }
}

bool MovementSimulator::PathPassesTile(const TilePath& path, iVector2 tile)
{
    const auto within = [](int32_t value, int32_t a, int32_t b) {
        // The end with the larger coordinate is not counted, whichever way the step goes: 2 to 5
        // and 5 to 2 both cover 2, 3 and 4. An axis without movement must match exactly.
        return a == b ? value == a : value >= std::min(a, b) && value < std::max(a, b);
    };
    for (const PathNodeRef& step : path.steps) {
        const GraphEdge& edge = step.Resolve();
        const iVector2 from = edge.from->worldTile;
        const iVector2 to = edge.to->worldTile;
        if (within(tile.x, from.x, to.x) && within(tile.y, from.y, to.y))
            return true;
    }
    return false;
}

uint32_t MovementSimulator::FlagsAt(iVector2 tile, TileFlagsMemo* flags) const
{
    return flags ? flags->FlagsAt(tile) : m_world.GetTileFlagsAt(tile, 0);
}

bool MovementSimulator::HasLowWall(iVector2 tile, TileFlagsMemo* flags) const
{
    const auto stops = [&](iVector2 at) { return (FlagsAt(at, flags) & TileCell::kStopsProjectiles) != 0; };
    // For a tile at y 10, rows 10 and 9 must stop projectiles and row 7 must not; row 8 is not
    // asked.
    return stops(tile) && stops(tile + iVector2(0, -1)) && !stops(tile + iVector2(0, -3));
}

// Passes neither gathered covers nor flags, so the answer comes from the current world and does
// not need a preview.
int32_t MovementSimulator::QueryCover(iVector2 tile, uint32_t& rightId, uint32_t& leftId, int32_t height)
{
    rightId = leftId = 0;
    const GraphNode* node = m_owner.GetTileMapSimulator().GetNode(tile);
    return node ? QueryCoverWith(*node, rightId, leftId, height, nullptr, nullptr) : 0;
}

int32_t MovementSimulator::QueryCoverWith(const GraphNode& node, uint32_t& rightId, uint32_t& leftId,
                                          int32_t height, const GatheredBodies* covers, TileFlagsMemo* flags)
{
    rightId = leftId = 0;
    if ((node.kindBits & kGraphNodeStandingMask) == 0)
        return 0;
    const iVector2 tile = node.worldTile;
    PhysicsSimulator& physics = m_owner.GetPhysicsSimulator();
    for (const GraphEdge& edge : node.edges) {
        if (edge.kind != GraphEdgeKind::Walk && edge.kind != GraphEdgeKind::Slope)
            continue;
        const int32_t dx = edge.to->worldTile.x - tile.x;
        uint32_t& id = dx > 0 ? rightId : leftId;
        // Only direct neighbours count, and the first cover found on a side is kept.
        if ((dx != 1 && dx != -1) || id != 0)
            continue;
        uint32_t found = 0;
        const iVector2 at = edge.to->worldTile;
        // Gathered bodies answer only for tiles wholly within their area; elsewhere physics is
        // asked.
        if (covers && covers->Holds(TileRect(at)))
            found = covers->FindOnTile(at);
        else
            physics.FindEntityOnTile(at, kCoverBodies, found);
        if (found == 0)
            continue;
        const GameObject* object = m_world.Registry.GameObjects.Find(found);
        if (object && IsCoverFor(*object, dx, height))
            id = found;
    }
    const uint32_t slope = FlagsAt(tile, flags) & TileCell::kSlopeMask;
    const uint32_t floorUp = TileCell::kSlope | TileCell::kFloorSlope | TileCell::kSlopeRising;
    const uint32_t floorDown = TileCell::kSlope | TileCell::kFloorSlope;
    int32_t bits = 0;
    // On a sloping floor the wall on the higher side starts one row up. At (4, 10) with the rising
    // flags, the right test starts at (5, 9) and the left one at (3, 10). Walls are tested by tile
    // flags and need no edge to them, unlike cover objects.
    if (leftId != 0 || HasLowWall({tile.x - 1, slope == floorDown ? tile.y - 1 : tile.y}, flags))
        bits |= kCoverLeft;
    if (rightId != 0 || HasLowWall({tile.x + 1, slope == floorUp ? tile.y - 1 : tile.y}, flags))
        bits |= kCoverRight;
    return bits;
}

int32_t MovementSimulator::GetCoverBits(iVector2 tile, int32_t height)
{
    uint32_t right = 0;
    uint32_t left = 0;
    return QueryCover(tile, right, left, height);
}

} // namespace vek
