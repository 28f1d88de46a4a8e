#include "game/hud/StatusUI.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/SpriteAlpha.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/TerritoryDefinition.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kFadePerSecond = 5.0f;

void Fade(MenuItem* item, float alpha)
{
    if (!item)
        return;
    SetSpriteAlpha(*item, alpha);
    item->hidden = alpha <= 0.0f;
}

} // namespace

StatusUI::StatusUI(GameUIComponents* context)
    : Menu(context, "UI/ui", "ui_status"), m_world(context->world),
      m_objectives(FindChildByName("objectives_ui_status").get()),
      m_reputationPanel(FindChildByName("panel_reputation").get()),
      m_reputation(FindChild<Label>("label_reputation")), m_territory(FindChild<Label>("label_territory"))
{
    if (m_objectives)
        m_objectivesHome = m_objectives->GetScreenRect().y - GetScreenRect().height;
}

void StatusUI::PlaceObjectives(float extent)
{
    if (!m_objectives)
        return;
    const fpRect& rect = m_objectives->GetRect();
    m_objectives->SetRect(
        fpRect(rect.x, GetScreenRect().height + m_objectivesHome + extent, rect.width, rect.height));
}

void StatusUI::Update(const UpdateInfo& info)
{
    if (m_keepVisible) {
        m_keepVisible = false;
        m_fade = std::min(1.0f, m_fade + kFadePerSecond * info.dt);
    } else {
        m_fade = std::max(0.0f, m_fade - kFadePerSecond * info.dt);
    }
    const float alpha = m_world.GetSession().IsOnSpaceMap() ? 1.0f : m_fade;
    Fade(m_reputationPanel, alpha);
    ShowReputation(alpha);
    ShowTerritory(alpha);
    Menu::Update(info);
}

void StatusUI::ShowReputation(float alpha)
{
    if (!m_reputation)
        return;
    Fade(m_reputation, alpha);
    const std::array<int32_t, 2>& reputation = m_world.GetSession().reputation;
    if (reputation == m_shownReputation)
        return;
    m_shownReputation = reputation;
    m_reputation->SetText(std::to_string(reputation[0]) + " / " + std::to_string(reputation[1]));
}

void StatusUI::ShowTerritory(float alpha)
{
    if (!m_territory)
        return;
    Fade(m_territory, alpha);
    // A territory without a definition or a name shows nothing rather than a stale name.
    const std::string& name = m_world.GetSession().GetPersistent().Territory;
    const std::shared_ptr<TerritoryDefinition> territory =
        name.empty() ? nullptr : TerritoryDefinition::GetTable().Find(std::string_view(name));
    const std::string id = territory ? territory->LocalizedNameId.str() : std::string();
    if (m_territory->GetTextId() != id)
        m_territory->SetTextId(id);
}

} // namespace vek
