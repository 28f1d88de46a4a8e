#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"
#include "game/battle/actors/movement/TileBox.h"
#include "game/battle/actors/movement/TileFlagsMemo.h"
#include "game/battle/physics/GatheredBodies.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/paths/TilePath.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vek {

class Actor;
class ActorDefinition;
class Entity;
class GameObject;
class Simulator;
class UserInput;
class World;
struct GraphEdge;
struct GraphNode;

// Moves actors over the walk graph step by step (walking, ladders, drops, jumps back up with a jetpack,
// flights, falls and landings, doors on the way, the skip) and answers the path questions of the actions
// and the AI.
class MovementSimulator
{
public:
    // Seconds a frame may spend on steps while skipping: the whole walk.
    static constexpr float kSkipBudget = 100.0f;
    // The pause after a door on the way is opened.
    static constexpr float kDoorPause = 1.0f;

    MovementSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // Advances the actor by dt seconds; nothing without a current node.
    void UpdateActor(float dt, Actor& actor);

    // Puts the actor at the position and on the standing node at or below it; it falls to that node.
    void PlaceActorAt(Actor& actor, fpVector2 position);
    // Attaches the actor to the node under the position, looking down past cells it cannot stand in;
    // false where no ship is.
    bool SnapToGraph(Actor& actor, fpVector2 position);
    bool SnapActor(Actor& actor);
    void DetachFromGraph(Actor& actor);
    // Replaces the actor's walk path by a path to the tile that first goes on with the step under way, or
    // turns back along it, when that step goes the direction or its exact reverse; copies it into `out`.
    void PlanWalkTo(Actor& actor, iVector2 targetTile, iVector2 direction, TilePath& out);
    // Ends its walk where it stands.
    void StopActor(Actor& actor);
    // Whether a landing, jump, hit or door holds the walk.
    void RefreshPaused(Actor& actor) const { UpdatePaused(actor, m_skipThisFrame); }
    // A path from the actor's node within "WalkDistance" + "RunDistance", blocked by "PathBlock" less the
    // given bits; nothing without a node.
    void FindPathTo(Actor& actor, iVector2 targetTile, int32_t clearedBits, TilePath& out);
    // From the query's start: with start and goal the same tile part-way through a step, that step;
    // else the path finder's path.
    void SearchPath(Actor& actor, const PathQuery& query, TilePath& out);
    // The tiles reachable from the start within [minCost, maxCost], out of the fog and not stood on.
    void FindReachableTilesInCostRange(Actor& actor, iVector2 start, std::vector<iVector2>& out,
                                       float minCost, float maxCost);
    // The steps of the cheapest path, 0 for the same tile, -1 when there is none. Enemies do not block it.
    int32_t PathCost(Actor& actor, iVector2 from, iVector2 to);
    // Opens the closed, unlocked doors in the rectangle for the actor (a computer's only where the fog
    // allows); true when one was found.
    bool OpenDoorsInRect(Actor& actor, const fpRect& rect);
    bool IsOnLadderStep(const Actor& actor) const;

    // The walk preview of the actor choosing a walk: the world's tree and entries, rebuilt only when its
    // query changed or the paths are dirty; then the world's movement options changed.
    void RebuildPathPreview(Actor& actor);
    // The preview's path to the tile, unless the tile is marked occupied; nothing without a preview.
    void CopyPreviewPathTo(iVector2 tile, TilePath& out) const;
    // The preview entry of the node at the tile; null when the preview does not reach it.
    const PathPreviewEntry* FindPreviewEntry(iVector2 tile) const;
    // The target of the node's first unblocked edge that way (not a jump back up), or null.
    GraphNode* FindNodeAt(const GraphNode& node, iVector2 direction, int32_t mask) const;
    // The first unblocked step from the node that way (not a jump back up); empty for none.
    PathNodeRef FindStepThatWay(GraphNode& node, iVector2 direction, int32_t mask) const;
    // A roaming actor's next one or two steps that way: on from its node, on after the step under way, or
    // back along it. Blocked by locked doors and air outside combat, by "PathBlock" in it.
    void QueueStepsInDirection(Actor& actor, iVector2 direction);
    // The tiles from which the object can be activated.
    void FindActivationTiles(const GameObject& object, std::vector<iVector2>& out);
    // Whether the path crosses the tile between one of its targets and the node it was reached from.
    static bool PathPassesTile(const TilePath& path, iVector2 tile);
    // Cover bits at the tile (bit 0 right, bit 1 left) for a body of the height, with the cover objects.
    int32_t QueryCover(iVector2 tile, uint32_t& rightId, uint32_t& leftId, int32_t height);
    int32_t GetCoverBits(iVector2 tile, int32_t height);

    // The frame's skip: true when it engaged. Reads "skip" from the input.
    bool HandleSkipInput(UserInput& input);
    void LatchSkip(UserInput& input);
    bool IsSkipping() const { return m_skipThisFrame; }

    // Forgets the paths worked out for the current state of the ships.
    void InvalidatePaths() { m_pathsDirty = true; }
    bool ArePathsDirty() const { return m_pathsDirty; }
    // The cover its place gives (0 for none); none until the ships' cover exists.
    int32_t GetCoverValue(const Actor&) const { return 0; }
    // The cover flags of the tile for a cover of that height (1 on its +x side, 2 on its -x side); none
    // until the ships' cover exists.
    int32_t QueryCover(iVector2 /*tile*/, int32_t /*height*/) const { return 0; }

private:
    struct FrameState
    {
        float budget = 0.0f;
        bool skipping = false;
        bool moved = false;
        bool landed = false;
        bool falling = false;
        bool arrivedNow = false;
    };

    bool IsSkipAllowed() const;
    // What blocks a step chosen by direction: locked doors and air outside combat, "PathBlock" in it.
    int32_t DirectionMask(const Actor& actor) const;
    // The step under way when it goes that way to an open node, or the edge back along it when the
    // direction is its exact reverse; empty otherwise.
    PathNodeRef FindStepAlongCurrent(const Actor& actor, iVector2 direction) const;
    bool IsPlayerControlled(const Actor& actor) const;
    float ClimbSpeed(const Actor& actor) const;
    float DurationOf(const Actor& actor, const GraphEdge& step) const;
    void Fall(float dt, Actor& actor, FrameState& frame);
    void TakeSteps(Actor& actor, FrameState& frame);
    // Starts the walk path's next step, turns back along the current one, or drops a step that does not
    // leave the current node.
    void StartNextStep(Actor& actor, FrameState& frame);
    void FinishStep(Actor& actor, FrameState& frame);
    void PlaceBody(Actor& actor, FrameState& frame);
    void Animate(Actor& actor, const FrameState& frame);
    void PlayLanding(Actor& actor);
    uint32_t SpawnAttachedEffect(Actor& actor, const std::string& name);
    void DetachEffect(uint32_t& effectId);
    void UpdatePaused(Actor& actor, bool skipping) const;
    // Marks the entry at which a door the actor opened is closed again.
    void MarkDoorClosing(Actor& actor, uint32_t doorId) const;
    bool IsInFog(iVector2 tile) const;
    // The interactive objects of an entry found in the rectangle, of one special type unless -1.
    void CollectObjects(Actor& actor, PathPreviewEntry& entry, const fpRect& rect, int32_t specialType);
    // QueryCover, asking the gathered cover bodies where they hold the tile.
    int32_t QueryCoverWith(const GraphNode& node, uint32_t& rightId, uint32_t& leftId, int32_t height,
                           const GatheredBodies* covers, TileFlagsMemo* flags);
    // A door met by the preview: its tile's entry and the entry to use it from, worked out once.
    struct PreviewDoor
    {
        uint32_t id = 0;
        iVector2 tile;
        const PathPreviewEntry* doorEntry = nullptr;
        const PathPreviewEntry* best = nullptr;
    };
    const PreviewDoor& FindPreviewDoor(const GameObject& door);
    // The world's tile flags, through the memo when there is one.
    uint32_t FlagsAt(iVector2 tile, TileFlagsMemo* flags) const;
    void AddDoor(PathPreviewEntry& entry, GameObject& door);
    void MarkDeadEnds(iVector2 startTile);
    bool HasLowWall(iVector2 tile, TileFlagsMemo* flags) const;

    Simulator& m_owner;
    World& m_world;
    TilePath m_scratchPath;
    std::vector<Entity*> m_scratchBodies;
    // What the preview being built asks of many tiles, gathered once over its area: the tiles held, the
    // tiles of the actor's targets, the interaction sensors and the cover bodies.
    std::vector<iVector2> m_previewOccupied;
    std::vector<iVector2> m_previewTargets;
    GatheredBodies m_previewSensors;
    GatheredBodies m_previewCovers;
    TileFlagsMemo m_previewFlags;
    std::vector<PreviewDoor> m_previewDoors;
    std::vector<iVector2> m_scratchTiles;
    // The preview entry of each reached tile, by index.
    TileBox<uint32_t> m_previewIndex;
    bool m_pathsDirty = false;
    bool m_skipThisFrame = false;
    bool m_skipHeld = false;
    // Definitions whose zero speed has been logged.
    std::unordered_set<const ActorDefinition*> m_loggedSpeeds;
};

} // namespace vek
