/*
 * Adds crew statistics to the common info panel and hands control to an ability menu while one
 * exists. SetStats keeps the level it derives in m_level, from which RebuildTexts writes the level
 * lines again, until Clear drops it. OpenDetails creates the menu from crewName, and from then
 * until Update finds it closed, input, updates and drawing go there.
 */
#include "game/menus/crew/InfoPanelCrew.h"

#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/crew/AbilityMenu.h"

#include <vector>

namespace vek {
namespace {

// The maximum is the minimum plus the extra: 3 and 2 give "3-5", while 3 and 0 give "3".
std::string DamageText(int32_t minimum, int32_t extra)
{
    const std::string low = std::to_string(minimum);
    return extra == 0 ? low : low + "-" + std::to_string(minimum + extra);
}

} // namespace

InfoPanelCrew::InfoPanelCrew(MenuComponents* context, GameSession& session)
    : InfoPanel(context, kSpriteName), m_session(&session),
      m_attributes(FindChild<MenuItem>("panel_attributes")),
      m_experienceIcon(FindChild<MenuItem>("panel_icon_xp")),
      m_experienceIconSmall(FindChild<MenuItem>("panel_icon_xp_small")),
      m_classLabel(FindChild<Label>("label_class")), m_experience(FindChild<Label>("label_exp")),
      m_next(FindChild<Label>("label_exp_next"))
{
}

InfoPanelCrew::~InfoPanelCrew() = default;

void InfoPanelCrew::SetStats(int32_t hitPoints, int32_t movement, int32_t rangedMinimum, int32_t rangedExtra,
                             int32_t meleeMinimum, int32_t meleeExtra, const PersonaState& state)
{
    if (m_attributes == nullptr)
        return;
    const std::vector<InfoAttributeRow> rows = {
        {0, "Icons/Attributes/hitpoints", std::to_string(hitPoints)},
        {0, "Icons/Attributes/movement", std::to_string(movement)},
        {0, "Icons/Attributes/ranged", DamageText(rangedMinimum, rangedExtra)},
        {0, "Icons/Attributes/melee", DamageText(meleeMinimum, meleeExtra)},
    };
    m_level = CrewLevel::Of(state);
    ShowExperienceIcons(true);
    m_level->Show(m_classLabel, m_experience, m_next);
    SetAttributes(m_attributes, rows);
}

void InfoPanelCrew::Clear()
{
    if (m_attributes == nullptr)
        return;
    // Without this a language change would bring the old level lines back through RebuildTexts.
    m_level.reset();
    for (Label* label : {m_classLabel, m_experience, m_next})
        if (label)
            label->SetText("");
    m_attributes->ClearChildren();
    ShowExperienceIcons(false);
}

void InfoPanelCrew::ShowExperienceIcons(bool shown)
{
    for (MenuItem* icon : {m_experienceIcon, m_experienceIconSmall})
        if (icon)
            icon->hidden = !shown;
}

void InfoPanelCrew::RebuildTexts()
{
    // The base goes first so that the level lines are the last thing written.
    InfoPanel::RebuildTexts();
    if (m_level)
        m_level->Show(m_classLabel, m_experience, m_next);
}

void InfoPanelCrew::OpenDetails()
{
    if (crewName.empty())
        return;
    m_abilityMenu = std::make_shared<AbilityMenu>(GetContext(), *m_session, crewName, -1);
}

bool InfoPanelCrew::HandleInput(UserInput& input)
{
    if (!m_abilityMenu)
        return InfoPanel::HandleInput(input);
    m_abilityMenu->HandleInput(input);
    // Whatever the menu leaves is consumed too, so nothing behind it reacts to the same input.
    input.ConsumeAll();
    return true;
}

void InfoPanelCrew::Update(const UpdateInfo& info)
{
    if (m_abilityMenu) {
        if (!m_abilityMenu->closed)
            m_abilityMenu->Update(info);
        // A menu that closed during input or in the update just above is dropped below, and the
        // panel resumes within the same update.
        if (!m_abilityMenu->closed)
            return;
        m_abilityMenu.reset();
    }
    InfoPanel::Update(info);
}

void InfoPanelCrew::Draw(DrawContext& context)
{
    if (m_abilityMenu)
        m_abilityMenu->Draw(context);
    else
        InfoPanel::Draw(context);
}

} // namespace vek
