/*
 * Reveals a mission's result step by step: the rows one after another, then the newly earned stars
 * on the second panel, then the prompt to continue. Update drives this with a timer and RunStep
 * advances m_step; input can only speed it up until the waiting step, where it closes both panels.
 * The star rows are built in full at construction and stay out of sight until their panel is
 * shown. The second panel, m_sub, is a menu of its own that gets its input, updates and drawing
 * from here.
 */
#include "game/menus/mission/MissionSummaryMenu.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/menus/mission/MissionSummaryMenuSub.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

// Label and panel names by row. The order must match the row constants, since BuildRows uses the
// same index for this table and m_rows.
constexpr std::array<std::array<const char*, 2>, MissionSummaryMenu::kRowCount> kRowParts = {{
    {"label_objectives", "panel_objectives"},
    {"label_master_loot", "panel_master_loot"},
    {"label_casualties", "panel_casualties"},
    {"label_total", "panel_total"},
}};

// Parts of the second panel, revealed together once no row is left to show.
constexpr std::array<const char*, 5> kSubPartsShownWithRows = {"label_mission_sum", "label_territory_sum",
                                                               "label_territory_sum_digit",
                                                               "panel_mission_sum", "panel_territory_sum"};

// Stars made from the highest count down: star i (counted from 1) is lit when i is at most `lit`.
void LightUpTo(SummaryStarRow& row, int32_t lit)
{
    // With 5 stars and 2 lit, k 3 and 4 light up, as 5 - 3 = 2 and 5 - 4 = 1; k 0 to 2 stay unlit.
    // A negative `lit` lights none.
    const int32_t count = static_cast<int32_t>(row.GetCount());
    for (int32_t k = 0; k < count; ++k) {
        if (count - k <= lit)
            row.At(static_cast<size_t>(k)).Light(true);
        else
            row.At(static_cast<size_t>(k)).Unlight(false);
    }
}

bool TapContinues(const UserInput& input)
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return input.pointer.tap && options && options->TapOnMissionCompleteToContinue;
}

int32_t PlayerReputation(MenuComponents* context)
{
    const GameUIComponents* hud = GameUIComponents::From(context);
    return hud ? hud->world.GetSession().GetPersistent().Reputation : 0;
}

} // namespace

MissionSummaryMenu::MissionSummaryMenu(MenuComponents* context, MissionSummaryValues summary)
    : Menu(context, kLayoutFile, kLayoutName), values(std::move(summary)),
      m_totalLine(FindChild<MenuItem>("panel_total_line"))
{
    BuildRows();
    PlaceStars(0.0f);

    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && !options->BackgroundTop.empty() && context && context->assetHandler)
        m_background = context->assetHandler->GetTexture(options->BackgroundTop.str());

    const int32_t maximum = values.location ? values.location->MaxReputation : 0;
    const std::string title =
        values.encounter ? LocalizationHandler::LineOrKey(values.encounter->localizedNameId) : std::string();
    // The flow has already added this mission's gain; the panel starts from the reputation before it and
    // counts the gain up when the new stars light.
    const int32_t gain = std::max(BestNow() - values.previousBest, 0);
    m_sub = std::make_shared<MissionSummaryMenuSub>(context, values.previousBest, maximum,
                                                    PlayerReputation(context) - gain, title);
}

MissionSummaryMenu::~MissionSummaryMenu() = default;

void MissionSummaryMenu::BuildRows()
{
    for (size_t i = 0; i < kRowCount; ++i) {
        m_rows[i].label = FindChild<MenuItem>(kRowParts[i][0]);
        m_rows[i].panel = FindChild<MenuItem>(kRowParts[i][1]);
        for (MenuItem* part : {m_rows[i].label, m_rows[i].panel})
            if (part)
                part->hidden = true;
    }
    if (m_totalLine)
        m_totalLine->hidden = true;

    MenuComponents* context = GetContext();
    const int32_t maximum = values.location ? values.location->MaxReputation : 0;
    m_rows[kObjectives].stars = SummaryStarRow(context, values.objectivePointsPossible);
    LightUpTo(m_rows[kObjectives].stars, values.objectivePointsEarned);
    m_rows[kMasterLoot].stars = SummaryStarRow(context, values.masterLootEntries);
    LightUpTo(m_rows[kMasterLoot].stars, values.masterLootCollected);
    m_rows[kCasualties].stars = SummaryStarRow(context, values.casualties);
    for (size_t k = 0; k < m_rows[kCasualties].stars.GetCount(); ++k)
        m_rows[kCasualties].stars.At(k).Unlight(true);
    m_rows[kTotal].stars = SummaryStarRow(context, maximum);
    // Three objective points and two loot entries less one casualty light 4 stars, out of as many
    // as the location's maximum.
    LightUpTo(m_rows[kTotal].stars,
              values.objectivePointsEarned + values.masterLootCollected - values.casualties);

    // Dims the label of a row that has no stars; the total row is left out.
    for (size_t i = kObjectives; i < kTotal; ++i)
        if (m_rows[i].stars.IsEmpty() && m_rows[i].label)
            SetSpriteAlpha(*m_rows[i].label, 0.4f);

    // All rows share one spacing, taken from the first row that has stars. If that star has no
    // width, m_spacing keeps its earlier value.
    for (const Row& row : m_rows) {
        if (row.stars.IsEmpty())
            continue;
        if (const float width = row.stars.GetFirstStarWidth(); width > 0.0f)
            m_spacing = width;
        break;
    }
}

// Without a location this equals the previous best, so the gain becomes 0 and no star counts as
// new.
int32_t MissionSummaryMenu::BestNow() const
{
    return values.location ? values.location->Reputation : values.previousBest;
}

void MissionSummaryMenu::PlayCue() const
{
    if (const GameUIComponents* hud = GameUIComponents::From(GetContext()))
        hud->world.PlaySound(const_string_ref(kShowCue), 1.0f, 1.0f);
}

// Runs every frame with the panel's current rectangle, so the stars follow a panel that moves.
// Hidden panels are passed over.
void MissionSummaryMenu::PlaceStars(float dt)
{
    for (Row& row : m_rows)
        if (row.panel && !row.panel->hidden)
            row.stars.PlaceRightAligned(row.panel->GetScreenRect(), m_spacing, dt);
}

void MissionSummaryMenu::Update(const UpdateInfo& info)
{
    m_sub->Update(info);
    // The second panel can close by itself, and this menu then follows it.
    if (m_sub->closed) {
        Close();
        // Lets this menu's own outro play.
        Menu::Update(info);
        return;
    }
    Menu::Update(info);
    PlaceStars(info.dt);
    // While skipping, the timer is ignored and each update runs one step, so the rest of the
    // sequence takes a few frames.
    if (m_timer > 0.0f && !m_skipping) {
        m_timer -= info.dt;
        return;
    }
    // Added rather than assigned, so the time by which the last wait overran shortens the next
    // one.
    m_timer += kStepTime;
    RunStep();
}

void MissionSummaryMenu::RunStep()
{
    switch (m_step) {
    case kRows:
        ShowNextRow();
        break;
    case kStars:
        // StartSkipping has already played the one cue that replaces those of the remaining steps.
        if (!m_skipping)
            PlayCue();
        LightNewStars();
        m_step = kContinue;
        break;
    case kContinue:
        m_sub->ShowContinue();
        m_step = kWaiting;
        break;
    default:
        break;
    }
}

void MissionSummaryMenu::ShowRow(Row& row)
{
    row.shown = true;
    for (MenuItem* part : {row.label, row.panel})
        if (part)
            part->hidden = false;
}

void MissionSummaryMenu::ShowNextRow()
{
    if (!m_skipping)
        PlayCue();
    // Rows appear in array order, one per call. The first call that finds none left shows the
    // second panel's parts and moves on to the stars.
    const auto next = std::ranges::find_if(m_rows, [](const Row& row) { return !row.shown; });
    if (next != m_rows.end()) {
        ShowRow(*next);
        if (next == m_rows.begin() + kTotal && m_totalLine)
            m_totalLine->hidden = false;
        return;
    }
    // Comes on top of the step time Update has just added, so the pause before the stars is twice
    // as long.
    m_timer += kStepTime;
    for (const char* name : kSubPartsShownWithRows)
        m_sub->ShowPart(name);
    m_step = kStars;
}

void MissionSummaryMenu::LightNewStars()
{
    const int32_t best = BestNow();
    const int32_t previous = values.previousBest;
    m_sub->LightStars(previous, best);
    const bool completed = values.location && values.location->Completed;
    // The digits jump to the full reputation, gain included. The change label shows the gain
    // alone, 2 for a best that went from 3 to 5, and only for a completed location.
    if (best > previous) {
        if (Label* digits = m_sub->FindChild<Label>("label_territory_sum_digit"))
            digits->SetText(std::to_string(PlayerReputation(GetContext())));
        if (completed) {
            m_sub->ShowPart("label_change_yes");
            if (Label* change = m_sub->FindChild<Label>("label_change_yes"))
                change->SetArgument(0, std::to_string(best - previous));
        }
    } else if (completed) {
        m_sub->ShowPart("label_change_no");
    }
}

void MissionSummaryMenu::StartSkipping()
{
    if (m_skipping)
        return;
    m_skipping = true;
    PlayCue();
}

bool MissionSummaryMenu::HandleInput(UserInput& input)
{
    ScreenInputFilter filter(*this, input);
    m_sub->HandleInput(input);
    // Before this step the same cancel or tap only starts skipping, so the result cannot be
    // dismissed before it is fully shown.
    if (m_step == kWaiting) {
        if (IsMenuCancelPressed(input) || TapContinues(input)) {
            m_sub->Close();
            Close();
        }
    } else if (IsMenuAcceptPressed(input) || IsMenuCancelPressed(input) || input.ConsumePressed("skip") ||
               TapContinues(input)) {
        StartSkipping();
    }
    Menu::HandleInput(input);
    // Nothing is left for whatever handles input after this menu.
    input.ConsumeAll();
    return true;
}

void MissionSummaryMenu::Draw(DrawContext& context)
{
    // The backdrop goes under both panels: drawn over the second one, as the panels' own order would, it
    // hides it on a single screen.
    if (context.screenIndex == screen) {
        // Only the backdrop, this menu and its stars are bound to this menu's screen; the second
        // panel is passed every context.
        DrawCentredTexture(context, m_background, GetScreenRect(), ColorWhite(), 1.0f);
        Menu::Draw(context);
        for (const Row& row : m_rows)
            if (row.panel && !row.panel->hidden)
                row.stars.Draw(context);
    }
    m_sub->Draw(context);
}

} // namespace vek
