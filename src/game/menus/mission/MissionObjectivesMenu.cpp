/*
 * Joins two screens into one modal menu and passes input, updates and drawing on to both. Button
 * presses arrive through the description screen's callbacks, which forward to this menu's own.
 */
#include "game/menus/mission/MissionObjectivesMenu.h"

#include "game/menus/mission/MissionDescriptionScreen.h"
#include "game/menus/mission/MissionObjectivesScreen.h"

namespace vek {

MissionObjectivesMenu::MissionObjectivesMenu(MenuComponents* context, GameSession& session)
    : Menu(context, 0),
      m_objectives(std::make_shared<MissionObjectivesScreen>(context, session, nullptr, nullptr)),
      m_description(std::make_shared<MissionDescriptionScreen>(context, MissionDescriptionScreen::kBattleMode,
                                                               session, nullptr))
{
    // The opener's callback is looked up at the press, not copied here, so it can be assigned
    // after construction. It runs before the menu closes.
    m_description->onAccept = [this] {
        if (onAccept)
            onAccept();
        Close();
    };
    m_description->onCancel = [this] {
        if (onCancel)
            onCancel();
        Close();
    };
    m_description->onInfo = [this] {
        if (onDifficulty)
            onDifficulty();
    };
}

MissionObjectivesMenu::~MissionObjectivesMenu() = default;

void MissionObjectivesMenu::UpdateDifficultyLabel()
{
    m_objectives->UpdateDifficultyLabel();
}

bool MissionObjectivesMenu::HandleInput(UserInput& input)
{
    // Both screens get the input, whatever the first one does with it.
    m_objectives->HandleInput(input);
    m_description->HandleInput(input);
    return true;
}

void MissionObjectivesMenu::Update(const UpdateInfo& info)
{
    m_objectives->Update(info);
    m_description->Update(info);
}

void MissionObjectivesMenu::Draw(DrawContext& context)
{
    // The objectives are drawn second and so lie on top where the two overlap.
    m_description->Draw(context);
    m_objectives->Draw(context);
}

} // namespace vek
