/*
 * Turns the world's walk preview and the selected actor's planned walk into line geometry and
 * marker sprites, then draws them. A change of movement options only sets a dirty flag; the next
 * line update rebuilds the reachable area from the preview records, and after it the path line,
 * which reads the area's tiles. Without that flag the line is rebuilt only when the walk's steps
 * or target differ from a cached copy. Drawing reads what the last update left, so a frame runs
 * the update first and the draw after it. While roaming, both passes narrow to a single marker on
 * the destination.
 */
#include "game/visual/markers/PathMarkers.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/ColorTextureOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "game/actions/movement/ActionRoam.h"
#include "game/actions/movement/ActionWalk.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/ModifierDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/items/WeaponDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/script/Sequence.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/PathPreview.h"
#include "game/world/tilemap/TileMap.h"

#include <cmath>

namespace vek {

namespace {

// Must agree with the 120 x 60 tile that AnchorPoint works in, or markers and lines drift apart.
constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
// Above a tile's floor: the destination marker, and the warning over it.
constexpr float kMarkerRise = 60.0f;
// Measured from the end marker when there is one, otherwise from the tile itself.
constexpr float kIconAboveMarker = 81.0f;
constexpr float kAreaHalfWidth = 10.0f;
constexpr float kLineHalfWidth = 20.0f;
// Scale units per second: growing from 1.0 to 1.8 takes 0.08 s, and shrinking back takes as long.
constexpr float kIconPulseSpeed = 10.0f;
constexpr float kIconPulseScale = 1.8f;

// Pairs a marker key with its sprite name. A key is a marker kind, with kRunBit added when the
// destination lies in run range; the forbidden marker has no run form.
struct MarkerName
{
    int32_t key;
    const char* name;
};
constexpr MarkerName kMarkerNames[] = {
    {PathMarkers::kForbidden, "path_marker_forbidden_main"},
    {PathMarkers::kPlain, "path_marker_main"},
    {PathMarkers::kPlain | PathMarkers::kRunBit, "path_marker_run"},
    {PathMarkers::kCover, "path_cover_main"},
    {PathMarkers::kCover | PathMarkers::kRunBit, "path_cover_run"},
    {PathMarkers::kInteraction, "path_interaction_main"},
    {PathMarkers::kInteraction | PathMarkers::kRunBit, "path_interaction_run"},
    {PathMarkers::kMelee, "path_melee_main"},
    {PathMarkers::kMelee | PathMarkers::kRunBit, "path_melee_run"},
};
constexpr const char* kSpriteSet = "UI/ui";
constexpr const char* kActiveAnimation = "active";
constexpr const char* kCannotShootIcon = "path_marker_running_main";
constexpr const char* kAimGizmo = "aim_gizmo";
constexpr const char* kCannotShootCue = "show_disable_shoot_icon";

bool IsRun(const PathPreviewEntry& record)
{
    return (record.markers & PreviewMarker::kRun) != 0;
}

// Horizontal middle of the tile, raised by `rise` from tile.y * 60; y grows downwards, so rising
// subtracts. Tile (2, 3) with a rise of 60 gives (2 * 120 + 60, 3 * 60 - 60) = (300, 120).
fpVector2 MarkerPointOf(const iVector2& tile, float rise)
{
    return fpVector2(static_cast<float>(tile.x) * kTileWidth + kTileWidth / 2.0f,
                     static_cast<float>(tile.y) * kTileHeight - rise);
}

// Neighbouring tiles can meet in the same point. A point equal to the last one is dropped so that
// the polyline gets no segment of zero length; equal points further back are kept.
void Append(std::vector<PolylinePoint>& list, const fpVector2& point)
{
    if (list.empty() || list.back().position != point)
        list.push_back({point, ColorWhite()});
}

bool HasUnfinishedEvac(const World& world)
{
    for (const SequencePtr& sequence : world.Sequences)
        if (sequence && !sequence->Done && sequence->GetTypeName() == "evac")
            return true;
    return false;
}

// A weapon that lets the actor shoot after moving, or a modifier that gives it actions back.
bool MayShootAfterMoving(const Actor& actor)
{
    // The weapon of the current action goes before the carried one.
    const const_string_ref name = actor.ActionWeapon.empty() ? actor.Weapon : actor.ActionWeapon;
    const WeaponDefinition* weapon = WeaponDefinition::GetTable().FindRecord(name);
    // A name without a weapon record does not hinder shooting.
    return !weapon || weapon->MoveAndShoot;
}

// Looks through the actor's modifiers for an event, actor done or move done, that adds at least
// one action. A missing property counts as 0, and a negative one does not qualify.
bool HasExtraActions(const Actor& actor)
{
    for (const auto& [name, instances] : actor.Modifiers)
        for (const ActorModifier& instance : instances) {
            if (!instance.Definition)
                continue;
            for (const int32_t key : {ModifierDefinition::kOnActorDone, ModifierDefinition::kOnMoveDone}) {
                const auto found = instance.Definition->eventProperties.find(key);
                if (found != instance.Definition->eventProperties.end() &&
                    found->second.GetInt("AddRemainingActions", 0) > 0)
                    return true;
            }
        }
    return false;
}

} // namespace

PathMarkers::DebugFlags& PathMarkers::GetDebugFlags()
{
    // One set of flags shared by all instances; the caller gets a reference and can change them in
    // place.
    static DebugFlags flags;
    return flags;
}

PathMarkers::PathMarkers(AssetHandler& assets, World& world) : m_assets(assets), m_world(world)
{
    // Built and dropped: no debug menu collects them yet.
    DebugOption(DebugOption::kToggle, "disablePath", "visualizer");
    // The handler only marks the area as dirty, so several changes between two updates cost one
    // rebuild.
    m_connection = m_world.MovementOptionsChanged.Connect(this, &PathMarkers::OnMovementOptionsChanged);
    m_sprites = m_assets.Find<SpriteManager>(const_string_ref(kSpriteSet), true);
    if (m_sprites) {
        // A sprite the set lacks leaves its key out of the map; PlaceEndMarker then simply shows
        // no marker for that key.
        for (const MarkerName& marker : kMarkerNames)
            if (m_sprites->HasSprite(marker.name))
                m_markers[marker.key] = m_sprites->CreateSprite(marker.name);
        for (auto& [key, sprite] : m_markers)
            sprite->Reset();
        if (m_sprites->HasSprite(kCannotShootIcon)) {
            m_cannotShoot = m_sprites->CreateSprite(kCannotShootIcon);
            m_cannotShoot->Reset();
            // Starts fully transparent; UpdateCannotShootIcon later switches the alpha between 0
            // and 1.
            m_cannotShoot->SetColor(Color4(1.0f, 1.0f, 1.0f, 0.0f));
        }
    }
    if (m_sprites && m_sprites->HasSprite(kAimGizmo))
        m_aimGizmo = m_sprites->CreateSprite(kAimGizmo);
    m_textures.activeWalk = m_assets.FindTexture("Textures/Path/line_active_walk");
    m_textures.activeRun = m_assets.FindTexture("Textures/Path/line_active_run");
    m_textures.areaWalk = m_assets.FindTexture("Textures/Path/line_passive_walk");
    m_textures.areaRun = m_assets.FindTexture("Textures/Path/line_passive_run");
    m_textures.activeOverlay = m_assets.FindTexture("Textures/Path/line_overlay_active");
    m_textures.areaOverlay = m_assets.FindTexture("Textures/Path/line_overlay_passive");
    m_textures.walkBoxCorner = m_assets.FindTexture("Textures/Path/box_action_corner");
    m_textures.runBoxCorner = m_assets.FindTexture("Textures/Path/box_sprint_corner");
    m_textures.walkBox = m_assets.FindTexture("Textures/Path/box_action");
    m_textures.runBox = m_assets.FindTexture("Textures/Path/box_sprint");
}

PathMarkers::~PathMarkers() = default;

// Replaces the overlay effect. DrawPath passes the batch a raw pointer to it, so this must not run
// while a batch begun with the old effect is still open.
void PathMarkers::RecreateEffect()
{
    m_effect = std::make_unique<ColorTextureOverlay>();
}

void PathMarkers::OnMovementOptionsChanged()
{
    m_dirty = true;
}

const Sprite* PathMarkers::GetMarker(int32_t key) const
{
    const auto found = m_markers.find(key);
    return found == m_markers.end() ? nullptr : found->second.get();
}

// The selection is an index into the turn order. A negative or too large index, an id without an
// actor, and an actor already being removed all count as no selection.
Actor* PathMarkers::FindSelectedActor() const
{
    const int32_t index = m_world.SelectedTurnActor;
    if (index < 0 || static_cast<size_t>(index) >= m_world.TurnActorIds.size())
        return nullptr;
    Actor* actor = m_world.Registry.FindActor(m_world.TurnActorIds[static_cast<size_t>(index)]);
    return actor && actor->RemovalState == 0 ? actor : nullptr;
}

// With an index outside the faction list, NoFaction stands in for the current faction and is
// compared like any other.
bool PathMarkers::IsPlayerTurn() const
{
    const int32_t index = m_world.CurrentFactionIndex;
    const bool known = index >= 0 && static_cast<size_t>(index) < m_world.TurnFactions.size();
    return (known ? m_world.TurnFactions[static_cast<size_t>(index)] : m_world.NoFaction) ==
           m_world.PlayerFaction;
}

bool PathMarkers::HasPathTree() const
{
    // The walk preview holds the annotated records of the selected actor's reachable area.
    return !m_world.PreviewEntries.empty();
}

// Null is a valid argument and finds nothing, because RebuildArea never stores a null node as a
// key.
const PathPreviewEntry* PathMarkers::FindRecord(const GraphNode* node) const
{
    const auto found = m_records.find(node);
    return found == m_records.end() ? nullptr : found->second;
}

// The start is the record no step leads to, which is the tile the actor stands on. Returns null
// when the preview has no such record.
const PathPreviewEntry* PathMarkers::FindStartRecord() const
{
    for (const PathPreviewEntry& entry : m_world.PreviewEntries)
        if (entry.step.IsEmpty())
            return &entry;
    return nullptr;
}

void PathMarkers::Update(float dt)
{
    // Not even the overlay's animation moves without time.
    if (!(dt > 0.0f))
        return;
    // Time and zones advance before any early return, so they go on without a selected actor and
    // outside the player's turn.
    m_time += dt;
    UpdateZones(dt);
    Actor* actor = FindSelectedActor();
    if (actor)
        UpdateAimGizmo(dt, *actor);
    if (!actor || !actor->Node)
        return;
    if (m_world.GetSession().GetGameState() == GameState::Roaming) {
        UpdateRoamMarker(dt, *actor);
        return;
    }
    if (!HasPathTree() || !IsPlayerTurn()) {
        // Only the run flags are reset. The cached lines stay, and IsPathShown hides them under
        // these same two conditions.
        m_startRun = false;
        m_destinationRun = false;
        return;
    }
    UpdateLine(dt, *actor);
}

// Keeps a plain marker on the roam destination, which is the front of the step list. The marker is
// dropped as soon as there is no roam action or no destination node.
void PathMarkers::UpdateRoamMarker(float dt, const Actor& actor)
{
    const auto* roam = dynamic_cast<const ActionRoam*>(actor.CurrentAction.get());
    if (!roam || roam->RoamPath.stepTargets.empty() || !roam->RoamPath.stepTargets.front().node) {
        m_endMarker.reset();
        m_endMarkerKey = -1;
        return;
    }
    // The marker keeps playing while the destination moves under it.
    if (!m_endMarker)
        PlaceEndMarker(kPlain, fpVector2());
    if (!m_endMarker)
        return;
    // Set on each update, which also overrides the zero position PlaceEndMarker was given just
    // above.
    m_endMarker->SetPosition(MarkerPointOf(roam->RoamPath.stepTargets.front().node->worldTile, kMarkerRise));
    m_endMarker->dirty = true;
    m_endMarker->Update(dt);
}

// Compares the current walk with the cached one and rebuilds line, end marker and icon only on a
// difference or a dirty area. The marker animation and the icon pulse still advance on each call.
void PathMarkers::UpdateLine(float dt, Actor& actor)
{
    static const TilePath kNoPath;
    const auto* walk = dynamic_cast<const ActionWalk*>(actor.CurrentAction.get());
    const TilePath& path = walk ? walk->Path : kNoPath;
    const uint32_t target = walk ? walk->DoorId : 0;
    // A changed target or step count decides at once; otherwise the nodes are compared one by one
    // by address, and the first difference ends the loop.
    bool rebuild =
        !m_hasCachedPath || target != m_cachedTarget || path.stepTargets.size() != m_cachedSteps.size();
    for (size_t i = 0; !rebuild && i < path.stepTargets.size(); ++i)
        rebuild = path.stepTargets[i].node != m_cachedSteps[i];
    if (m_dirty) {
        // Has to come before the line: BuildPathLine takes flags and links from the tiles made
        // here, and FindRecord looks in the records made here.
        RebuildArea();
        if (const PathPreviewEntry* start = FindStartRecord())
            m_startRun = IsRun(*start);
        rebuild = true;
    }
    if (rebuild) {
        m_dirty = false;
        m_hasCachedPath = true;
        m_cachedTarget = target;
        m_cachedSteps.clear();
        for (const PathStepTarget& step : path.stepTargets)
            m_cachedSteps.push_back(step.node);
        m_walkLine.clear();
        m_runLine.clear();
        m_startSurface.clear();
        m_endSurface.clear();
        const bool hasSteps = !path.stepTargets.empty();
        const PathPreviewEntry* start = FindStartRecord();
        if (hasSteps && start) {
            // Puts the tiles in walking order. With start A and steps stored as D, C, B, the list
            // becomes A, B, C, D.
            std::vector<iVector2> tiles = {start->node->worldTile};
            // Destination first: the first step is the last.
            for (auto step = path.stepTargets.rbegin(); step != path.stepTargets.rend(); ++step)
                if (step->node)
                    tiles.push_back(step->node->worldTile);
            BuildPathLine(tiles);
        }

        // A destination without a record of its own takes over the range of the start.
        m_destinationRun = m_startRun;
        const PathPreviewEntry* destination = hasSteps ? FindRecord(path.stepTargets.front().node) : nullptr;
        if (destination)
            m_destinationRun = IsRun(*destination);

        const iVector2 destinationTile =
            destination ? destination->node->worldTile : m_world.Cursor.GetTile();
        const GameObject* targetObject = target != 0 ? m_world.Registry.FindGameObject(target) : nullptr;
        // With neither a known destination nor a target object there is nothing to mark.
        if (!destination && target == 0) {
            m_endMarker.reset();
            m_endMarkerKey = -1;
        } else {
            // Stays forbidden unless the walk cursor is on a target. With target 0 the destination
            // cannot be null here, since the branch above has taken that case, so it may be
            // dereferenced.
            int32_t key = kForbidden;
            if (m_world.WalkCursorOnTarget)
                key = target != 0 ? kInteraction | (m_destinationRun ? kRunBit : 0)
                                  : ChooseEndMarker(*destination, m_world);
            PlaceEndMarker(key, targetObject ? targetObject->Body.GetBoxCentre()
                                             : MarkerPointOf(destinationTile, kMarkerRise));
        }
        // Called only on a rebuild, so the icon's visibility is decided when the path changes and
        // not on every frame.
        UpdateCannotShootIcon(actor, destination, hasSteps, target, destinationTile);
    }
    if (m_endMarker)
        m_endMarker->Update(dt);
    UpdateIconPulse(dt);
}

// The end marker shares its sprite with the marker map, so its position and animation are changed
// there too. The key is stored even when no sprite belongs to it, and the animation starts again
// on each call.
void PathMarkers::PlaceEndMarker(int32_t key, const fpVector2& position)
{
    const auto found = m_markers.find(key);
    m_endMarkerKey = key;
    m_endMarker = found == m_markers.end() ? SpritePtr() : found->second;
    if (!m_endMarker)
        return;
    m_endMarker->PlayAnimation(kActiveAnimation);
    m_endMarker->SetPosition(position);
    m_endMarker->dirty = true;
}

void PathMarkers::UpdateCannotShootIcon(const Actor& actor, const PathPreviewEntry* destination,
                                        bool hasSteps, uint32_t target, const iVector2& destinationTile)
{
    // A weapon that forbids shooting after a move shows the icon for any destination. One that
    // allows it shows the icon only for a destination in run range, and only if no modifier gives
    // actions back.
    const bool shown = destination && hasSteps &&
                       (!MayShootAfterMoving(actor) || (!HasExtraActions(actor) && m_destinationRun));
    // Sound and pulse belong to the change from hidden to shown. Moving the path between two
    // destinations that both show the icon repeats neither, which is why the old state is tested
    // before it is overwritten.
    if (shown && !m_cannotShootShown) {
        m_cannotShootPulsing = true;
        m_world.PlaySound(const_string_ref(kCannotShootCue), 1.0f, 1.0f);
    }
    m_cannotShootShown = shown;
    if (!m_cannotShoot)
        return;
    Sprite& icon = *m_cannotShoot;
    icon.SetColor(Color4(1.0f, 1.0f, 1.0f, shown ? 1.0f : 0.0f));
    if (shown) {
        // For tile (2, 3) the marker sits at (300, 120) and the icon at (300, 39). Without a
        // marker sprite the icon is placed 81 above the tile's own point instead, at (300, 99).
        const fpVector2 at = m_endMarker ? m_endMarker->GetPosition() - fpVector2(0.0f, kIconAboveMarker)
                                         : MarkerPointOf(destinationTile, kIconAboveMarker);
        icon.SetPosition(SnapToPixel(at));
    }
    // Without steps the icon is transparent; it is parked above the cursor.
    if (!hasSteps && target == 0)
        icon.SetPosition(SnapToPixel(m_world.Cursor.GetPosition() - fpVector2(0.0f, kIconAboveMarker)));
    icon.dirty = true;
}

// Grows the icon to 1.8 and lets it shrink back to 1.0. With dt 0.05 and a pulse starting at 1.0,
// the scale runs 1.5, 1.8, 1.3, 1.0.
void PathMarkers::UpdateIconPulse(float dt)
{
    if (m_cannotShootPulsing) {
        m_cannotShootScale = std::min(m_cannotShootScale + kIconPulseSpeed * dt, kIconPulseScale);
        // Reached exactly, because the minimum above returns the limit itself once it is passed.
        if (m_cannotShootScale >= kIconPulseScale)
            m_cannotShootPulsing = false;
    } else if (m_cannotShootScale > 1.0f) {
        m_cannotShootScale = std::max(m_cannotShootScale - kIconPulseSpeed * dt, 1.0f);
    }
    if (!m_cannotShoot)
        return;
    m_cannotShoot->SetRootScale(fpVector2(m_cannotShootScale, m_cannotShootScale));
    m_cannotShoot->Update(dt);
}

// The order of the tests is the priority: occupied, interaction, melee, cover, plain. A tile with
// both cover and a neighbouring target therefore shows the melee marker, unless it is in run range
// and the constants switch that off; then cover wins.
int32_t PathMarkers::ChooseEndMarker(const PathPreviewEntry& record, const World& world)
{
    if ((record.markers & PreviewMarker::kOccupied) != 0)
        return kForbidden;
    const int32_t run = IsRun(record) ? kRunBit : 0;
    if ((record.markers & PreviewMarker::kInteractive) != 0)
        for (const PreviewObject& listed : record.objects) {
            const GameObject* object = world.Registry.FindGameObject(listed.objectId);
            // A door does not count as an interaction here, so a tile whose only object is a door
            // falls through to the later tests.
            if (object && object->Definition && object->Definition->objectFunction != kObjectFunctionDoor)
                return kInteraction | run;
        }
    if ((record.markers & PreviewMarker::kNextToTarget) != 0 &&
        (run == 0 || Constants::GetDefault().showMeleeMarkerOnRunDistance))
        return kMelee | run;
    if (record.coverBits != 0)
        return kCover | run;
    return kPlain | run;
}

// Rebuilds records, tiles and object sets from the preview. All records must be in place before
// the first AddTileSurfaces call, since it looks them up by node.
void PathMarkers::RebuildArea()
{
    m_records.clear();
    m_reachable.clear();
    for (const PathPreviewEntry& entry : m_world.PreviewEntries) {
        if (!entry.node)
            continue;
        // Holds the address of an element of PreviewEntries, so it is good only until that vector
        // changes.
        m_records[entry.node] = &entry;
        m_reachable.push_back(entry.node->worldTile);
    }
    m_tiles.clear();
    m_tileOrder.clear();
    m_walkObjects.clear();
    m_runObjects.clear();
    // The start tile comes first in the drawing order. It may turn up again among the reachable
    // tiles, but AddTileSurfaces lists a tile only once.
    if (const PathPreviewEntry* start = FindStartRecord())
        AddTileSurfaces(start->node->worldTile);
    for (const iVector2& tile : m_reachable)
        AddTileSurfaces(tile);
}

// Looks the tile up in each tile map and, where its cell has a usable record, fills in its anchors
// and collects the objects that can be reached from it.
void PathMarkers::AddTileSurfaces(const iVector2& tile)
{
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        const GraphNode* cell = map.GetCellAt(tile);
        const PathPreviewEntry* record = cell ? FindRecord(cell) : nullptr;
        // Dead ends add neither surfaces nor objects.
        if (!record || (record->markers & PreviewMarker::kDeadEnd) != 0)
            return;
        // The step is tested before it is resolved, because the start record has none; the start
        // thus gets link kind 0 and no entry.
        const bool linked = !record->step.IsEmpty();
        const GraphEdge* link = linked ? &record->step.Resolve() : nullptr;
        const auto flags = static_cast<uint32_t>(cell->kindBits);
        // A cell can carry several surfaces: flags of 0x0C hold floor (0x04) and rising (0x08),
        // and both chains go into the same graph.
        for (const uint32_t surface : PathSurface::kAll) {
            if ((flags & surface) == 0)
                continue;
            // Asked before the subscript below creates the entry; afterwards the tile would always
            // seem to be known and never enter the order.
            if (!m_tiles.contains(tile))
                m_tileOrder.push_back(tile);
            TileAnchors& anchors = m_tiles[tile];
            anchors.run = IsRun(*record);
            anchors.flags = flags;
            anchors.linkKind = link ? static_cast<int32_t>(link->kind) : 0;
            anchors.hasEntry = link && link->from;
            anchors.entry = anchors.hasEntry ? link->from->worldTile : iVector2(0, 0);
            const std::array<iVector2, 3> chain = SurfaceAnchors(surface);
            AddAnchorChain(anchors, chain);
        }
        AddReachableObjects(*record);
    });
}

// Sorts cover objects and doors of a reachable tile into the walk or run set. The lookups here are
// also the guard for AddCoverObject, which dereferences its object unchecked.
void PathMarkers::AddReachableObjects(const PathPreviewEntry& record)
{
    // Bit 0 the first cover object, bit 1 the second.
    if ((record.coverBits & 1) != 0 && m_world.Registry.FindGameObject(record.rightCoverId))
        AddCoverObject(record, record.rightCoverId);
    if ((record.coverBits & 2) != 0 && m_world.Registry.FindGameObject(record.leftCoverId))
        AddCoverObject(record, record.leftCoverId);
    if ((record.markers & PreviewMarker::kInteractive) == 0)
        return;
    for (const PreviewObject& listed : record.objects) {
        // A door already within walking range is not added to the run set as well.
        if (m_walkObjects.contains(listed.objectId))
            continue;
        const GameObject* object = m_world.Registry.FindGameObject(listed.objectId);
        if (object && object->Definition && object->Definition->specialType == kSpecialTypeDoor)
            (IsRun(record) ? m_runObjects : m_walkObjects).insert(listed.objectId);
    }
}

// The range of the object's own tile decides the set when that tile has a record. Otherwise, as
// for an object on a tile that cannot be entered, the range of the tile next to it is used.
void PathMarkers::AddCoverObject(const PathPreviewEntry& record, uint32_t objectId)
{
    const GameObject& object = *m_world.Registry.FindGameObject(objectId);
    const iVector2 tile = object.GetTilePosition();
    bool found = false;
    m_world.Registry.TileMaps.ForEach([&](TileMap& map) {
        const GraphNode* cell = map.GetCellAt(tile);
        if (const PathPreviewEntry* own = cell ? FindRecord(cell) : nullptr) {
            (IsRun(*own) ? m_runObjects : m_walkObjects).insert(objectId);
            found = true;
        }
    });
    if (!found)
        (IsRun(record) ? m_runObjects : m_walkObjects).insert(objectId);
}

// Builds the line backwards, from the destination to the start. In each tile, `s` is the anchor
// nearer the destination and the second anchor lies towards the tile before it. For tiles A, B, C
// it appends C, then B, then A.
void PathMarkers::BuildPathLine(const std::vector<iVector2>& tiles)
{
    // A line needs two tiles; with an empty list the size minus one below would also wrap around.
    if (tiles.size() < 2)
        return;
    for (const iVector2& tile : tiles)
        if (!m_tiles.contains(tile)) {
            // A path tile outside the area gets an empty entry, so that the at() calls below do
            // not throw. Its graph has no nodes, and DrawArea skips it for that reason.
            m_tiles[tile];
            m_tileOrder.push_back(tile);
        }
    const size_t n = tiles.size() - 1;
    const TileAnchors& last = m_tiles.at(tiles[n]);
    iVector2 s;
    // Reached by ladder or drop, the tile has no sideways direction to start from. The line begins
    // in the middle column instead, at the bottom row with a floor and at the middle row without
    // one.
    if (last.linkKind == PathLink::kLadder || last.linkKind == PathLink::kDrop) {
        s = iVector2(1, (last.flags & PathSurface::kFloor) != 0 ? 2 : 1);
        AddSurfacePoints(tiles[n], m_endSurface);
    } else {
        // The direction points away from the previous tile, so the line runs on to the far side of
        // the destination tile.
        s = SideAnchor(last.flags, tiles[n].x - tiles[n - 1].x, false);
    }
    bool prevRun = false;
    for (size_t i = n; i >= 1; --i) {
        const iVector2& later = tiles[i];
        const iVector2& earlier = tiles[i - 1];
        const TileAnchors& anchors = m_tiles.at(later);
        const iVector2 e =
            EntryAnchor(anchors.linkKind, anchors.flags, earlier.x - later.x, earlier.y < later.y);
        AppendChainPoints(later, s, e, prevRun);
        // The link is stored with the tile it leads to, so the later tile's kind also decides
        // where the earlier one is left. Both values are set after the append because they belong
        // to the next tile in the loop.
        s = ExitAnchor(anchors.linkKind, later, m_tiles.at(earlier).flags, earlier);
        prevRun = anchors.run;
    }
    const TileAnchors& first = m_tiles.at(tiles[0]);
    // The direction points away from the second tile, so that the line covers the start tile to
    // its far side.
    const iVector2 far =
        EntryAnchor(first.linkKind, first.flags, tiles[0].x - tiles[1].x, tiles[0].y < tiles[1].y);
    AppendChainPoints(tiles[0], s, far, prevRun);
    const int32_t firstLink = m_tiles.at(tiles[1]).linkKind;
    if (firstLink == PathLink::kLadder || firstLink == PathLink::kJumpUp)
        AddSurfacePoints(tiles[0], m_startSurface);
}

// Appends the anchors between two points of one tile to the line of that tile's range. `prevRun`
// is the range of the tile handled just before, the one nearer the destination.
void PathMarkers::AppendChainPoints(const iVector2& tile, const iVector2& from, const iVector2& to,
                                    bool prevRun)
{
    TileAnchors& anchors = m_tiles.at(tile);
    FindAnchorChain(anchors, from, to, m_chain);
    // Anchors that are not joined add no points, and the line goes on with the next tile.
    if (m_chain.empty())
        return;
    std::vector<PolylinePoint>& line = anchors.run ? m_runLine : m_walkLine;
    for (const iVector2& anchor : m_chain)
        Append(line, AnchorPoint(tile, anchor));
    // The run line reaches the walk line where the range changes.
    if (!anchors.run && prevRun)
        Append(m_runLine, AnchorPoint(tile, from));
}

void PathMarkers::AddSurfacePoints(const iVector2& tile, std::vector<PolylinePoint>& list)
{
    for (const iVector2& anchor : SurfaceAnchors(m_tiles.at(tile).flags))
        list.push_back({AnchorPoint(tile, anchor), ColorWhite()});
}

// The path shows only while the player may still choose: their turn, input unlocked, a preview
// present, no evacuation under way, and an action that is selected but not yet carried out.
bool PathMarkers::IsPathShown(const Actor* actor) const
{
    if (GetDebugFlags().disablePath || !IsPlayerTurn() || m_world.InputLock.GetValue() != 0 ||
        !HasPathTree() || HasUnfinishedEvac(m_world))
        return false;
    if (!actor || !actor->CurrentAction || !actor->CurrentAction->Definition)
        return false;
    // Disabling walk hides the path outright. Disabling run hides it only once no walking distance
    // is left, as until then there are still tiles within walking range.
    const auto& disabled = m_world.DisabledActionNames;
    if (disabled.contains(const_string_ref("walk")) ||
        (disabled.contains(const_string_ref("run")) && actor->WalkDistanceLeft == 0.0f))
        return false;
    return actor->CurrentAction->Definition->showPathUI && actor->ActionState == Actor::kActionSelected;
}

// Moves the overlay: a slow sideways sway of at most 19.5 units from two cosines, and a steady
// vertical scroll of 10 units per second.
void PathMarkers::SetLineEffect(const Texture& overlay)
{
    if (!m_effect)
        return;
    const float t = static_cast<float>(m_time);
    const float tx = 13.0f * std::cos(0.56f * t) + 6.5f * std::cos(0.89f * t);
    const float height = overlay.region.height;
    // Wraps after one region height: at 10 s with a height of 64, 100 becomes 36. The test keeps
    // fmod from dividing by zero, which would give NaN.
    const float ty = height > 0.0f ? std::fmod(10.0f * t, height) : 0.0f;
    // The inverse size turns pixels into texture coordinates; without a physical texture the scale
    // is 0.
    const float inverseWidth = overlay.physical ? overlay.physical->inverseWidth : 0.0f;
    const float inverseHeight = overlay.physical ? overlay.physical->inverseHeight : 0.0f;
    m_effect->SetOverlayTexture(overlay);
    // The programs map model-view positions, which hold the world camera's view: back to the world first,
    // so that the stripes stay put on the ship.
    m_effect->SetOverlayTexGen(
        MultiplyMatrix4(m_toWorld, MultiplyMatrix4(MakeTranslation(tx, ty, 0.0f),
                                                   MakeScale(inverseWidth, inverseHeight, 1.0f))));
}

void PathMarkers::Draw(DrawContext& context, const fpMatrix4& toWorld)
{
    // Stored before anything is drawn, because SetLineEffect builds its matrix from it.
    m_toWorld = toWorld;
    QuadBatch& quads = *context.quadBatch;
    const Actor* actor = FindSelectedActor();
    if (m_world.GetSession().GetGameState() == GameState::Roaming) {
        if (m_endMarker)
            m_endMarker->Draw(quads);
        return;
    }
    if (IsPathShown(actor))
        DrawPath(quads);
    // Drawn even when the path is hidden.
    DrawZonesAndGizmo(quads);
}

// Expects an open batch and leaves an open alpha batch behind, which DrawZonesAndGizmo goes on
// using. Area lines lie lowest, then the path, then the object boxes, and the markers on top.
void PathMarkers::DrawPath(QuadBatch& quads)
{
    quads.End();
    SetLineEffect(m_textures.areaOverlay);
    quads.Begin(kBlendAdditive, m_effect.get(), fpMatrix4::Identity());
    DrawArea(quads);
    // Both additive batches use the same effect object, so the area has to be finished before the
    // overlay is exchanged for the path's.
    quads.End();
    SetLineEffect(m_textures.activeOverlay);
    quads.Begin(kBlendAdditive, m_effect.get(), fpMatrix4::Identity());
    DrawTexturedPolyline(quads, m_textures.activeWalk, m_walkLine, kLineHalfWidth, 0);
    DrawTexturedPolyline(quads, m_textures.activeRun, m_runLine, kLineHalfWidth, 0);
    DrawTexturedPolyline(quads, m_startRun ? m_textures.activeRun : m_textures.activeWalk, m_startSurface,
                         kLineHalfWidth, 0);
    DrawTexturedPolyline(quads, m_destinationRun ? m_textures.activeRun : m_textures.activeWalk, m_endSurface,
                         kLineHalfWidth, 0);
    quads.End();
    quads.Begin(kBlendAlpha, fpMatrix4::Identity());
    DrawObjectBoxes(quads, m_walkObjects, m_textures.walkBoxCorner, m_textures.walkBox);
    DrawObjectBoxes(quads, m_runObjects, m_textures.runBoxCorner, m_textures.runBox);
    if (m_endMarker)
        m_endMarker->Draw(quads);
    if (m_cannotShoot)
        m_cannotShoot->Draw(quads);
}

// Draws the surfaces of each listed tile and, for jumps, drops and ladders, a line that joins the
// tile to the one it is entered from. Other links get no joining line.
void PathMarkers::DrawArea(QuadBatch& quads)
{
    for (const iVector2& tile : m_tileOrder) {
        const TileAnchors& anchors = m_tiles.at(tile);
        if (anchors.graph.empty())
            continue;
        const Texture& texture = anchors.run ? m_textures.areaRun : m_textures.areaWalk;
        for (const uint32_t surface : PathSurface::kAll) {
            if ((anchors.flags & surface) == 0)
                continue;
            // The scratch list is a member so that its memory is reused from one surface to the
            // next.
            m_scratch.clear();
            for (const iVector2& anchor : SurfaceAnchors(surface))
                m_scratch.push_back({AnchorPoint(tile, anchor), ColorWhite()});
            DrawTexturedPolyline(quads, texture, m_scratch, kAreaHalfWidth, 0);
        }
        // An entry tile without anchors is normally reachable itself; without them there is nothing to join.
        const auto entry = anchors.hasEntry ? m_tiles.find(anchors.entry) : m_tiles.end();
        if (entry == m_tiles.end())
            continue;
        const iVector2& from = anchors.entry;
        fpVector2 a, b;
        if (anchors.linkKind == PathLink::kJumpUp || anchors.linkKind == PathLink::kDrop) {
            a = AnchorPoint(tile,
                            EntryAnchor(anchors.linkKind, anchors.flags, from.x - tile.x, from.y < tile.y));
            b = AnchorPoint(from, ExitAnchor(anchors.linkKind, tile, entry->second.flags, from));
        } else if (anchors.linkKind == PathLink::kLadder) {
            // A ladder is joined from bottom middle to bottom middle of its two tiles.
            a = AnchorPoint(tile, iVector2(1, 2));
            b = AnchorPoint(from, iVector2(1, 2));
        } else {
            continue;
        }
        m_scratch = {{a, ColorWhite()}, {b, ColorWhite()}};
        DrawTexturedPolyline(quads, texture, m_scratch, kAreaHalfWidth, 0);
    }
}

// Stretches the box texture over the object's body and puts a corner at each of its four corners,
// centred on the point.
void PathMarkers::DrawObjectBoxes(QuadBatch& quads, const std::set<uint32_t>& ids, const Texture& corner,
                                  const Texture& box)
{
    const fpVector2 cornerPivot(corner.region.width / 2.0f, corner.region.height / 2.0f);
    for (const uint32_t id : ids) {
        const GameObject* object = m_world.Registry.FindGameObject(id);
        // The ids were collected at the last area rebuild, and an object may have left the
        // registry since.
        if (!object)
            continue;
        const PhysicsBody& body = object->Body;
        const fpVector2 at = body.GetPosition() + body.BoxOrigin;
        const float w = body.BoxSize.x;
        const float h = body.BoxSize.y;
        // A body 90 wide with a texture region 30 wide gives a scale of 3. An empty region gives 0
        // instead of a division by zero.
        const fpVector2 boxScale(box.region.width > 0.0f ? w / box.region.width : 0.0f,
                                 box.region.height > 0.0f ? h / box.region.height : 0.0f);
        DrawTexturedRect(quads, box, at + fpVector2(w / 2.0f, h / 2.0f), ColorWhite(),
                         fpVector2(box.region.width / 2.0f, box.region.height / 2.0f), boxScale);
        // One corner image serves all four: it is drawn unchanged at the top left, and a negative
        // scale mirrors it across for the right side and down for the bottom.
        DrawTexturedRect(quads, corner, at, ColorWhite(), cornerPivot, fpVector2(1.0f, 1.0f));
        DrawTexturedRect(quads, corner, at + fpVector2(w, 0.0f), ColorWhite(), cornerPivot,
                         fpVector2(-1.0f, 1.0f));
        DrawTexturedRect(quads, corner, at + fpVector2(0.0f, h), ColorWhite(), cornerPivot,
                         fpVector2(1.0f, -1.0f));
        DrawTexturedRect(quads, corner, at + fpVector2(w, h), ColorWhite(), cornerPivot,
                         fpVector2(-1.0f, -1.0f));
    }
}

} // namespace vek
