/*
 * Walks a won mission through its closing screens as a small state machine. Each menu is opened
 * with a callback that only sets a shared flag; the next update sees the flag and opens the
 * following screen, so one update makes at most one step. The loot screen is left out when nothing
 * was picked up. Rewards are counted from the world whenever a screen needs them and are not
 * stored between phases. The location's result and the crew's experience are written as their
 * screens open, not as they close.
 */
#include "game/mission/flow/MissionCompleteSimulator.h"

#include "game/battle/Simulator.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/mission/crew/ShopSimulator.h"
#include "game/mission/flow/MissionRewards.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/flow/VictoryQueue.h"
#include "game/mission/objects/LootSimulator.h"
#include "game/session/campaign/EncounterProgress.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {
namespace {

float ExperienceMultiplier(const GameSession& session)
{
    const std::shared_ptr<DifficultyDefinition> difficulty = session.GetDifficulty();
    return difficulty ? difficulty->GetExperienceMultiplier() : 1.0f;
}

} // namespace

MissionCompleteSimulator::MissionCompleteSimulator(Simulator& owner, World& world)
    : m_owner(owner), m_world(world)
{
}

void MissionCompleteSimulator::OnMissionWon()
{
    if (m_phase != Phase::kIdle)
        return;
    m_victory = QueueVictory(m_world);
    m_phase = Phase::kVictory;
}

void MissionCompleteSimulator::Update(const UpdateInfo&)
{
    switch (m_phase) {
    case Phase::kVictory:
        // A missing step counts as finished, so the end of the mission does not hang on it.
        if (!m_victory || m_victory->Done)
            HandOutLoot();
        break;
    case Phase::kLoot:
        if (*m_menuClosed)
            OpenSummary();
        break;
    case Phase::kSummary:
        if (*m_menuClosed)
            OpenExperience();
        break;
    case Phase::kExperience:
        if (*m_menuClosed)
            Finish();
        break;
    default:
        break;
    }
}

// The menus share one flag, so it is cleared before each is opened; otherwise the close of the
// last menu would skip the next one. The callback holds the pointer by value and not the
// simulator.
std::function<void()> MissionCompleteSimulator::OnMenuClosed()
{
    *m_menuClosed = false;
    return [closed = m_menuClosed] { *closed = true; };
}

void MissionCompleteSimulator::HandOutLoot()
{
    m_victory.reset();
    std::vector<LootRecord> records = m_owner.GetLootSimulator().GetTakenRecords();
    if (records.empty()) {
        OpenSummary();
        return;
    }
    m_phase = Phase::kLoot;
    m_owner.GetLootSimulator().HandOut(std::move(records), OnMenuClosed());
}

void MissionCompleteSimulator::OpenSummary()
{
    m_victory.reset();
    m_phase = Phase::kSummary;
    Persistent& persistent = m_world.GetSession().GetPersistent();
    const MissionRewards rewards =
        CountMissionRewards(m_world, ExperienceMultiplier(m_world.GetSession()),
                            m_owner.GetShopSimulator().GetPiecesTakenThisMission());

    MissionSummaryValues values;
    values.encounter = m_world.CurrentEncounter;
    values.objectivePointsEarned = rewards.objectivePointsEarned;
    values.objectivePointsPossible = rewards.objectivePointsPossible;
    values.masterLootEntries = rewards.masterLootEntries;
    values.masterLootCollected = rewards.masterLootCollected;
    values.casualties = rewards.casualties;
    if (m_world.CurrentEncounter) {
        EncounterProgress& location =
            persistent.Encounters[m_world.CurrentEncounter->sharedLocationName.str()];
        // A maximum already stored is kept, and later wins are measured against it. On the first
        // win, 3 possible objective points and 2 master loot entries give 5.
        if (location.MaxReputation == 0)
            location.MaxReputation = rewards.objectivePointsPossible + rewards.masterLootEntries;
        // Read before the raise below, so the summary can show the old best: with 3 stored and a
        // result of 5 it gets 3 while 5 is stored; a result of 2 changes nothing.
        values.previousBest = location.Reputation;
        const int32_t result = LocationResult(rewards, location.MaxReputation);
        if (result > location.Reputation) {
            Counter::SetAndAccumulate(location, result, persistent.Header());
            m_world.GetSession().reputationRaisedEvent.Emit(1);
        }
        location.Completed = true;
        // Comes after the result and Completed are written, so the campaign quests are refreshed
        // against the new state.
        m_owner.GetQuestSimulator().RefreshCampaignQuests();
        // Shares the campaign record that holds the entry; the map never moves its entries.
        values.location =
            std::shared_ptr<EncounterProgress>(m_world.GetSession().GetSharedPersistent(), &location);
    }
    m_owner.GetUserInterface().OpenMissionSummary(values, OnMenuClosed());
}

void MissionCompleteSimulator::OpenExperience()
{
    m_phase = Phase::kExperience;
    const MissionRewards rewards =
        CountMissionRewards(m_world, ExperienceMultiplier(m_world.GetSession()),
                            m_owner.GetShopSimulator().GetPiecesTakenThisMission());
    m_owner.GetUserInterface().OpenExperienceMenu(rewards.objectiveExperience, rewards.lootExperience,
                                                  rewards.difficultyBonus, OnMenuClosed());
    // The menu gets the three parts, the crew a share of their sum, worked out from the size of
    // the campaign's party.
    const int32_t total = rewards.objectiveExperience + rewards.lootExperience + rewards.difficultyBonus;
    GrantCrewExperience(m_world,
                        ExperienceShare(total, m_world.GetSession().GetPersistent().Items.Party.size()));
}

void MissionCompleteSimulator::Finish()
{
    // Update does nothing in this phase, so the exit is confirmed once.
    m_phase = Phase::kDone;
    m_world.MissionCompleteFlag = true;
    m_world.MissionExitConfirmed.Emit();
}

} // namespace vek
