/*
 * Keeps the state of every quest, answers which quests are completed or available, and saves it
 * all. Definitions stay in their tables and are looked up by name when needed; only progress lives
 * in the states. Availability is derived on each request from the completion flags of the quest
 * and of the one that unlocks it. Construction and Load both end by giving each defined quest a
 * state. New objectives take their ids from one saved counter, so numbering continues across
 * sessions.
 */
#include "game/session/campaign/QuestState.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <utility>

namespace vek {

namespace {

// Ends the search when encounters replace each other in a circle.
constexpr int kMaxEncounterReplacements = 10;

} // namespace

QuestState::QuestState(const DefinitionTable<QuestDefinition>& quests,
                       const DefinitionTable<MissionObjectiveDefinition>& objectives,
                       const DefinitionTable<EncounterDefinition>& encounters)
    : m_quests(&quests), m_objectives(&objectives), m_encounters(&encounters)
{
    VEK_CHECK(!quests.GetDefinitions().empty(), "No quest definitions.");
    for (size_t i = 0; i < quests.GetCount(); ++i)
        EnsureQuest(quests.GetAt(i)->GetName());
}

void QuestState::EnsureQuest(const_string_ref name)
{
    // The lookup inserts an empty pointer for a new name, which is filled below; an existing state
    // is left untouched.
    std::shared_ptr<StateType>& state = States[name.str()];
    if (state)
        return;
    state = std::make_shared<StateType>();
    state->Name = name;
    ResetQuest(*state);
}

// Name must be set beforehand, since the definition is found through it. The first objective is
// created anew with a new id, so ids held from before the reset no longer match.
void QuestState::ResetQuest(StateType& state)
{
    state.Completed = false;
    state.Presentation = 0;
    state.Objectives.clear();
    const QuestDefinition* quest = DefinitionOf(state);
    if (quest && !quest->Objective.empty())
        CreateObjectiveState(state.Objectives, quest->Objective, 0);
}

ObjectiveState* QuestState::CreateObjectiveState(std::vector<ObjectiveState>& list, const_string_ref name,
                                                 int32_t group)
{
    // Looked up before the counter moves, so an unknown name uses up no id.
    const std::shared_ptr<MissionObjectiveDefinition> objective = m_objectives->Find(name);
    if (!objective)
        return nullptr;
    // Id 0 is never handed out: after 0xffffffff the counter continues at 1.
    NextObjectiveId = NextObjectiveId == 0xffffffffu ? 1 : NextObjectiveId + 1;
    ObjectiveState& state = list.emplace_back();
    state.Name = name;
    state.Id = NextObjectiveId;
    state.Group = group;
    state.Target = objective->count;
    state.Hidden = objective->hidden;
    return &state;
}

// Shares the stored state, so changes through the pointer change the campaign. After a Load it
// still refers to the old state, no longer the one in States.
std::shared_ptr<QuestState::StateType> QuestState::Find(std::string_view name) const
{
    const auto found = States.find(name);
    return found == States.end() ? nullptr : found->second;
}

bool QuestState::IsCompleted(std::string_view name) const
{
    const std::shared_ptr<StateType> state = Find(name);
    return state && state->Completed;
}

// A quest without a state counts as not completed, so an UnlockedBy name that matches no quest
// keeps the quest unavailable.
bool QuestState::IsAvailable(const QuestDefinition& quest) const
{
    return !IsCompleted(quest.GetName().view()) &&
           (quest.UnlockedBy.empty() || IsCompleted(quest.UnlockedBy.view()));
}

bool QuestState::IsAvailableByName(std::string_view name) const
{
    const std::shared_ptr<QuestDefinition> quest = m_quests->Find(name);
    return quest && IsAvailable(*quest);
}

// If C is unlocked by B and B by A, completing C completes all three; with B already completed, A
// is not looked at. Only the flags change, not presentation or objectives.
void QuestState::CompleteWithPrerequisites(std::string_view name)
{
    // Stops at a completed quest, so a cycle of "UnlockedBy" names ends too.
    for (std::shared_ptr<StateType> state = Find(name); state && !state->Completed;) {
        state->Completed = true;
        const QuestDefinition* quest = DefinitionOf(*state);
        if (!quest || quest->UnlockedBy.empty())
            return;
        state = Find(quest->UnlockedBy.view());
    }
}

// Results come in name order, the order of the map. The list is a member shared with FindQuests,
// so copy it before calling either again.
const QuestState::StateList& QuestState::GetAvailableQuests()
{
    m_results.clear();
    for (const auto& [name, state] : States) {
        const QuestDefinition* quest = state ? DefinitionOf(*state) : nullptr;
        if (quest && IsAvailable(*quest))
            m_results.push_back(state);
    }
    return m_results;
}

const QuestState::StateList& QuestState::FindQuests(std::string_view a, std::string_view b,
                                                    bool availableOnly, bool includeUnbound)
{
    m_results.clear();
    // Applies even with includeUnbound: unbound quests are returned only alongside a named
    // encounter.
    if (a.empty() && b.empty())
        return m_results;
    for (const auto& [name, state] : States) {
        const QuestDefinition* quest = state ? DefinitionOf(*state) : nullptr;
        if (!quest)
            continue;
        const std::string_view encounter = quest->Encounter.view();
        // Each name is tested for being empty first; otherwise an empty b would match quests bound
        // to no encounter although includeUnbound is off.
        const bool matches = (!a.empty() && a == encounter) || (!b.empty() && b == encounter) ||
                             (includeUnbound && encounter.empty());
        if (matches && (!availableOnly || IsAvailable(*quest)))
            m_results.push_back(state);
    }
    return m_results;
}

bool QuestState::ResolveEncounter(std::string_view name, std::string& result) const
{
    // `name` must not view the text of `result`, which is overwritten here while `name` is still
    // needed for the final comparison.
    result = name;
    for (int replacements = 0; replacements < kMaxEncounterReplacements && !result.empty(); ++replacements) {
        const std::shared_ptr<EncounterDefinition> encounter = m_encounters->Find(result);
        if (!encounter || !IsCompleted(encounter->questReplacementQuest.view()))
            break;
        // With A replaced by B and A's quest completed, the next round looks at B. If B is in turn
        // replaced by A, ten steps end back at A and the function returns false. An empty
        // replacement ends the loop and is returned as the result.
        result = encounter->questReplacementEncounter.str();
    }
    return result != name;
}

void QuestState::Save(OutputArchive& out) const
{
    out.WriteVarint(0);
    out.WriteMap(
        States, [](OutputArchive& o, const std::string& name) { o.WriteString(name); },
        [](OutputArchive& o, const std::shared_ptr<StateType>& state) {
            o.WriteShared(state, [](OutputArchive& record, const StateType& quest) {
                // Record version 1 holds the presentation in one byte; version 0 used four, which
                // LoadQuestRecord still reads.
                record.WriteVarint(1);
                record.WriteString(quest.Name.view());
                record.WriteBool(quest.Completed);
                record.WriteByte(uint8_t(quest.Presentation));
                record.WriteVector(quest.Objectives, [](OutputArchive& w, const ObjectiveState& objective) {
                    objective.Save(w);
                });
            });
        });
    out.WriteRaw(NextObjectiveId);
}

void QuestState::Load(InputArchive& in)
{
    in.ReadVersion(0);
    // Everything is read into locals first, the counter included, so a failure part way leaves the
    // current quests in place.
    decltype(States) states;
    in.ReadMap(
        states, [](InputArchive& i) { return i.ReadString(); },
        [this](InputArchive& i) {
            std::shared_ptr<StateType> state;
            i.ReadShared(state,
                         [this](InputArchive& record, StateType& quest) { LoadQuestRecord(record, quest); });
            return state;
        });
    const uint32_t nextObjectiveId = in.ReadUInt32();
    States = std::move(states);
    NextObjectiveId = nextObjectiveId;
    // Must follow the assignment of the counter: states added for quests the save lacks create
    // objectives, whose ids have to continue from the loaded value.
    for (size_t i = 0; i < m_quests->GetCount(); ++i)
        EnsureQuest(m_quests->GetAt(i)->GetName());
}

void QuestState::LoadQuestRecord(InputArchive& in, StateType& state) const
{
    const uint32_t version = in.ReadVersion(1);
    // Interned only once known, so names in a bad save do not fill the string pool.
    const std::string name = in.ReadString();
    state.Completed = in.ReadBool();
    // The width depends on the version; a wrong one would shift every later read.
    const uint32_t presentation = version == 0 ? in.ReadUInt32() : in.ReadU8();
    in.ReadVector(state.Objectives,
                  [this](InputArchive& i, ObjectiveState& objective) { objective.Load(i, *m_objectives); });
    const std::shared_ptr<QuestDefinition> quest = m_quests->Find(name);
    InputArchive::Check(quest != nullptr, "Invalid quest definition");
    state.Name = quest->GetName();
    // Checked while still unsigned, so a large stored value cannot turn negative and pass.
    InputArchive::Check(presentation < 3, "Invalid quest presentation state");
    state.Presentation = int32_t(presentation);
}

// Null for an unknown name. The pointer does not own the definition and relies on the table to
// keep it.
const QuestDefinition* QuestState::DefinitionOf(const StateType& state) const
{
    return m_quests->Find(state.Name).get();
}

} // namespace vek
