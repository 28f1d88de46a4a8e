/*
 * Shows the experience a mission earned as a sequence of steps: the sources appear one by one, the
 * crew's bars fill, each level gained opens an ability menu, and then the player may continue.
 * Update drives m_step, with m_timer as the pause between steps, and HandleInput can shorten the
 * reveal and the filling. The crew rows live in m_sub, which this menu updates, feeds input and
 * draws itself. An open ability menu takes over all three until it closes.
 */
#include "game/menus/mission/ExperienceMenu.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/crew/AbilityMenu.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/mission/ExperienceMenuSub.h"
#include "game/menus/mission/ExperienceRow.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

namespace vek {
namespace {

// Label, value and icon of each source, in the order they are revealed. The values array in the
// constructor and the two indices below rely on this order.
constexpr std::array<std::array<const char*, 3>, ExperienceMenu::kSourceCount> kSourceParts = {{
    {"label_objective", "label_objective_value", "panel_objective_icon"},
    {"label_loot", "label_loot_value", "panel_loot_icon"},
    {"label_difficulty_bonus", "label_difficulty_bonus_value", "panel_difficulty_bonus_icon"},
    {"label_total", "label_total_value", "panel_total_icon"},
    {"label_total_split", "label_total_split_value", "panel_total_split_icon"},
}};
constexpr size_t kBonusSource = 2;
constexpr size_t kTotalSource = 3;
constexpr const char* kShowCue = "mission_summary_show";

// A tap counts only when the default menu definition exists and allows it.
bool TapContinues(const UserInput& input)
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return input.pointer.tap && options && options->TapOnMissionCompleteToContinue;
}

std::shared_ptr<Menu> OpenAbilityMenu(MenuComponents* context, GameSession& session, const std::string& name,
                                      int32_t experience, std::string_view category, int32_t level)
{
    auto menu = std::make_shared<AbilityMenu>(context, session, name, experience);
    menu->ShowNewAbility(category, level);
    return menu;
}

} // namespace

ExperienceMenu::ExperienceMenu(MenuComponents* context, World& world, int32_t objective, int32_t loot,
                               int32_t bonus)
    : Menu(context, kLayoutFile, kLayoutName), objectiveExperience(objective), lootExperience(loot),
      difficultyBonus(bonus), m_world(world), m_totalLine(FindChild<MenuItem>("panel_total_line"))
{
    // The world is held by reference and its session looked up at each call, so the world must
    // outlive this function.
    makeAbilityMenu = [context, &world](const std::string& name, int32_t experience,
                                        std::string_view category, int32_t level) {
        return OpenAbilityMenu(context, world.GetSession(), name, experience, category, level);
    };
    const int32_t total = objective + loot + bonus;
    m_share = ExperienceShare(total, world.GetSession().GetPersistent().Items.Party.size());
    // Finds the parts first, as the loops below write into m_sources.
    BuildSources();
    const std::array<int32_t, kSourceCount> values = {objective, loot, bonus, total, m_share};
    for (size_t i = 0; i < kSourceCount; ++i)
        if (auto* value = dynamic_cast<Label*>(m_sources[i].value))
            value->SetText(std::to_string(values[i]));
    // Without a difficulty bonus its parts are still revealed in turn, but dimmed.
    if (bonus == 0)
        for (MenuItem* part :
             {m_sources[kBonusSource].label, m_sources[kBonusSource].value, m_sources[kBonusSource].icon})
            if (part) {
                SetSpriteAlpha(*part, 0.4f);
                if (Sprite* node = part->GetLayoutNode())
                    node->Update(0.0f);
            }

    // The rows get the share of one crew member, not the total.
    m_sub = std::make_shared<ExperienceMenuSub>(context, world, kCategory, m_share);
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && !options->BackgroundTop.empty() && context && context->assetHandler)
        m_background = context->assetHandler->GetTexture(options->BackgroundTop.str());
}

ExperienceMenu::~ExperienceMenu() = default;

// Layout parts that are not found stay null, and the later code skips them.
void ExperienceMenu::BuildSources()
{
    for (size_t i = 0; i < kSourceCount; ++i) {
        Source& source = m_sources[i];
        source.label = FindChild<MenuItem>(kSourceParts[i][0]);
        source.value = FindChild<MenuItem>(kSourceParts[i][1]);
        source.icon = FindChild<MenuItem>(kSourceParts[i][2]);
        for (MenuItem* part : {source.label, source.value, source.icon})
            if (part)
                part->hidden = true;
    }
    if (m_totalLine)
        m_totalLine->hidden = true;
}

void ExperienceMenu::PlaySound(const char* cue) const
{
    m_world.PlaySound(const_string_ref(cue), 1.0f, 1.0f);
}

// Reveals one source per call. Once all five are shown, the next call moves on to filling the
// bars, and the step time added at the top delays that too.
void ExperienceMenu::RevealNext()
{
    m_timer += kStepTime;
    for (size_t i = 0; i < kSourceCount; ++i) {
        Source& source = m_sources[i];
        if (source.shown)
            continue;
        source.shown = true;
        for (MenuItem* part : {source.label, source.value, source.icon})
            if (part)
                part->hidden = false;
        if (i == kTotalSource && m_totalLine)
            m_totalLine->hidden = false;
        // While skipping, the cue was already played once by HandleInput, so five quick reveals do
        // not repeat it.
        if (!m_skipping)
            PlaySound(kShowCue);
        return;
    }
    m_step = kFilling;
    m_sub->ShowArea();
    if (m_skipping) {
        m_sub->SkipFade();
        m_skipping = false;
    }
}

// Handles the first row that has reached its next level and leaves the others for later calls, so
// levels are celebrated one at a time.
bool ExperienceMenu::CheckLevelUp()
{
    std::vector<ExperienceRowItem>& rows = m_sub->GetRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        ExperienceRowItem& item = rows[i];
        const int32_t next = m_sub->NextOf(item.level);
        if (!item.present || !item.canLevel || item.shownExperience < static_cast<float>(next))
            continue;
        // Draws the bar exactly full at the old level: with next at 100 and 104 shown, it stands
        // at 100. The level itself rises later, in StartAbilityReveal.
        item.row->SetProgress(m_sub->MinOf(item.level), next, item.level, static_cast<float>(next));
        item.row->PlayAnimation("level_up", false);
        m_sub->StartEffect(item, "xp_levelup");
        PlaySound("gain_level");
        // StartAbilityReveal and Update find the row again by this index, so the rows must keep
        // their order until the ability menu has closed.
        m_levellingRow = i;
        return true;
    }
    return false;
}

void ExperienceMenu::StartAbilityReveal()
{
    ExperienceRowItem& item = m_sub->GetRows().at(m_levellingRow);
    ExperienceRow& row = *item.row;
    // Update calls this again each time until the level_up animation has ended; only then does the
    // step change.
    if (row.IsAnimationPlaying() && row.GetAnimationName() != "idle")
        return;
    if (row.GetAnimationName() != "idle" && row.HasAnimation("idle"))
        row.PlayAnimation("idle", true);
    if (makeAbilityMenu)
        m_abilityMenu = makeAbilityMenu(item.name, m_sub->NextOf(item.level), kCategory, item.level);
    // Raised only after the menu is made, which needs the old level and its threshold. If
    // makeAbilityMenu is empty, the level still rises and the next update moves on.
    ++item.level;
    m_step = kAbilityReveal;
}

void ExperienceMenu::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    if (m_abilityMenu) {
        if (!m_abilityMenu->closed) {
            m_abilityMenu->Update(info);
            return;
        }
        m_abilityMenu.reset();
        // The update goes on from here, so the kAbilityReveal case below sees the menu gone and
        // returns to filling in the same call.
        m_sub->RefreshRow(m_sub->GetRows().at(m_levellingRow));
    }
    m_sub->Update(info);
    if (m_sub->closed) {
        Close();
        return;
    }
    if (GetAnimationName() == "intro" && IsAnimationPlaying())
        return;
    // With no pause left, each update reveals one source; from the start that takes five updates,
    // and a sixth starts the filling.
    if (m_skipping)
        m_timer = 0.0f;
    if (m_timer > 0.0f) {
        // May end below zero. The next pause is added to that remainder, so a late frame does not
        // slow the overall pace: 0.010 left minus 0.016 carries over -0.006.
        m_timer -= info.dt;
        return;
    }
    switch (m_step) {
    case kReveal:
        RevealNext();
        break;
    case kFilling:
        // Checked before the bars advance, so a row that has reached its threshold levels up
        // first. Returning here after the ability menu lets the same row gain several levels.
        if (CheckLevelUp())
            m_step = kLevelUp;
        else if (!m_sub->AdvanceBars(info.dt))
            m_step = kContinue;
        break;
    case kLevelUp:
        StartAbilityReveal();
        break;
    case kAbilityReveal:
        if (!m_abilityMenu) {
            m_timer += kStepTime;
            m_step = kFilling;
        }
        break;
    case kContinue:
        m_sub->ShowContinue();
        m_step = kWaiting;
        break;
    default:
        break;
    }
}

// Nothing passes on to other menus: each path consumes the whole input and returns true.
bool ExperienceMenu::HandleInput(UserInput& input)
{
    ScreenInputFilter filter(*this, input);
    if (IsClosing()) {
        input.ConsumeAll();
        return true;
    }
    if (m_abilityMenu) {
        m_abilityMenu->HandleInput(input);
        input.ConsumeAll();
        return true;
    }
    m_sub->HandleInput(input);
    if (m_step == kWaiting) {
        if (IsMenuCancelPressed(input) || TapContinues(input)) {
            m_sub->Close();
            Close();
        }
    } else if (!m_skipping && (IsMenuAcceptPressed(input) || IsMenuCancelPressed(input) ||
                               input.ConsumePressed("skip") || TapContinues(input))) {
        // Skipping finishes one row while filling, or rushes the remaining sources during the
        // reveal. In the other steps a press changes nothing.
        if (m_step == kFilling) {
            m_sub->FinishCurrentRow();
            m_sub->SkipFade();
        } else if (m_step == kReveal) {
            m_skipping = true;
            PlaySound(kShowCue);
        }
    }
    Menu::HandleInput(input);
    input.ConsumeAll();
    return true;
}

void ExperienceMenu::Draw(DrawContext& context)
{
    // The ability menu replaces the whole screen, so neither the sources nor the crew panel are
    // drawn under it.
    if (m_abilityMenu) {
        m_abilityMenu->Draw(context);
        return;
    }
    ApplySafeArea();
    // The backdrop and the sources go under the crew panel, which they would hide on a single screen.
    if (context.screenIndex == screen) {
        DrawCentredTexture(context, m_background, GetScreenRect(), ColorWhite(), 1.0f);
        Menu::Draw(context);
    }
    m_sub->Draw(context);
}

} // namespace vek
