// The campaign's quests: starting them, completing them and what an active one asks of the battle.
#include "engine/foundation/settings/LogHandler.h"
#include "game/battle/Simulator.h"
#include "game/battle/presentation/TutorialSimulator.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/campaign/MissionObjectiveType.h"
#include "game/definitions/campaign/QuestDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/definitions/objects/ObjectFunction.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/mission/flow/QuestSimulator.h"
#include "game/mission/presentation/PointerSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceMapNode.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"

#include <algorithm>

namespace vek {
namespace {

constexpr const char* kConsolePointer = "objective";

void Log(const std::string& text)
{
    LogHandler::Log(LogChannel::kScript, LogHandler::kWarning, "Quests: " + text);
}

} // namespace

// An objective without a definition is not waiting, so callers may rely on a definition existing
// when this returns true.
bool QuestSimulator::IsWaitingObjective(const ObjectiveState& state)
{
    const std::shared_ptr<MissionObjectiveDefinition> definition =
        MissionObjectiveDefinition::GetTable().Find(state.Name);
    return definition && definition->type == kObjectiveWait && state.State == ObjectiveState::kActive;
}

const DefinitionTable<QuestDefinition>& QuestSimulator::QuestTable() const
{
    return m_world.GetSession().GetPersistent().Quests.GetQuestTable();
}

// Runs once, from the constructor, and fills the set that later keeps these quests from starting
// or counting as active. An empty name is no problem, and a quest with both names unknown is
// logged for its encounter alone.
void QuestSimulator::LogBrokenQuests()
{
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        std::string problem;
        if (!quest.Encounter.empty() && !EncounterDefinition::GetTable().FindRecord(quest.Encounter))
            problem = "encounter '" + quest.Encounter.str() + "'";
        else if (!quest.Territory.empty() && !TerritoryDefinition::GetTable().FindRecord(quest.Territory))
            problem = "territory '" + quest.Territory.str() + "'";
        if (problem.empty())
            continue;
        m_brokenQuests.insert(quest.GetName().str());
        Log("quest '" + quest.GetName().str() + "' names the unknown " + problem + " and never starts");
    }
}

// A quest needs a state with Presentation above 0, which StartQuest sets, and must still be
// available. True therefore also promises that Find returns a state, which AdvanceRoundObjectives
// relies on when it dereferences the result.
bool QuestSimulator::IsActive(const QuestDefinition& quest) const
{
    const QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    const std::shared_ptr<QuestState::StateType> state = quests.Find(quest.GetName().view());
    return state && state->Presentation > 0 && quests.IsAvailable(quest) &&
           !m_brokenQuests.contains(quest.GetName().view());
}

bool QuestSimulator::IsEncounterDone(const QuestDefinition& quest) const
{
    const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(quest.Encounter);
    if (!encounter)
        return false;
    // Progress is looked up by the shared location name, not by the encounter's own name, so
    // encounters with the same location name count as won together.
    const EncounterProgressMap& progress = m_world.GetSession().GetPersistent().Encounters;
    const auto found = progress.find(encounter->sharedLocationName.view());
    return found != progress.end() && found->second.Completed;
}

// The encounter decides alone when the quest names one, even if it has an objective too. A quest
// with neither is not done by this test; with a territory, it is completed by OnLocationVisited.
bool QuestSimulator::IsQuestDone(const QuestDefinition& quest) const
{
    if (!quest.Encounter.empty())
        return IsEncounterDone(quest);
    if (quest.Objective.empty())
        return false;
    const std::shared_ptr<QuestState::StateType> state =
        m_world.GetSession().GetPersistent().Quests.Find(quest.GetName().view());
    // The check for an empty list matters because all_of is true for no elements, which would
    // complete a quest whose objectives were not created.
    return state && !state->Objectives.empty() &&
           std::ranges::all_of(state->Objectives, [](const ObjectiveState& objective) {
               return objective.State >= ObjectiveState::kDone;
           });
}

// Can be called again for a started quest: a higher Presentation is kept, and existing objectives
// keep their progress because they are created just once. EnsureQuest has to come first, since the
// result of Find is dereferenced unchecked. Unlike the mission's groups, all inactive objectives
// become active together.
void QuestSimulator::StartQuest(const QuestDefinition& quest)
{
    QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    quests.EnsureQuest(quest.GetName());
    QuestState::StateType& state = *quests.Find(quest.GetName().view());
    state.Presentation = std::max(state.Presentation, 1);
    if (state.Objectives.empty() && !quest.Objective.empty())
        quests.CreateObjectiveState(state.Objectives, quest.Objective, 0);
    for (ObjectiveState& objective : state.Objectives)
        if (objective.State == ObjectiveState::kInactive)
            objective.State = ObjectiveState::kActive;
}

// Completions come before starts in a pass, so a quest unlocked by one can start in the same pass.
// Take two self-starting quests, the second unlocked by the first, with both encounters already
// won: pass 0 starts the first, pass 1 completes it and starts the second, and pass 2 completes
// that. Two quests can thus need three passes, which is why the bound is inclusive.
void QuestSimulator::RefreshCampaignQuests()
{
    QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    // Each pass completes or starts at least one quest, so the table's size bounds the passes.
    for (size_t pass = 0; pass <= QuestTable().GetCount(); ++pass) {
        bool changed = false;
        for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
            const QuestDefinition& quest = *QuestTable().GetAt(i);
            if (IsActive(quest) && IsQuestDone(quest)) {
                quests.CompleteWithPrerequisites(quest.GetName().view());
                changed = true;
            }
        }
        for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
            const QuestDefinition& quest = *QuestTable().GetAt(i);
            const std::shared_ptr<QuestState::StateType> state = quests.Find(quest.GetName().view());
            // IsActive cannot be used here because it asks for a quest that has started, while
            // Presentation 0 marks one that has not. A quest without a state is not started by
            // itself.
            if (quest.AutoStart && state && state->Presentation == 0 && quests.IsAvailable(quest) &&
                !m_brokenQuests.contains(quest.GetName().view())) {
                StartQuest(quest);
                changed = true;
            }
        }
        if (!changed)
            return;
    }
}

void QuestSimulator::RequestQuest(const std::string& name)
{
    const QuestDefinition* quest = QuestTable().FindRecord(name);
    if (!quest) {
        Log("request of the unknown quest '" + name + "' ignored");
        return;
    }
    if (!m_world.GetSession().GetPersistent().Quests.IsAvailable(*quest) || m_brokenQuests.contains(name))
        return;
    StartQuest(*quest);
    // The requested quest may be done already, for instance when its encounter was won earlier;
    // the refresh then completes it and starts what it unlocks.
    RefreshCampaignQuests();
}

// A node that is unknown or has no exit changes nothing. Quests that name an encounter are left
// out even when their territory matches, because winning the encounter completes them.
void QuestSimulator::OnLocationVisited(const_string_ref node)
{
    GameSession& session = m_world.GetSession();
    const SpaceMapNode* found = session.spaceMap.FindNodeByName(node.view());
    const ExitDestination* exit = found ? session.spaceMap.FindExit(found->id) : nullptr;
    if (!exit)
        return;
    QuestState& quests = session.GetPersistent().Quests;
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        if (quest.Encounter.empty() && !quest.Territory.empty() &&
            quest.Territory.view() == exit->toTerritory.view() && IsActive(quest))
            quests.CompleteWithPrerequisites(quest.GetName().view());
    }
    RefreshCampaignQuests();
}

// Progress is capped at the target: with a target of 3, adding 2 rounds to 2 gives 3. No progress
// events run for these objectives, and they go straight to done.
void QuestSimulator::AdvanceRoundObjectives(int32_t rounds)
{
    if (rounds <= 0)
        return;
    QuestState& quests = m_world.GetSession().GetPersistent().Quests;
    bool finished = false;
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        if (!IsActive(quest))
            continue;
        for (ObjectiveState& objective : quests.Find(quest.GetName().view())->Objectives) {
            if (!IsWaitingObjective(objective))
                continue;
            objective.Progress = std::min(objective.Progress + rounds, std::max(objective.Target, 0));
            if (objective.Progress >= objective.Target) {
                objective.State = ObjectiveState::kDone;
                finished = true;
            }
        }
    }
    // Refreshing after the scan rather than inside it keeps a quest that is unlocked now from
    // being credited with the rounds that unlocked it.
    if (finished)
        RefreshCampaignQuests();
}

const QuestDefinition* QuestSimulator::FindMapBlockingQuest() const
{
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        if (quest.BlocksSpaceMap && IsActive(quest))
            return &quest;
    }
    return nullptr;
}

bool QuestSimulator::IsMapConsoleHighlighted() const
{
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        if (quest.HighlightMapConsole && IsActive(quest))
            return true;
    }
    return false;
}

// Called from each Update, so the pointers are requested anew every frame while a quest asks for
// them. Objects with a RemovalState other than 0 are skipped.
void QuestSimulator::HighlightMapConsoles()
{
    if (!IsMapConsoleHighlighted())
        return;
    PointerSimulator& pointers = m_owner.GetPointerSimulator();
    m_world.Registry.GameObjects.ForEach([&](const GameObject& object) {
        if (object.RemovalState == 0 && object.Definition &&
            object.Definition->objectFunction == kObjectFunctionConsoleMap)
            pointers.ShowEntityPointer(object.Id, object.Body.GetPosition(), kConsolePointer, false);
    });
}

void QuestSimulator::ShowSpaceTutorialIndicator()
{
    if (!m_world.GetSession().IsOnSpaceMap())
        return;
    for (size_t i = 0; i < QuestTable().GetCount(); ++i) {
        const QuestDefinition& quest = *QuestTable().GetAt(i);
        if (!quest.SpaceTutorialIndicator.empty() && IsActive(quest)) {
            // Asked every frame, as the end-turn hint is, so that it stays up as long as the quest is active.
            m_owner.GetTutorialSimulator().StartTutorial(quest.SpaceTutorialIndicator.str());
            // Stopping at the first match keeps it to one tutorial request per frame when several
            // active quests name one.
            return;
        }
    }
}

// Looks at the first blocking quest alone: if that one has no encounter or has won it, the result
// is false even when a later blocking quest has one to win.
bool QuestSimulator::StartActiveQuestEncounter()
{
    const QuestDefinition* quest = FindMapBlockingQuest();
    if (!quest || quest->Encounter.empty() || IsEncounterDone(*quest))
        return false;
    GameSession& session = m_world.GetSession();
    // A current encounter, a running load or a trigger already waiting takes precedence, so a
    // pending trigger is not overwritten.
    if (m_world.CurrentEncounter || m_owner.GetEncounterSimulator().IsLoading() || session.pendingTrigger)
        return false;
    const EncounterDefinition* encounter = EncounterDefinition::GetTable().FindRecord(quest->Encounter);
    if (!encounter)
        return false;
    session.pendingTrigger =
        std::make_shared<EncounterTrigger>(encounter->GetName().str(), encounter->sharedLocationName.str());
    return true;
}

} // namespace vek
