/*
 * Moves a tile cursor for choosing where the selected crew member goes, by keys or by pointer.
 * Activate arms one input event and HandleInput uses that up, so the owner must call Activate
 * again before each event or the cursor switches off. A key step goes through a search along the
 * walk graph and then a scan of loose candidates, while the pointer sets the position directly.
 * Later queries turn the cursor tile into a node to stand on.
 */
#include "game/session/camera/TacticsCursor.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/camera/CursorCandidateScan.h"
#include "game/session/camera/CursorGraphSearch.h"
#include "game/session/camera/CursorMoveAxes.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathTree.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <limits>

namespace vek {
namespace {

iVector2 TileAt(fpVector2 position)
{
    return {FloorToTile(position.x / kTileWidth), FloorToTile(position.y / kTileHeight)};
}

fpVector2 TileCentre(iVector2 tile)
{
    // The half tile puts the point in the middle: tile 3 gives 3.5 tile widths, which TileAt turns
    // back into 3.
    return {(float(tile.x) + 0.5f) * kTileWidth, (float(tile.y) + 0.5f) * kTileHeight};
}

// Horizontal wins when both axes are pressed.
iVector2 OneAxis(iVector2 axes)
{
    return axes.x != 0 ? iVector2(axes.x, 0) : axes;
}

Actor* FindSelectedCrewMember(const World& world)
{
    // An index outside the crew list means no selection. An id that no longer resolves, or an
    // actor with a removal state set, also gives null.
    const int32_t index = world.SelectedTurnActor;
    if (index < 0 || size_t(index) >= world.CrewIds.size())
        return nullptr;
    Actor* actor = world.Registry.FindActor(world.CrewIds[size_t(index)]);
    return actor && actor->RemovalState == 0 ? actor : nullptr;
}

iVector2 ActorTile(const Actor& actor)
{
    // The node's tile is preferred because the path tree is searched by node tiles; the body
    // position is the fallback for an actor without a node.
    return actor.Node ? actor.Node->worldTile : TileAt(actor.Body.GetPosition());
}

// Flying links are the actor's unless its definition's path block holds "air".
bool MayFly(const Actor& actor)
{
    return actor.ActorDef && (actor.ActorDef->pathBlockFlags & kPathBlockAir) == 0;
}

bool IsWalking(const Actor& actor)
{
    const auto* walk = dynamic_cast<const ActionWalk*>(actor.CurrentAction.get());
    return walk && (walk->HasPath() || walk->IsUnderWay());
}

bool IsStanding(const GraphNode& node)
{
    return (node.kindBits & kGraphNodeStandingMask) != 0;
}

} // namespace

const MenuDefinition* TacticsCursor::DefaultMenu()
{
    return MenuDefinition::GetDefault();
}

TacticsCursor::TacticsCursor(World& world, const MenuDefinition* menu) : m_world(world), m_menu(menu) {}

bool TacticsCursor::IsConfirmReady() const
{
    return m_world.MoveConfirmReady;
}

void TacticsCursor::SetConfirmReady(bool ready)
{
    m_world.MoveConfirmReady = ready;
}

void TacticsCursor::Activate(uint32_t modeFlags)
{
    m_modeFlags = modeFlags;
    m_freeSteps = (modeFlags & kFreeSteps) != 0;
    m_ownerTilesOnly = (modeFlags & kReachableTiles) == 0;
    m_ownerFlag = (modeFlags & kOwnerFlag) != 0;
    // The cursor is placed only when it was off and the actor differs from the remembered one.
    // After a mere lapse in HandleInput the same actor finds it where it was, whereas Deactivate
    // clears the id and forces a new placement.
    if (!m_active) {
        const Actor* actor = FindSelectedCrewMember(m_world);
        if (actor && actor->Id != m_actorId) {
            m_actorId = actor->Id;
            if (actor->Node) {
                PlaceOn(actor->Node->worldTile);
            } else {
                m_position = actor->Body.GetPosition();
                m_tile = m_lastTile = TileAt(m_position);
            }
        }
    }
    m_active = true;
    m_inputArmed = true;
}

void TacticsCursor::Deactivate()
{
    m_active = false;
    m_inputArmed = false;
    m_moved = false;
    m_freeSteps = false;
    m_clicked = false;
    m_ownerTilesOnly = true;
    m_path.clear();
    m_actorId = 0;
}

bool TacticsCursor::HandleInput(UserInput& input)
{
    m_clicked = false;
    // No Activate came since the last event, so the cursor lapses without losing its tile or
    // actor.
    if (!m_inputArmed) {
        m_active = false;
        return false;
    }
    m_inputArmed = false;
    if (!m_active)
        return false;
    // The pressed state is read before ReadMoveAxes, which consumes the actions.
    const iVector2 pressed = OneAxis(ReadPressedMoveAxes(input));
    const iVector2 repeat = OneAxis(ReadMoveAxes(input));
    if (repeat == iVector2()) {
        FollowPointer(input);
        return false;
    }
    // Axes equal to the pressed ones are a fresh press. With right held down, pressed is (0, 0)
    // and repeat is (1, 0), so the step counts as a repeat.
    Step(repeat, repeat != pressed);
    m_mouseMode = false;
    return false;
}

void TacticsCursor::FollowPointer(const UserInput& input)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    // A set m_moved also blocks the pointer, so it cannot override a step that has not been
    // cleared yet.
    if (m_moved || (m_modeFlags & kIgnorePointer) != 0 || !settings ||
        !settings->GetBool("TacticsCursor.MouseControl") || Screen::GetTouchScreenIndex() != 0)
        return;
    const PointerState& pointer = input.pointer;
    if (pointer.active)
        m_mouseMode = true;
    // With the menu's tap-to-confirm option on, a hovering pointer leaves the cursor alone and
    // only a tap moves it.
    if (!m_mouseMode || !pointer.active || (m_menu && m_menu->TapToConfirmMove && !pointer.tap))
        return;
    // The pointer is in view space and goes through the inverse view to the world. The exact point
    // is kept, unlike in PlaceOn, which centres it on the tile.
    m_position = TransformPoint(m_world.Camera.inverseView, pointer.position);
    m_tile = TileAt(m_position);
    m_clicked = pointer.tap;
    m_moved = true;
}

void TacticsCursor::PlaceOn(iVector2 tile)
{
    m_tile = tile;
    m_lastTile = tile;
    m_position = TileCentre(tile);
}

void TacticsCursor::Step(iVector2 direction, bool repeat)
{
    // A step hands the camera back from the player's pan.
    m_world.View.Panned = false;
    m_world.Camera.requestedZoom = m_world.View.ZoomRestore;
    const fpVector2 d(float(direction.x), float(direction.y));
    // Free steps add the direction without a search or a bounds check. A search that finds nothing
    // returns the current tile, and the cursor is still centred on it and reported as moved.
    PlaceOn(m_freeSteps ? m_tile + direction : SearchInDirection(d, repeat));
    m_moved = true;
}

iVector2 TacticsCursor::SearchInDirection(fpVector2 direction, bool repeat)
{
    const Actor* actor = FindSelectedCrewMember(m_world);
    if (!actor)
        return m_tile;
    const iVector2 actorTile = ActorTile(*actor);
    const PathTree* tree = m_world.WalkTree.get();
    const bool skipBlocked = (m_modeFlags & kSkipBlockedTiles) != 0;
    float bestScore = std::numeric_limits<float>::max();
    iVector2 result = m_tile;
    if (!m_ownerTilesOnly) {
        PathTreeEntry entry;
        // The graph walk needs a node to start from, so the cursor's tile must be in the tree.
        if (tree && tree->GetPathToPosition(m_tile, entry)) {
            const CursorGraphStep step{*tree, m_tile, direction, actorTile, MayFly(*actor), skipBlocked};
            SearchCursorGraph(step, *entry.node, bestScore, result);
        } else if (!IsWalking(*actor)) {
            // Off the tree, the cursor returns to the actor, and the scan below then starts from
            // that tile too. A walking actor is left out, as its tile is still changing.
            m_tile = result = actorTile;
        }
        // A held key follows the graph only, so it stops where the links end instead of leaping to
        // a loose candidate.
        if (repeat)
            return result;
    }

    std::vector<iVector2> candidates;
    // Reachable tiles are gathered only if the graph gave nothing, but the tiles of m_path always
    // compete. The best score carries over, so they must beat the graph's tile.
    if (!m_ownerTilesOnly && result == m_tile && tree)
        tree->CollectReachableTiles(candidates);
    candidates.insert(candidates.end(), m_path.begin(), m_path.end());
    CursorScanPasses passes = GetCursorScanPasses((m_modeFlags & kDirectionBiased) != 0, direction.x == 0.0f);
    // A tile found along the graph already ends the search after the first pass.
    if (result != m_tile)
        passes.count = 1;
    const auto rejected = [&](iVector2 tile) {
        PathTreeEntry entry;
        // Without a tree nothing is rejected, and the actor's own tile is allowed even when
        // blocked.
        return skipBlocked && tile != actorTile && tree && tree->GetPathToPosition(tile, entry) &&
               IsBlockedForCursor(entry);
    };
    const iVector2 scanned = ScanCursorCandidates(m_tile, direction, candidates, passes, bestScore, rejected);
    // An unchanged tile from the scan means nothing beat the score so far, so the graph's result
    // stands.
    return scanned != m_tile ? scanned : result;
}

iRect TacticsCursor::GetTargetTile() const
{
    // The one-column area covers kSearchDepth rows above the node, the node's own row and
    // kStepLimit rows below it: the sum of both constants plus 1.
    if (const GraphNode* node = FindStandNode(m_tile, kPathBlockDoorClosed))
        return {node->worldTile.x, node->worldTile.y - kSearchDepth, 1, kSearchDepth + kStepLimit + 1};
    return {m_tile.x, m_tile.y, 1, 1};
}

GraphNode* TacticsCursor::FindStandNode(iVector2 tile, int32_t mask) const
{
    TileMap* map = m_world.FindTileMapAtTile(tile);
    if (!map)
        return nullptr;
    GraphNode* node = map->GetCellAt(tile);
    if (node && IsStanding(*node))
        return node;
    // Rows grow downward, so subtracting looks upward. The first cell that is standable or blocked
    // by the mask ends the climb and is returned, so the caller can get a node that cannot be
    // stood on.
    if (node && (node->blockingFlags & mask) == 0) {
        for (int32_t up = 1; up <= kStepLimit; ++up) {
            GraphNode* above = map->GetCellAt(tile - iVector2(0, up));
            if (above && (IsStanding(*above) || (above->blockingFlags & mask) != 0))
                return above;
        }
    }
    // Reached when the cell is absent or blocked, or when the climb found nothing.
    return map->QueryCellsAt(tile, mask, kSearchDepth);
}

} // namespace vek
