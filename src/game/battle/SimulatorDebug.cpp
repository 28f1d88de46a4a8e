// The battle owner's debug tools: the debug options' step, the manual placement and the operations of the
// game's debug menus.
#include "engine/foundation/color/PackedColor.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/input/UserInput.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/ships/TileMapSimulator.h"
#include "game/battle/turns/TurnSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/GameObjectModes.h"
#include "game/mission/crew/CrewSimulator.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/flow/ConversationSimulator.h"
#include "game/session/camera/CursorMoveAxes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/tilemap/WorldUnits.h"

#include <algorithm>

namespace vek {
namespace {

constexpr int32_t kDebugCash = 5000;
// The bit that a graph node's kindBits must have for a debug spawn to use its tile.
constexpr int32_t kFloorNode = 0x04;
// The tiles tried around the current actor: rows from 5 above to 4 below, columns from 5 left to 4 right.
constexpr int32_t kSearchFrom = -5;
// Both ends are included, so the search tries 10 by 10 tiles, 100 at the most.
constexpr int32_t kSearchTo = 4;

// Collects the names of the rows that the test accepts, in the table's order. The result is empty
// when none passes.
template <class T, class Keep> std::vector<std::string> NamesOf(const DefinitionTable<T>& table, Keep keep)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < table.GetCount(); ++i)
        if (const std::shared_ptr<T> row = table.GetAt(i); keep(*row))
            names.push_back(row->GetName().str());
    return names;
}

// Every registered actor counts, whatever its hit points, so a fallen one that is still in the
// registry also blocks its tile.
bool IsActorOnTile(const World& world, iVector2 tile)
{
    bool found = false;
    world.Registry.Actors.ForEach(
        [&](const Actor& actor) { found = found || actor.GetTilePosition() == tile; });
    return found;
}

} // namespace

// Carries out what the debug flags and HandleDebugPlacementInput have noted. The one-shot flags
// are cleared as they are used, so each acts once per setting.
void Simulator::UpdateDebugTools()
{
    Persistent& campaign = m_world.GetSession().GetPersistent();
    if (m_debugFlags.cash) {
        m_debugFlags.cash = false;
        // The clamp keeps the money between 0 and the campaign's maximum, so close to the maximum
        // less than the full sum is added.
        campaign.Money = std::clamp(campaign.Money + kDebugCash, 0, Persistent::kMaxMoney);
    }
    if (m_debugFlags.unfreezeInput) {
        m_debugFlags.unfreezeInput = false;
        m_world.InputLock.Clear();
    }
    if (m_placementId == 0)
        return;
    Entity* entity = m_world.Registry.FindEntity(m_placementId);
    // The entity may have been removed since the last frame. Forgetting its id ends the placement.
    if (!entity) {
        m_placementId = 0;
        return;
    }
    if (DebugDraw* draw = GetWorldDebugDraw()) {
        const fpRect box = entity->Body.GetBounds();
        draw->AddRect(box.x, box.y, box.width, box.height, PackedColorYellow(), 0.0f);
    }
    Actor* actor = entity->IsActor() ? static_cast<Actor*>(entity) : nullptr;
    if (m_placementStep != iVector2()) {
        // An actor leaves the movement graph before its body is moved by hand. It is snapped again
        // when it is placed.
        if (actor)
            m_actors->GetMovementSimulator().DetachFromGraph(*actor);
        // The step counts tiles, not pixels: a step of (1, 0) adds one tile width to x. The entity
        // keeps its offset within the tile.
        entity->Body.SetPosition(
            entity->Body.GetPosition() +
            fpVector2(float(m_placementStep.x) * kTileWidth, float(m_placementStep.y) * kTileHeight));
        // Raising the revision tells whatever compares it that a ship's position has changed.
        if (entity->Type == EntityType::TileMap)
            ++m_world.ShipsRevision;
        // Only a sideways step turns an object, and only one whose definition flips in x: a step
        // of -1 makes it face (-1, 0). A vertical step keeps the old facing.
        if (entity->Type == EntityType::GameObject && m_placementStep.x != 0) {
            GameObject& object = static_cast<GameObject&>(*entity);
            if (object.Definition->directionMode == kDirectionFlipX)
                object.Facing = fpVector2(m_placementStep.x < 0 ? -1.0f : 1.0f, 0.0f);
        }
        m_placementStep = iVector2();
    }
    // Handled after the step, so a move still waiting is applied before the entity is settled.
    if (m_placeRequest) {
        m_placeRequest = false;
        // An actor that cannot be snapped to the graph is removed. Other entities stay exactly
        // where they were moved.
        if (actor && !m_actors->GetMovementSimulator().SnapActor(*actor))
            m_entities->RemoveEntity(*actor, true);
        m_placementId = 0;
    }
}

void Simulator::HandleDebugPlacementInput(UserInput& input)
{
    Entity* entity = m_placementId != 0 ? m_world.Registry.FindEntity(m_placementId) : nullptr;
    if (!entity)
        return;
    // Placing goes before cancelling, and either goes before moving, so one call does one of the
    // three. Placing and moving are only noted here for UpdateDebugTools, while cancelling removes
    // the entity at once.
    if (input.ConsumePressed("activate")) {
        m_placeRequest = true;
    } else if (input.ConsumePressed("skip")) {
        m_entities->RemoveEntity(*entity, true);
        m_placementId = 0;
    } else {
        // Overwrites the last step, so a call without a pressed direction leaves no movement.
        m_placementStep = ReadPressedMoveAxes(input);
    }
}

std::vector<std::string> Simulator::ListDebugSpawnActorNames() const
{
    return NamesOf(ActorDefinition::GetTable(), [](const ActorDefinition& row) { return row.canDebugSpawn; });
}

std::vector<std::string> Simulator::ListDebugSpawnGameObjectNames() const
{
    return NamesOf(GameObjectDefinition::GetTable(),
                   [](const GameObjectDefinition& row) { return row.canDebugSpawn; });
}

void Simulator::SpawnDebugEntity(const std::string& definitionName, int32_t kind)
{
    const bool actorKind = kind == 1;
    // An unknown name returns before anything is touched, so a placement in progress goes on
    // undisturbed.
    if (actorKind ? !ActorDefinition::GetTable().Find(definitionName)
                  : !GameObjectDefinition::GetTable().Find(definitionName))
        return;
    // An actor still being placed by hand is settled first, or removed when it cannot be snapped.
    // A game object is not found as an actor and stays where it is.
    if (Actor* previous = m_world.Registry.FindActor(m_placementId))
        if (!m_actors->GetMovementSimulator().SnapActor(*previous))
            m_entities->RemoveEntity(*previous, true);
    const Actor* centre = m_actors->GetCurrentActor();
    if (!centre)
        centre = m_world.Registry.FindActor(m_world.LeaderActorId);
    // With neither a current actor nor a leader, the search is centred on tile (0, 0).
    const iVector2 around = centre ? centre->GetTilePosition() : iVector2();
    // The search goes row by row from the top left, not outward from the centre. Around tile (10,
    // 10) it tries (5, 5), then (6, 5), and ends at (14, 14).
    for (int32_t dy = kSearchFrom; dy <= kSearchTo; ++dy) {
        for (int32_t dx = kSearchFrom; dx <= kSearchTo; ++dx) {
            const iVector2 tile = around + iVector2(dx, dy);
            const GraphNode* node = m_tileMaps->GetNode(tile);
            // Only actors make a floor tile taken here. Game objects standing on it are not looked
            // at.
            if (!node || (node->kindBits & kFloorNode) == 0 || IsActorOnTile(m_world, tile))
                continue;
            // The point is the middle of the tile's bottom edge: tile (3, 2) gives 3.5 tile widths
            // and 3 tile heights.
            const fpVector2 position(float(tile.x) * kTileWidth + kTileWidth / 2,
                                     float(tile.y) * kTileHeight + kTileHeight);
            GameObject* spawned = actorKind ? m_entities->SpawnActor(definitionName, position, true)
                                            : m_entities->SpawnGameObject(definitionName, position, true);
            // A failed spawn ends the search, as the remaining tiles are not tried.
            if (!spawned)
                return;
            if (actorKind) {
                Actor& actor = static_cast<Actor&>(*spawned);
                m_turns->ResetActorTurn(actor);
                const Constants& constants = Constants::GetDefault();
                if (actor.Faction.empty() || actor.Faction == constants.playerFaction)
                    m_crew->Recruit(actor);
            }
            if (m_debugFlags.spawnManual)
                m_placementId = spawned->Id;
            return;
        }
    }
}

void Simulator::SetCurrentActorWeapon(const std::string& weapon)
{
    Actor* actor = m_actors->GetCurrentActor();
    if (!actor)
        return;
    // The actor changes first, then the campaign's loadout of the same name, if there is one. The
    // loadout holds the id of the item found in the inventory, not the weapon's name.
    m_actors->SetWeapon(*actor, const_string_ref(weapon));
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    if (Loadout* loadout = actor->ActorDef ? items.FindLoadout(actor->ActorDef->GetName().view()) : nullptr)
        loadout->Weapon = ItemCollection::FindId(items.Inventory, weapon);
}

void Simulator::SetCurrentActorHat(const std::string& hat)
{
    Actor* actor = m_actors->GetCurrentActor();
    if (!actor)
        return;
    const const_string_ref name(hat);
    m_actors->SetHat(*actor, name);
    ItemCollection& items = m_world.GetSession().GetPersistent().Items;
    if (Loadout* loadout = actor->ActorDef ? items.FindLoadout(actor->ActorDef->GetName().view()) : nullptr)
        loadout->Hat = ItemCollection::FindId(items.Hats, hat);
    // The hat is unlocked whether or not the actor has a loadout.
    m_actors->UnlockHat(name);
}

void Simulator::TeleportLeader(const std::string& definitionName)
{
    Actor* old = m_world.Registry.FindActor(m_world.LeaderActorId);
    if (!old)
        return;
    // The new leader is made while the old one still exists, because it takes his position. If the
    // spawn fails, nothing has changed.
    Actor* leader = m_entities->SpawnActor(definitionName, old->Body.GetPosition(), true);
    if (!leader)
        return;
    leader->Faction = Constants::GetDefault().playerFaction;
    m_crew->AddCrewMember(*leader);
    m_world.LeaderActorId = leader->Id;
    // The new leader takes over the old one's place in the turn order: with 7 replaced by 12, the
    // ids 4, 7, 9 become 4, 12, 9.
    std::replace(m_world.TurnActorIds.begin(), m_world.TurnActorIds.end(), old->Id, leader->Id);
    // The old id leaves the crew and the party before the actor is removed, so neither list is
    // left naming him.
    std::erase(m_world.CrewIds, old->Id);
    std::erase(m_world.Party, old->Id);
    m_entities->RemoveEntity(*old, true);
}

// Works as a switch: a second call with the same modifier takes it off again.
void Simulator::ApplyModifierToCurrentActor(const std::string& modifier)
{
    Actor* actor = m_actors->GetCurrentActor();
    if (!actor)
        return;
    ModifierSimulator& modifiers = m_actors->GetModifierSimulator();
    if (modifiers.HasModifier(*actor, modifier)) {
        modifiers.RemoveModifier(*actor, modifier);
        return;
    }
    if (ActorModifier* instance = modifiers.AddModifier(*actor, modifier))
        instance->RemainingRounds = 0;
}

// Returns the names of the personas that have at least one conversation, not the names of the
// conversations.
std::vector<std::string> Simulator::ListConversationNames() const
{
    return NamesOf(PersonaDefinition::GetTable(),
                   [](const PersonaDefinition& row) { return !row.conversations.empty(); });
}

std::vector<std::string> Simulator::ListTestableConversations() const
{
    // Either a start or an end conversation is enough for an encounter to be listed.
    return NamesOf(EncounterDefinition::GetTable(), [](const EncounterDefinition& row) {
        return !row.startConversation.empty() || !row.endConversation.empty();
    });
}

// Hands the index on as the test character, without a range check here.
void Simulator::StartConversationTest(int32_t index)
{
    m_conversations->SetTestCharacter(index);
}

// Hands the index on as the test encounter. The test character set by StartConversationTest is not
// touched here.
void Simulator::StopConversationTest(int32_t index)
{
    m_conversations->SetTestEncounter(index);
}

} // namespace vek
