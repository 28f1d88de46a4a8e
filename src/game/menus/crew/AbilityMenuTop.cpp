/*
 * Fills and draws the ability menu's top panel. ShowAbility looks up the perk and the crew
 * member's definition, keeps their textures in the panel and writes the texts into whichever
 * labels the layout has. BuildOverview derives the short summary from the perk and its first
 * action, and its line count decides which of two labels shows it. Draw then uses the kept
 * textures, so a change of ability reaches the screen through ShowAbility.
 */
#include "game/menus/crew/AbilityMenuTop.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/definitions/actors/PerkDefinition.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/crew/CrewLevel.h"
#include "game/session/campaign/PersonaState.h"

namespace vek {
namespace {

constexpr const char* kStartingCategory = "starting";

std::string Format(const std::string& key, int argument)
{
    return (LocalizedFormat::FromKey(const_string_ref(key)) % argument).Str();
}

// Levels count from 0 but are shown from 1, so level 0 of a category reads as 1. The starting
// category has a fixed text without a number.
std::string LevelLine(const_string_ref category, int32_t level)
{
    const std::string head = category.view() == kStartingCategory
                                 ? LocalizationHandler::LineOrKey("ability_category_starting_level")
                                 : Format("ability_category_" + category.str() + "_level", level + 1);
    return head + " - " + LocalizationHandler::LineOrKey("ability_unlocked");
}

} // namespace

AbilityMenuTop::AbilityMenuTop(MenuComponents* context)
    : LayoutSpriteItem(context, kLayoutFile, kLayoutName), m_iconPanel(FindChild<MenuItem>("panel_icon")),
      m_portraitPanel(FindChild<MenuItem>("panel_portrait"))
{
    // The background is fetched once here. Without a default menu definition, a texture name or an
    // asset handler it stays empty, and Draw then leaves it out.
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && !options->BackgroundTop.empty() && context && context->assetHandler)
        m_background = context->assetHandler->GetTexture(options->BackgroundTop.str());
}

void AbilityMenuTop::ShowAbility(const PersonaState& state, const_string_ref perk, const_string_ref category,
                                 int32_t level)
{
    m_perk = perk;
    // Both are emptied first, so a perk or persona without an icon does not keep the picture of
    // the ability shown before.
    m_icon = m_portrait = Texture();
    if (MenuComponents* context = GetContext(); context && context->assetHandler) {
        if (const auto definition = PerkDefinition::GetTable().Find(perk);
            definition && !definition->icon.empty())
            m_icon = context->assetHandler->FindTexture(definition->icon.str());
        if (state.Definition != nullptr && !state.Definition->icon.empty())
            m_portrait = context->assetHandler->FindTexture(state.Definition->icon.str());
    }
    if (Label* header = FindChild<Label>("label_header")) {
        // A state without a definition still gets a header, with an empty name in it.
        const std::string name = state.Definition
                                     ? LocalizationHandler::LineOrKey(state.Definition->localizedNameId)
                                     : std::string();
        header->SetText((LocalizedFormat::FromKey(const_string_ref("ability_header")) % name).Str());
    }
    if (Label* abilityHeader = FindChild<Label>("label_ability_header"))
        abilityHeader->SetTextId("perk_" + perk.str());
    if (Label* levelLabel = FindChild<Label>("label_ability_level"))
        levelLabel->SetText(LevelLine(category, level));
    const Overview overview = BuildOverview(perk);
    Label* single = FindChild<Label>("label_ability_overview_single");
    Label* twoLines = FindChild<Label>("label_ability_overview_double");
    // One line goes to the single label and two or more go to the double one. The other label must
    // be emptied, since the panel is reused and may still hold the previous ability's text.
    Label* shown = overview.lines < 2 ? single : twoLines;
    Label* emptied = overview.lines < 2 ? twoLines : single;
    if (shown != nullptr)
        shown->SetText(overview.text);
    if (emptied != nullptr)
        emptied->SetText("");
    if (Label* description = FindChild<Label>("label_ability_description"))
        description->SetTextId("perk_" + perk.str() + "_desc");
    CrewLevel::Of(state).Show(FindChild<Label>("label_class"), FindChild<Label>("label_exp"),
                              FindChild<Label>("label_exp_next"));
}

// Looks at the first action the perk adds; further actions do not contribute. A cooldown of 3 and
// 2 uses per mission give two lines, while a perk without actions gives just the passive line.
AbilityMenuTop::Overview AbilityMenuTop::BuildOverview(const_string_ref perk)
{
    Overview overview;
    const auto addLine = [&overview](const std::string& line) {
        overview.text += line + "\n";
        ++overview.lines;
    };
    const std::shared_ptr<PerkDefinition> definition = PerkDefinition::GetTable().Find(perk);
    if (definition && !definition->changes.actions.empty()) {
        if (const auto action = ActionDefinition::GetTable().Find(definition->changes.actions.front())) {
            // A cooldown of 1 has its own text key for the singular; 0 or less adds no line.
            if (action->cooldown > 0)
                addLine(Format(action->cooldown == 1 ? "ability_cooldown_1" : "ability_cooldown_n",
                               action->cooldown));
            if (action->usesPerMission > 0)
                addLine(Format("ability_uses", action->usesPerMission));
        }
        const PropertyMap& properties = definition->properties;
        // Either step property marks an ability with charges, unless the perk is flagged as a
        // passive upgrade of them. These properties belong to the perk, so they count even when
        // its action is not found.
        const bool charges = !properties.GetString("ChargeStepDamage", "").empty() ||
                             !properties.GetString("ChargeStepHeal", "").empty();
        if (charges && !properties.GetBool("ChargePassiveUpgrade", false))
            addLine(LocalizationHandler::LineOrKey("ability_charges"));
    }
    // The passive line is also the fallback for an action with no cooldown, use limit or charges,
    // so the result has at least one line.
    if (overview.lines == 0)
        addLine(LocalizationHandler::LineOrKey("ability_passive"));
    return overview;
}

void AbilityMenuTop::Draw(DrawContext& context)
{
    if (hidden)
        return;
    // The background goes first, the child items over it and the two pictures last, so that
    // neither is covered. The icon takes its panel's colour, while the portrait is drawn in plain
    // white.
    DrawCentredTexture(context, m_background, GetScreenRect(), ColorWhite());
    MenuItem::Draw(context);
    if (m_iconPanel != nullptr)
        DrawCentredTexture(context, m_icon, m_iconPanel->GetScreenRect(),
                           Color4::ToPackedPremultiplied(m_iconPanel->GetColor()));
    if (m_portraitPanel != nullptr)
        DrawCentredTexture(context, m_portrait, m_portraitPanel->GetScreenRect(), ColorWhite());
}

} // namespace vek
