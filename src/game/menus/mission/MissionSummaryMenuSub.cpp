/*
 * Fills the summary's second panel once at construction, then leaves its timing to the owner. The
 * constructor hides a fixed set of layout parts, and the owner brings them back by name through
 * ShowPart, lights further stars through LightStars and finally calls ShowContinue. The star row
 * is not a layout child, so Update and Draw handle it separately, and both skip it while its panel
 * is hidden.
 */
#include "game/menus/mission/MissionSummaryMenuSub.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/mission/ContinueBar.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/World.h"

#include <algorithm>
#include <array>

namespace vek {
namespace {

// Hidden by the constructor. Showing the star panel among them also starts the placing and drawing
// of the stars.
constexpr std::array<const char*, 7> kHiddenParts = {
    "label_mission_sum",         "panel_mission_sum", "label_territory_sum", "panel_territory_sum",
    "label_territory_sum_digit", "label_change_yes",  "label_change_no"};

// The localized name of the campaign's current territory; empty outside a battle or for an unknown one.
std::string TerritoryName(MenuComponents* context)
{
    // Without battle components there is no session to ask for a territory, so the name stays
    // empty.
    const GameUIComponents* hud = GameUIComponents::From(context);
    if (!hud)
        return {};
    const auto territory =
        TerritoryDefinition::GetTable().Find(hud->world.GetSession().GetPersistent().Territory);
    return territory ? LocalizationHandler::LineOrKey(territory->LocalizedNameId) : std::string();
}

} // namespace

MissionSummaryMenuSub::MissionSummaryMenuSub(MenuComponents* context, int32_t previousBest, int32_t maximum,
                                             int32_t reputation, const std::string& title)
    : Menu(context, kLayoutFile, kLayoutName), m_stars(context, maximum),
      m_starPanel(FindChild<MenuItem>("panel_mission_sum"))
{
    for (const char* name : kHiddenParts)
        if (MenuItem* part = FindChild<MenuItem>(name))
            part->hidden = true;
    if (Label* label = FindChild<Label>("label_mission_sum"))
        label->SetText(title);
    // Star i stands for point i + 1: with a previous best of 2 out of 5, stars 0 and 1 are lit and
    // 2 to 4 are not.
    for (size_t i = 0; i < m_stars.GetCount(); ++i) {
        if (static_cast<int32_t>(i) < previousBest)
            m_stars.At(i).Light(true);
        else
            m_stars.At(i).Unlight(false);
    }
    // A row that reports no star width keeps the default spacing; otherwise the stars would all
    // land on one spot.
    if (const float width = m_stars.GetFirstStarWidth(); width > 0.0f)
        m_spacing = width;
    if (Label* territory = FindChild<Label>("label_territory_sum"))
        territory->SetArgument(0, TerritoryName(context));
    if (Label* digits = FindChild<Label>("label_territory_sum_digit"))
        digits->SetText(std::to_string(reputation));
    for (const char* name : {"label_change_yes", "label_change_no"})
        if (MenuItem* change = FindChild<MenuItem>(name))
            change->PlayWholeAnimation(true);
    SetUpBar();
}

void MissionSummaryMenuSub::SetUpBar()
{
    m_bar = SetUpContinueBar(*this, [this] { Close(); });
}

void MissionSummaryMenuSub::ShowContinue()
{
    // The flag keeps a repeated call from toggling the bar again.
    if (m_continueShown)
        return;
    m_continueShown = true;
    RevealContinue(m_bar);
}

void MissionSummaryMenuSub::LightStars(int32_t from, int32_t to)
{
    // Both ends are clamped to the row: from -1 to 7 on five stars lights 0 to 4, and a range with
    // `to` not above `from` lights none.
    for (int32_t i = std::max(from, 0); i < to && i < static_cast<int32_t>(m_stars.GetCount()); ++i)
        m_stars.At(static_cast<size_t>(i)).Light(true);
}

void MissionSummaryMenuSub::ShowPart(const char* name)
{
    if (MenuItem* part = FindChild<MenuItem>(name))
        part->hidden = false;
}

void MissionSummaryMenuSub::Update(const UpdateInfo& info)
{
    Menu::Update(info);
    // The stars are placed from the panel's current screen rectangle, so they follow it when it
    // moves.
    if (m_starPanel && !m_starPanel->hidden)
        m_stars.PlaceCentred(m_starPanel->GetScreenRect(), m_spacing, info.dt);
}

void MissionSummaryMenuSub::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    Menu::Draw(context);
    // Drawn after the menu, so the stars lie over their panel.
    if (m_starPanel && !m_starPanel->hidden)
        m_stars.Draw(context);
}

} // namespace vek
