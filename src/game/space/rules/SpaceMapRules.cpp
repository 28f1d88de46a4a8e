/*
 * Turns the campaign record and the definition tables into node flags, camera bounds, camera stops
 * and achievement counters. UpdateNodeQuests settles each node's encounter, which the reputation
 * sums and the node lookups then read, so they see quest replacements only after it has run. Quest
 * markers and newly opened gates both queue stops through AddCameraStop and share the world's list
 * of camera targets. A non-empty list also holds back the presentation of further quests.
 */
#include "game/space/rules/SpaceMapRules.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/campaign/SpaceLocationDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceCharacterDefinition.h"
#include "game/space/SpaceMap.h"
#include "game/space/SpaceWorld.h"
#include "game/space/TerritoryDefinition.h"
#include "game/space/status/SpaceMapMarks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

// Reputation figures come from save values, so their sums may run past int32.
int32_t ClampToInt32(int64_t value)
{
    // A sum of 3,000,000,000 comes out as 2,147,483,647 instead of wrapping to a negative figure.
    return int32_t(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The objectives' reputation plus one for each master loot.
int64_t MaximumReputation(const EncounterDefinition& encounter)
{
    // With three master loots and objectives worth 100 and 50 the result is 153. An objective
    // without a definition adds nothing.
    int64_t maximum = int64_t(encounter.masterLoot.size());
    const DefinitionTable<MissionObjectiveDefinition>& objectives = MissionObjectiveDefinition::GetTable();
    for (const EncounterObjective& objective : encounter.missionObjectives)
        if (const MissionObjectiveDefinition* definition = objectives.FindRecord(objective.name))
            maximum += definition->reputation;
    return maximum;
}

// The node's encounter decides when it has one; the location table is consulted by node name only
// for nodes without an encounter. An encounter missing from its table therefore gives null, with
// no fallback to the location.
const SpaceCharacterDefinition* CharacterOf(const SpaceMapNode& node)
{
    const_string_ref character;
    if (!node.encounter.empty()) {
        if (const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(node.encounter))
            character = encounter->spaceCharacter;
    } else if (const SpaceLocationDefinition* location =
                   SpaceLocationDefinition::GetTable().FindRecord(node.name)) {
        character = location->SpaceCharacter;
    }
    return character.empty() ? nullptr : SpaceCharacterDefinition::GetTable().FindRecord(character);
}

} // namespace

SpaceMapRules::SpaceMapRules(AssetHandler& assets, SpaceWorld& world, SpaceMapMarks& marks,
                             AchievementProgress& achievements)
    : m_assets(assets), m_world(world), m_marks(marks), m_achievements(achievements)
{
    // Gates are left out here, so the session's stored reputation keeps its old value. A later
    // call with revealGates can then still see the rise and queue its camera stops.
    m_reputationConnection =
        world.GetSession().reputationRaisedEvent.Connect([this](int) { UpdateReputation(true, false); });
}

void SpaceMapRules::Update()
{
    if (m_world.jumpState != 1)
        UpdateQuestMarkers();
}

void SpaceMapRules::LoadTerritoryMap()
{
    GameSession& session = m_world.GetSession();
    const std::string& territory = session.GetPersistent().Territory;
    if (const TerritoryDefinition* definition = TerritoryDefinition::GetTable().FindRecord(territory)) {
        session.spaceMap.Load(definition->Map.str(), m_assets);
    } else {
        LogHandler::Log(LogChannel::kDefinitions, LogHandler::kError,
                        "No territory '" + territory + "': the space map is empty");
        session.spaceMap.Clear();
    }
    // Runs after a clear as well: without nodes the extent is just the origin, and the bounds
    // become 2880 by 1920 around it.
    ComputeBounds();
}

void SpaceMapRules::ComputeBounds()
{
    // Starting from 0 is what keeps the origin inside. Nodes with x from 500 to 900 give an extent
    // of 0 to 900, and with the margins bounds from -1440 to 2340.
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    for (const SpaceMapNode& node : m_world.GetSession().spaceMap.GetNodes()) {
        minX = std::min(minX, node.position.x);
        maxX = std::max(maxX, node.position.x);
        minY = std::min(minY, node.position.y);
        maxY = std::max(maxY, node.position.y);
    }
    m_world.bounds = fpRect(minX - kBoundsMarginX, minY - kBoundsMarginY, maxX - minX + 2.0f * kBoundsMarginX,
                            maxY - minY + 2.0f * kBoundsMarginY);
}

void SpaceMapRules::UpdateNodeQuests()
{
    QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    const DefinitionTable<QuestDefinition>& questTable = QuestDefinition::GetTable();
    for (SpaceMapNode& node : m_world.GetSession().spaceMap.GetNodes()) {
        // UpdateQuestMarkers sets this flag but does not clear it, so a pointer whose quest has
        // gone is forgotten here.
        node.pointerShown = false;
        if (!node.fileEncounter.empty()) {
            // Each pass starts again from the encounter in the map file, so replacements do not
            // pile up and one that no longer applies is undone. Nodes without a file encounter
            // keep the encounter they have.
            node.encounter = node.fileEncounter;
            std::string replaced;
            if (quests.ResolveEncounter(node.encounter, replaced))
                node.encounter = replaced;
        }
        std::string location = node.name, encounterName;
        if (!node.encounter.empty())
            if (const EncounterDefinition* encounter =
                    EncounterDefinition::GetTable().FindRecord(node.encounter)) {
                // Quests are looked up by the encounter's shared location when the encounter is
                // known, otherwise by the node's own name with an empty encounter name.
                location = encounter->sharedLocationName.str();
                encounterName = encounter->GetName().str();
            }
        const QuestState::StateList& found = quests.FindQuests(location, encounterName, false, false);
        // A node is locked when it has quests and none of them is completed or available now. Of
        // two quests, one completed and one unavailable, the first keeps the node open; with both
        // unavailable it locks. A node without quests stays open. A quest missing from the table
        // counts only if completed.
        node.questLocked = !found.empty() && std::none_of(found.begin(), found.end(), [&](const auto& state) {
            const QuestDefinition* quest = questTable.FindRecord(state->Name);
            return state->Completed || (quest && !quest->ActiveLocked && quests.IsAvailable(*quest));
        });
    }
}

// The sums are taken first because both the achievement counters and the gates depend on them.
// Each of the two flags switches on its own part, while the maximum reputation in the encounter
// records and the reopened gates are brought up to date on every call.
void SpaceMapRules::UpdateReputation(bool applyAchievements, bool revealGates)
{
    GameSession& session = m_world.GetSession();
    Persistent& campaign = session.GetPersistent();
    SpaceMap& map = session.spaceMap;
    int64_t total = 0, maxTotal = 0;
    // By name, so that the counters are handed on in a fixed order.
    std::map<std::string, int64_t> counterSums;
    for (const SpaceMapNode& node : map.GetNodes()) {
        if (node.encounter.empty())
            continue;
        const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(node.encounter);
        if (!encounter || encounter->missionType != EncounterKind::Zarpo)
            continue;
        EncounterProgress& record = campaign.Encounters[encounter->sharedLocationName.str()];
        const int64_t maximum = MaximumReputation(*encounter);
        record.MaxReputation = ClampToInt32(maximum);
        // Encounters may share a counter: two with 30 and 45 are reported as a single 75, after
        // the loop.
        if (applyAchievements && !encounter->reputationAchievementCounter.empty())
            counterSums[encounter->reputationAchievementCounter.str()] += record.Reputation;
        total += record.Reputation;
        maxTotal += maximum;
    }
    if (applyAchievements)
        for (const auto& [counter, sum] : counterSums)
            m_achievements.UpdateCounter(counter, ClampToInt32(sum), false, true);
    const int32_t reputation = ClampToInt32(total);
    if (revealGates) {
        const int32_t previous = session.reputation[0];
        // A gate gets a stop when its requirement lies above the old figure and not above the new
        // one. On a rise from 40 to 60, gates asking 50 or 60 qualify and one asking 40 does not.
        // A fall satisfies neither side together, so it queues nothing.
        if (reputation != previous)
            for (const SpaceMapNode& node : map.GetNodes())
                if (node.revealed && reputation >= node.requiredReputation &&
                    previous < node.requiredReputation)
                    AddCameraStop(node.position);
        // Once stored, the same rise is not announced again, because the next call finds the old
        // and new figures equal. The first entry holds the earned reputation, the second the
        // maximum.
        session.reputation[0] = reputation;
        session.reputation[1] = ClampToInt32(maxTotal);
    }
    if (applyAchievements)
        if (const TerritoryDefinition* territory =
                TerritoryDefinition::GetTable().FindRecord(campaign.Territory))
            if (!territory->ReputationAchievementCounter.empty())
                m_achievements.UpdateCounter(territory->ReputationAchievementCounter.view(), reputation,
                                             false, true);
    // This lifts the gate lock but leaves the node's blocked flag alone;
    // SpacePathFinder::RecomputeBlocked, which skips locked gates, can update that flag from now
    // on. Ids that are not on this map are ignored.
    const auto opened = campaign.UnlockedNodes.find(campaign.Territory);
    if (opened != campaign.UnlockedNodes.end())
        for (const uint32_t id : opened->second)
            if (SpaceMapNode* node = map.FindNodeById(int32_t(id)))
                node->gateLocked = false;
}

void SpaceMapRules::UpdateQuestMarkers()
{
    GameSession& session = m_world.GetSession();
    Persistent& campaign = session.GetPersistent();
    SpaceMap& map = session.spaceMap;
    // A copy: the quest lookups below may refill the list the state hands out.
    const QuestState::StateList available = campaign.Quests.GetAvailableQuests();
    for (const std::shared_ptr<QuestState::StateType>& state : available) {
        const QuestDefinition* quest = QuestDefinition::GetTable().FindRecord(state->Name);
        if (!quest || quest->ActiveLocked || quest->Encounter.empty())
            continue;
        // A quest set in another territory is marked at the exit leading there, any other at the
        // node of its encounter.
        const SpaceMapNode* found = !quest->Territory.empty() && quest->Territory.view() != campaign.Territory
                                        ? map.FindExitNodeToTerritory(quest->Territory.view(), true)
                                        : FindNodeForEncounter(quest->Encounter.view());
        if (!found)
            continue;
        // The lookups return const nodes, so the writable one is reached through its place in the
        // same list.
        SpaceMapNode& node = map.GetNodes()[size_t(found - map.GetNodes().data())];
        const SpaceCharacterDefinition* character = CharacterOf(node);
        const fpVector2 pointerOffset = character ? character->pointerOffset : fpVector2();
        const fpVector2 offset = character ? character->offset : fpVector2();
        if (!quest->Pointer.empty()) {
            node.pointerShown = true;
            m_marks.ShowPointer(state->Name.str(), node.position + pointerOffset, quest->Pointer.str());
        }
        // An empty target list is required, so a quest that queues a stop makes the remaining new
        // quests wait for a later frame, when the tour has used up the list. A quest that queues
        // no stop lets the next one be presented in the same pass.
        if (state->Presentation < 2 && m_world.cameraTargets.empty()) {
            state->Presentation = 2;
            if (node.pointerShown)
                AddCameraStop(node.position + offset);
            if (!quest->MapConversation.empty() && campaign.PendingConversation.empty()) {
                // Set here too, because a quest without a pointer may have queued no stop that
                // would set it.
                m_world.tourPending = true;
                campaign.PendingConversation = quest->MapConversation.str();
            }
        }
    }
}

void SpaceMapRules::ClearReachability()
{
    // The flood sets the flag on nodes it reaches and does not touch the rest, so nodes that have
    // become unreachable would stay revealed without this.
    for (SpaceMapNode& node : m_world.GetSession().spaceMap.GetNodes())
        node.revealed = false;
}

// Both tests are made node by node, so an earlier node matching through its encounter wins over a
// later one that bears the name itself. The result points into the map's list and must not outlive
// a reload; it is null when nothing matches.
const SpaceMapNode* SpaceMapRules::FindNodeForEncounter(std::string_view name) const
{
    for (const SpaceMapNode& node : m_world.GetSession().spaceMap.GetNodes()) {
        if (node.name == name)
            return &node;
        if (node.encounter.empty())
            continue;
        const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(node.encounter);
        if (encounter &&
            (encounter->GetName().view() == name || encounter->sharedLocationName.view() == name))
            return &node;
    }
    return nullptr;
}

fpVector2 SpaceMapRules::GetExitDirection(const SpaceMapNode& node) const
{
    const SpaceMap& map = m_world.GetSession().spaceMap;
    const auto edges = map.GetEdgesOf(node.id);
    if (edges.empty())
        return {};
    // Only the first edge is looked at. From (0, 0) to a neighbour at (3, 4) the result is (0.6,
    // 0.8).
    const SpaceMapNode* other = map.GetOtherEnd(node, edges.front());
    return other ? Normalized(other->position - node.position) : fpVector2();
}

void SpaceMapRules::AddCameraStop(const fpVector2& position)
{
    // Tested before anything is pushed, since emptiness is what marks the start of a tour. With
    // the ship at S, adding A and then B leaves S, A, B. Without a player ship the list holds the
    // stops alone.
    if (m_world.cameraTargets.empty()) {
        m_world.tourPending = true;
        if (const SpaceActor* ship = m_world.GetPlayerShip())
            m_world.cameraTargets.push_back(ship->position);
    }
    m_world.cameraTargets.push_back(position);
}

} // namespace vek
