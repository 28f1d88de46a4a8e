/*
 * Shows the results of a finished campaign and grants the achievements they earn. The constructor
 * does the one-time work in order: the maximum reputation, the medals judged against it, then the
 * labels, medal sprites, indicator bar and unlocks that read those members. After that, Update
 * counts down the delay and keeps the medals centred on their panels, while HandleInput and the
 * bar's entries lead to Close. Labels, panels and the bar are looked up by name in the layout, and
 * one that is absent is skipped.
 */
#include "game/menus/ranking/RankingMenu.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/campaign/RankingDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/frontend/LogoFade.h"
#include "game/menus/ranking/MaxReputation.h"
#include "game/session/saves/ProfileList.h"
#include "game/space/TerritoryDefinition.h"

#include <string>

namespace vek {
namespace {

// The order is shared with the medals array in CreateMedals and with the index of GetMedalSprite,
// so a change here must be made there too.
constexpr std::array<const char*, 3> kPanelNames = {"panel_reputation_icon", "panel_rounds_icon",
                                                    "panel_fails_icon"};

// Turns an index past the end into null: with four difficulties, 3 is the last valid index and 4
// gives null. Code that uses m_difficulty has to test it.
const DifficultyDefinition* FindByIndex(const DefinitionTable<DifficultyDefinition>& difficulties,
                                        uint32_t index)
{
    return index < difficulties.GetCount() ? difficulties.GetAt(index).get() : nullptr;
}

} // namespace

RankingMenu::RankingMenu(MenuComponents* context, LogoFade* logo, const PersistentHeader& header)
    : RankingMenu(context, logo, header, DifficultyDefinition::GetTable())
{
}

RankingMenu::RankingMenu(MenuComponents* context, LogoFade* logo, const PersistentHeader& header,
                         const DefinitionTable<DifficultyDefinition>& difficulties)
    : Menu(context, kLayoutFile, kLayoutName), m_logo(logo), m_header(header),
      m_difficulty(FindByIndex(difficulties, header.LowestDifficultyIndex))
{
    // Maps cannot be loaded without an asset handler; the maximum then stays 0 and the reputation
    // medal is judged against that.
    if (context && context->assetHandler)
        m_maxReputation = ComputeMaxReputation(TerritoryDefinition::GetTable(), *context->assetHandler);
    // Has to follow the maximum and precede CreateMedals and UnlockAchievements, which read
    // m_medals.
    m_medals = AwardRankingMedals(m_header, m_maxReputation, RankingDefinition::Total());
    FillLabels();
    CreateMedals();
    SetUpIndicatorBar();
    UnlockAchievements(AchievementProgress::Instance());
}

RankingMenu::~RankingMenu() = default;

void RankingMenu::SetLabel(const char* name, const std::string& text, bool isTextId)
{
    Label* label = FindChild<Label>(name);
    if (!label)
        return;
    if (isTextId)
        label->SetTextId(text);
    else
        label->SetText(text);
}

void RankingMenu::FillLabels()
{
    SetLabel("label_rounds_value", std::to_string(m_header.RoundsPlayed), false);
    SetLabel("label_reputation_value",
             std::to_string(m_header.Reputation) + " / " + std::to_string(m_maxReputation), false);
    SetLabel("label_fails_value", std::to_string(m_header.MissionsFailed), false);
    SetLabel("label_time_value", FormatPlayTime(m_header.CampaignPlayTime), false);
    // The difficulty's name is a text id, unlike the literal values above. Without a difficulty,
    // the empty text replaces whatever the layout put in the label.
    if (m_difficulty)
        SetLabel("label_difficulty_value", m_difficulty->GetLocalizedNameId(), true);
    else
        SetLabel("label_difficulty_value", std::string(), false);
}

void RankingMenu::CreateMedals()
{
    const std::array<RankingMedal, 3> medals = {m_medals.reputation, m_medals.rounds, m_medals.deaths};
    for (size_t i = 0; i < m_medalSlots.size(); ++i) {
        const MenuItem* panel = FindChild<MenuItem>(kPanelNames[i]);
        if (!panel)
            continue;
        MedalSlot& slot = m_medalSlots[i];
        slot.sprite = CreateLayoutSprite(GetContext(), kLayoutFile, GetMedalSpriteName(medals[i]));
        if (!slot.sprite)
            continue;
        // Set only once the sprite exists, so a slot with a sprite also has a panel. PlaceMedals
        // relies on this and uses the panel without testing it.
        slot.panel = panel;
        // The centre must be measured before PlaceMedals moves the sprite. Bounds starting at x
        // -10 with a width of 40 give a centre of -10 + 20 = 10.
        slot.sprite->Update(0.0f);
        const fpRect bounds = slot.sprite->GetBounds();
        slot.centre = {bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
    }
    PlaceMedals(0.0f);
}

void RankingMenu::SetUpIndicatorBar()
{
    m_bar = FindChild<IndicatorBar>("indicatorbar_bot");
    if (!m_bar)
        return;
    // The entries are addressed by position below: 0 is cancel, which stays hidden, and 1 is
    // accept, which Update reveals when the delay runs out.
    m_bar->SetEntries2(IndicatorBarEntry::MakeCancel([this] { Close(); }),
                       IndicatorBarEntry("menu_accept", "done", [this] { Close(); }));
    m_bar->SetEntryHidden(0, true);
    m_bar->SetEntryHidden(1, m_delay > 0.0f);
}

void RankingMenu::UnlockAchievements(AchievementProgress& progress) const
{
    if (m_difficulty)
        for (const const_string_ref& name : m_difficulty->GetAchievementUnlocks())
            progress.Unlock(name.view());
    if (!m_medals.AllGold())
        return;
    // Needs no known difficulty; only the elite achievement below depends on m_difficulty.
    progress.Unlock(kAllGoldAchievement);
    if (m_difficulty && m_difficulty->GetName().view() == kEliteDifficulty)
        progress.Unlock(kAllGoldEliteAchievement);
}

bool RankingMenu::HandleInput(UserInput& input)
{
    // Reports the input as handled while the menu closes, so a second press does not reach Close
    // again.
    if (IsClosing())
        return true;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    const bool tapContinues = options && options->TapOnMissionCompleteToContinue;
    // The delay holds back the accept press only. A tap closes the menu at once when the menu
    // definition allows it.
    if ((m_delay <= 0.0f && IsMenuAcceptPressed(input)) || (input.pointer.tap && tapContinues))
        Close();
    return Menu::HandleInput(input);
}

void RankingMenu::Update(const UpdateInfo& info)
{
    if (m_logo) {
        const MenuDefinition* options = MenuDefinition::GetDefault();
        // Written on each update, so a changed option takes effect while the menu is open. Without
        // a default menu definition the logo is asked to hide.
        m_logo->hideRequested = !(options && options->LogoDuringRankingMenu);
    }
    Menu::Update(info);
    if (m_delay > 0.0f) {
        m_delay -= info.dt;
        // The enclosing test fails once the delay has run out, so the entry is revealed a single
        // time: with steps of 0.5 seconds, on the sixth update.
        if (m_delay <= 0.0f && m_bar)
            m_bar->SetEntryHidden(1, false);
    }
    // Comes after the base update, so the medals use the panel rectangles as that update left
    // them.
    PlaceMedals(info.dt);
}

void RankingMenu::PlaceMedals(float dt)
{
    for (MedalSlot& slot : m_medalSlots) {
        if (!slot.sprite)
            continue;
        const fpRect& rect = slot.panel->GetScreenRect();
        // A panel at x 100 with a width of 60 has its middle at 130. A sprite centre of 10 gives
        // position 120, which puts the sprite's own middle on 130.
        slot.sprite->SetPosition(
            {rect.x + rect.width / 2.0f - slot.centre.x, rect.y + rect.height / 2.0f - slot.centre.y});
        slot.sprite->Update(dt);
    }
}

void RankingMenu::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    Menu::Draw(context);
    if (!context.quadBatch)
        return;
    // Medals are submitted after the base menu has drawn its panels.
    for (const MedalSlot& slot : m_medalSlots)
        if (slot.sprite)
            slot.sprite->Draw(*context.quadBatch);
}

} // namespace vek
