/*
 * Answers questions about the battle's shared state: which ship lies under a tile, whether a tile
 * is open, which objectives count now and which sequence is at the front. The tile lookups go
 * through FindTileMapAtTile, which picks a ship from the registry; the id, flag and draw-offset
 * queries then read that ship or return a fallback when there is none. Sounds are not played here
 * but queued on the session as requests. Persona and quest state comes from the session, while
 * mission objectives, crew and sequences are the world's own.
 */
#include "game/world/World.h"

#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/PointerVisual.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Actor.h"
#include "game/world/paths/Graph.h"
#include "game/world/tilemap/TileCell.h"
#include "game/world/tilemap/TileMap.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr uint32_t kSlopeTest = TileCell::kSlope | TileCell::kStopsProjectiles;

bool IsOpen(uint32_t flags)
{
    return (flags & TileCell::kOutsideOrHole) == 0;
}

bool CoversTile(const TileMap& map, iVector2 tile)
{
    const TileMapLayer* foreground = map.GetForegroundLayer();
    if (!foreground)
        return false;
    const iVector2 origin = map.GetTilePosition();
    // Widened to 64 bits so that the subtractions cannot overflow for extreme tiles. With the ship
    // at x 10 and a layer offset of -1, tile 12 becomes column 3, inside only if the layer is at
    // least 4 wide.
    const int64_t x = int64_t(tile.x) - origin.x - foreground->tileOffset.x;
    const int64_t y = int64_t(tile.y) - origin.y - foreground->tileOffset.y;
    return x >= 0 && y >= 0 && x < foreground->width && y < foreground->height;
}

} // namespace

// Cursor receives the world while the members declared after it, Registry among them, are not yet
// constructed, so its constructor must not touch those.
World::World(GameSession* session) : m_session(session), Cursor(*this)
{
    Camera.InitWorldCamera();
}

World::~World()
{
    // The registry holds plain pointers that the world owns. Entities still queued in
    // PendingAdditions are freed by their own unique_ptr.
    for (const auto& [id, entity] : Registry.GetIdMap())
        delete entity;
}

Entity* World::FindPendingEntity(uint32_t id) const
{
    for (const auto& entity : PendingAdditions)
        if (entity->Id == id)
            return entity.get();
    return nullptr;
}

TileMap* World::FindTileMapAtTile(iVector2 tile) const
{
    TileMap* result = nullptr;
    Registry.TileMaps.ForEach([&](TileMap& map) {
        // ForEach visits every ship, so once one is found the rest are skipped here and the first
        // match wins. Ships already marked for removal no longer count.
        if (result || map.RemovalState != 0 || !CoversTile(map, tile))
            return;
        // The layer's rectangle is larger than the ship's shape. A cell outside the hull leaves
        // the tile to another ship whose rectangle overlaps it.
        if ((map.GetCellWord(tile) & TileCell::kOutsideHull) == 0)
            result = &map;
    });
    return result;
}

TileMap* World::FindTileMapAtPosition(fpVector2 position) const
{
    return FindTileMapAtTile(
        iVector2(FloorToTile(position.x / kTileWidth), FloorToTile(position.y / kTileHeight)));
}

uint32_t World::GetTileMapIdAtEntity(const Entity& entity) const
{
    const TileMap* map = FindTileMapAtTile(entity.GetTilePosition());
    // 0 can stand for no ship because NextId never hands it out.
    return map ? map->Id : 0;
}

uint32_t World::GetTileFlagsAt(iVector2 tile, uint32_t fallback) const
{
    const TileMap* map = FindTileMapAtTile(tile);
    return map ? map->GetCellWord(tile) : fallback;
}

fpVector2 World::GetTileMapDrawOffset(const Entity& entity) const
{
    const TileMap* map = FindTileMapAtTile(entity.GetTilePosition());
    // The distance between where the ship is drawn and where its body stands; zero for an entity
    // over no ship.
    return map ? map->currentPosition - map->Body.GetPosition() : fpVector2();
}

bool World::IsTileClear(iVector2 tile, bool checkNeighbours) const
{
    // Where no ship lies the flags are 0, which IsOpen accepts, so empty space counts as clear
    // here and in the neighbour test.
    uint32_t flags = GetTileFlagsAt(tile, 0);
    // Both bits must be set. Such a tile is judged by the one above or below it: from (5, 8) the
    // check moves to (5, 7) for a floor slope, otherwise to (5, 9). The neighbours tested later
    // are those of the moved tile.
    if ((flags & kSlopeTest) == kSlopeTest) {
        tile.y += (flags & TileCell::kFloorSlope) != 0 ? -1 : 1;
        flags = GetTileFlagsAt(tile, 0);
    }
    if (!IsOpen(flags))
        return false;
    if (!checkNeighbours)
        return true;
    for (const iVector2 step : {iVector2(0, -1), iVector2(0, 1), iVector2(-1, 0), iVector2(1, 0)})
        if (!IsOpen(GetTileFlagsAt(tile + step, 0)))
            return false;
    return true;
}

bool World::IsEntityTileClear(const Entity& entity, bool checkNeighbours) const
{
    if (entity.IsActor()) {
        const Actor& actor = static_cast<const Actor&>(entity);
        // An actor with a path, or paused on one, is judged by the tile of its node, not by the
        // tile its position falls in.
        if ((!actor.WalkPath.steps.empty() || actor.WalkPaused) && actor.Node)
            return IsTileClear(actor.Node->worldTile, checkNeighbours);
    }
    return IsTileClear(entity.GetTilePosition(), checkNeighbours);
}

void World::PlaySound(const_string_ref cue, float volume, float pitch)
{
    if (volume > 0.0f && !cue.empty())
        m_session->soundRequests.push_back({cue, 0.0f, 0.0f, volume, pitch, true});
}

void World::PlaySoundAt(const_string_ref cue, fpVector2 position, float volume, float pitch)
{
    if (volume > 0.0f && !cue.empty())
        m_session->soundRequests.push_back({cue, position.x, position.y, volume, pitch, false});
}

void World::PlaySoundAtEntity(const_string_ref cue, const Entity& entity, float volume, float pitch)
{
    const PhysicsBody& body = entity.Body;
    // Aims at the middle of the body's box: position (100, 200), origin (-20, -40) and size (40,
    // 40) give (100, 180).
    PlaySoundAt(cue, body.GetPosition() + body.BoxOrigin + body.BoxSize * 0.5f, volume, pitch);
}

PersonaState* World::FindPersonaState(const Actor& actor)
{
    // Keyed by the definition's name, so actors sharing a definition share one state.
    return actor.ActorDef ? m_session->GetPersistent().PersonaStates.Find(actor.ActorDef->GetName().view())
                          : nullptr;
}

const PersonaState* World::FindPersonaState(const Actor& actor) const
{
    const Persistent& persistent = m_session->GetPersistent();
    return actor.ActorDef ? persistent.PersonaStates.Find(actor.ActorDef->GetName().view()) : nullptr;
}

bool World::MatchesCurrentEncounter(std::string_view name, bool emptyMatches) const
{
    if (CurrentEncounter &&
        (name == CurrentEncounter->GetName().view() || name == CurrentEncounter->sharedLocationName.view()))
        return true;
    if (!emptyMatches || !name.empty())
        return false;
    // An empty name stands for no particular place: it matches when no encounter is set or the
    // current one is a bar.
    return !CurrentEncounter || CurrentEncounter->missionType == EncounterKind::Bar;
}

const std::vector<ObjectiveState*>& World::CollectCurrentObjectives()
{
    // The list holds pointers into MissionObjectives and the quests' own vectors, so growing or
    // clearing those makes it stale even before the next call.
    m_currentObjectives.clear();
    for (ObjectiveState& objective : MissionObjectives)
        m_currentObjectives.push_back(&objective);
    QuestState& quests = m_session->GetPersistent().Quests;
    for (const auto& [name, state] : quests.States) {
        if (state->Objectives.empty())
            continue;
        const auto quest = QuestDefinition::GetTable().Find(state->Name);
        // A quest that names no encounter passes this test only outside encounters or in a bar,
        // unless the empty name equals one of the encounter's.
        if (!quest || !MatchesCurrentEncounter(quest->Encounter.view(), true) || !quests.IsAvailable(*quest))
            continue;
        for (ObjectiveState& objective : state->Objectives)
            m_currentObjectives.push_back(&objective);
    }
    return m_currentObjectives;
}

Sequence* World::FirstUnfinishedSequence() const
{
    const auto first = std::find_if(Sequences.begin(), Sequences.end(),
                                    [](const SequencePtr& sequence) { return sequence && !sequence->Done; });
    return first == Sequences.end() ? nullptr : first->get();
}

bool World::IsConversationPlaying() const
{
    const Sequence* first = FirstUnfinishedSequence();
    // Only the front of the queue counts; a conversation waiting behind another unfinished
    // sequence is not playing yet.
    return first && first->GetTypeName() == "conversation";
}

int32_t World::CountUnitsOnTiles(std::span<const iVector2> tiles) const
{
    // An id listed twice in CrewIds counts once: {4, 4, 7} with both actors on the tiles gives 2.
    std::unordered_set<uint32_t> counted;
    for (const uint32_t id : CrewIds) {
        const Actor* actor = Registry.FindActor(id);
        if (!actor || !actor->Node || counted.count(id) != 0)
            continue;
        if (std::find(tiles.begin(), tiles.end(), actor->Node->worldTile) != tiles.end())
            counted.insert(id);
    }
    return int32_t(counted.size());
}

} // namespace vek
