/*
 * Fills the objectives page once, at construction: it settles on an encounter, sets the title and
 * stacks a row for each objective to be shown. The rows come either from the encounter's
 * definition or from the running mission's states, and are not refreshed afterwards. Only the
 * difficulty label is rewritten later, on request or on a language change. The header is a
 * separate menu held beside this one, so input, updates, drawing and the intro are passed on to it
 * by hand.
 */
#include "game/menus/mission/MissionObjectivesScreen.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/campaign/MissionObjectiveDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/mission/MissionDescriptionScreen.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/menus/mission/MissionObjectiveItem.h"
#include "game/session/campaign/ObjectiveState.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"

#include <algorithm>

namespace vek {
namespace {

// Null when the campaign's node is not on the map, names no encounter, or names one that the table
// lacks.
std::shared_ptr<const EncounterDefinition> CurrentNodeEncounter(const GameSession& session)
{
    const SpaceMapNode* node = session.spaceMap.FindNodeById(session.GetPersistent().SpaceMapNode);
    if (node == nullptr || node->encounter.empty())
        return nullptr;
    return EncounterDefinition::GetTable().Find(node->encounter);
}

} // namespace

// The header receives the encounter as passed in, possibly null, because members are initialised
// before the body looks up the current node's one.
MissionObjectivesScreen::MissionObjectivesScreen(MenuComponents* context, GameSession& session,
                                                 std::shared_ptr<const EncounterDefinition> encounter,
                                                 const std::vector<ObjectiveState*>* states)
    : Menu(context, MissionDescriptionScreen::kLayoutFile, kSpriteName), m_session(session),
      m_header(std::make_unique<MissionHeader>(context, session, encounter))
{
    if (LocalizationHandler* texts = LocalizationHandler::Instance())
        m_languageConnection = texts->GetLanguageChangedEvent().Connect([this] { UpdateDifficultyLabel(); });
    if (!encounter)
        encounter = CurrentNodeEncounter(session);
    // Done before the early return, so the difficulty shows even when no encounter is found.
    UpdateDifficultyLabel();
    m_list = FindChildByName("panel_objectivelist").get();
    if (!encounter)
        return;
    if (Label* title = FindChild<Label>("label_header"))
        title->SetTextId(encounter->localizedNameId.str());
    // AddRow uses m_list unchecked, so this test is what allows rows to be added at all.
    if (m_list != nullptr)
        AddRows(*encounter, states);
}

MissionObjectivesScreen::~MissionObjectivesScreen() = default;

void MissionObjectivesScreen::AddRows(const EncounterDefinition& encounter,
                                      const std::vector<ObjectiveState*>* states)
{
    const DefinitionTable<MissionObjectiveDefinition>& definitions = MissionObjectiveDefinition::GetTable();
    // Without states the definition decides what is hidden, and the zero count and target stand
    // for no progress.
    if (states == nullptr) {
        for (const EncounterObjective& objective : encounter.missionObjectives) {
            const std::shared_ptr<MissionObjectiveDefinition> definition = definitions.Find(objective.name);
            if (definition && !definition->hidden)
                AddRow(definition->description.str(), 0, 0, false);
        }
        return;
    }
    for (const ObjectiveState* state : *states) {
        // With states the running mission's own Hidden flag decides, not the definition's.
        if (state == nullptr || state->Hidden)
            continue;
        const std::shared_ptr<MissionObjectiveDefinition> definition = definitions.Find(state->Name);
        if (!definition) {
            LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                            "Objectives screen: the objective '" + state->Name.str() +
                                "' has no definition; its row is left out");
            continue;
        }
        // A countdown shows what is left and passes no target: progress 3 of 10 gives 7, and 12 of
        // 10 gives 0 rather than -2. Other objectives pass both numbers, here 3 and 10.
        if (definition->missionItem.countdown)
            AddRow(definition->description.str(), std::max(0, state->Target - state->Progress), 0,
                   state->State == ObjectiveState::kDonePresented);
        else
            AddRow(definition->description.str(), state->Progress, state->Target,
                   state->State == ObjectiveState::kDonePresented);
    }
}

void MissionObjectivesScreen::AddRow(std::string textId, int32_t count, int32_t target, bool completed)
{
    const fpRect& panel = m_list->GetScreenRect();
    float y = panel.y;
    // Each row starts where the previous one ends, so rows may differ in height. With the list at
    // y 200 and rows 48 high, they start at 200, 248 and 296.
    if (!m_rows.empty()) {
        const fpRect& previous = m_rows.back()->GetScreenRect();
        y = previous.y + previous.height;
    }
    // The rows' sprite comes from the same manager as this page's layout. Without a layout node
    // the row is created empty.
    const SpriteManager* sprites = GetLayoutNode() != nullptr ? GetLayoutNode()->manager : nullptr;
    auto row = std::make_shared<MissionObjectiveItem>(GetContext(), m_list, sprites, fpVector2(panel.x, y),
                                                      std::move(textId), count, target);
    // The row is shared between the list, as its child, and m_rows, which AddRow reads to place
    // the next one.
    m_list->AddChild(row);
    if (completed)
        row->SetCompleted(true);
    m_rows.push_back(std::move(row));
}

void MissionObjectivesScreen::UpdateDifficultyLabel()
{
    Label* label = FindChild<Label>("label_difficulty");
    if (label == nullptr)
        return;
    const std::shared_ptr<DifficultyDefinition> difficulty = m_session.GetDifficulty();
    // The name is looked up again on each call, which is what makes the language callback work.
    // Without a difficulty the argument is empty.
    label->SetArgument(0, difficulty ? LocalizationHandler::LineOrKey(difficulty->GetLocalizedNameId()) : "");
}

void MissionObjectivesScreen::SetHeaderVisible(bool visible)
{
    m_header->SetTitleVisible(visible);
}

// Page and header have separate animations, so both are restarted together; either may lack an
// intro.
void MissionObjectivesScreen::RestartIntro()
{
    if (HasAnimation("intro"))
        PlayAnimation("intro", false);
    if (m_header->HasAnimation("intro"))
        m_header->PlayAnimation("intro", false);
}

bool MissionObjectivesScreen::HandleInput(UserInput& input)
{
    m_header->HandleInput(input);
    return Menu::HandleInput(input);
}

void MissionObjectivesScreen::Update(const UpdateInfo& info)
{
    m_header->Update(info);
    Menu::Update(info);
}

void MissionObjectivesScreen::Draw(DrawContext& context)
{
    // Drawn first, so the page's own widgets lie over the header.
    m_header->Draw(context);
    Menu::Draw(context);
}

} // namespace vek
