/*
 * Runs the status layout: each update moves one fade value shared by the reputation and the
 * territory, refreshes their texts from the session and lets the guard bar follow its own, slower
 * fade. KeepVisible is a request that one update uses up, so it has to be repeated before each.
 * The widgets are looked up once in the constructor, and the part of a missing one is skipped.
 * Objective calls go on to the list, and the effects played over its entries use a particle set
 * owned here.
 */
#include "game/hud/StatusUI.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/WidgetEffects.h"
#include "game/actions/support/ActionGuard.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/hud/SpriteAlpha.h"
#include "game/menus/mission/ObjectivesList.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/TerritoryDefinition.h"
#include "game/visual/ParticleSetLoading.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace vek {
namespace {

// A full fade takes 1 / 5 = 0.2 s; the guard bar's takes 1 / 1.4, about 0.7 s.
constexpr float kFadePerSecond = 5.0f;
constexpr float kGuardFadePerSecond = 1.4f;
constexpr const char* kConfirmGuard = "Game.ConfirmGuard";

void Fade(MenuItem* item, float alpha)
{
    // Lets callers pass a widget that the layout lacks.
    if (!item)
        return;
    SetSpriteAlpha(*item, alpha);
    // Set on every call, so a later alpha above 0 shows the item again.
    item->hidden = alpha <= 0.0f;
}

// The selected crew member while it is the player's turn; null otherwise.
const Actor* FindPlayerTurnActor(const World& world)
{
    const int32_t index = world.SelectedTurnActor;
    // Both indices are checked against their lists before use, so a negative or outdated one gives
    // null.
    if (index < 0 || size_t(index) >= world.TurnActorIds.size())
        return nullptr;
    const int32_t faction = world.CurrentFactionIndex;
    if (faction < 0 || size_t(faction) >= world.TurnFactions.size() ||
        world.TurnFactions[size_t(faction)] != world.PlayerFaction)
        return nullptr;
    const Actor* actor = world.Registry.FindActor(world.TurnActorIds[size_t(index)]);
    // An actor with any removal under way counts as absent.
    return actor && actor->RemovalState == 0 ? actor : nullptr;
}

const ActionGuard* FindGuardAction(const Actor& actor)
{
    for (const ActionPtr& action : actor.Actions)
        if (action && action->Definition && action->Definition->GetName() == "guard")
            return dynamic_cast<const ActionGuard*>(action.get());
    return nullptr;
}

} // namespace

// m_effects gets a raw pointer to the particle set, so m_particles must stay declared before it:
// it is then built first and destroyed last. Without an asset handler that pointer is null.
StatusUI::StatusUI(GameUIComponents* context)
    : Menu(context, "UI/ui", "ui_status"), m_world(context->world),
      m_objectives(FindChild<ObjectivesList>("objectives_ui_status")),
      m_reputationPanel(FindChildByName("panel_reputation").get()),
      m_reputation(FindChild<Label>("label_reputation")), m_territory(FindChild<Label>("label_territory")),
      m_guardLabel(FindChild<Label>("label_guard_timer")), m_guardBar(FindChild<Bar>("bar_guard_timer")),
      m_particles(context->assetHandler
                      ? LoadParticleSet(*context->assetHandler, "Effects/ui.pe", "Status screen")
                      : nullptr),
      m_effects(std::make_unique<WidgetEffects>(m_particles.get()))
{
    // The home place is kept relative to the bottom edge, so it follows a change of height. A list
    // at 600 on a screen 720 high is stored as -120; at height 800 and an extent of 30 it goes to
    // 800 - 120 + 30 = 710.
    if (m_objectives)
        m_objectivesHome = m_objectives->GetScreenRect().y - GetScreenRect().height;
    for (MenuItem* item : {static_cast<MenuItem*>(m_guardLabel), static_cast<MenuItem*>(m_guardBar)}) {
        if (!item)
            continue;
        // Not hidden but fully transparent, which matches m_guardAlpha starting at 0; nothing
        // shows until ShowGuard raises it.
        item->hidden = false;
        SetSpriteAlpha(*item, 0.0f);
    }
    if (m_guardBar)
        m_guardBar->horizontal = true;
}

// Defaulted here because the unique pointers need the complete ParticleManager and WidgetEffects
// types, which the header only declares.
StatusUI::~StatusUI() = default;

void StatusUI::PlaceObjectives(float extent)
{
    if (!m_objectives)
        return;
    // Only the vertical place changes; x and the size are carried over from the current rectangle.
    const fpRect& rect = m_objectives->GetRect();
    m_objectives->SetRect(
        fpRect(rect.x, GetScreenRect().height + m_objectivesHome + extent, rect.width, rect.height));
}

bool StatusUI::SetObjective(int32_t id, const std::string& name, const std::string& textId,
                            const std::string& icon, int32_t count, int32_t target)
{
    return m_objectives && m_objectives->SetObjective(id, name, textId, icon, count, target);
}

void StatusUI::CompleteObjective(const std::string& name)
{
    if (m_objectives)
        m_objectives->CompleteObjective(name);
}

void StatusUI::FadeOutObjectives()
{
    if (m_objectives)
        m_objectives->FadeOutAll();
}

void StatusUI::RelayoutObjectives()
{
    if (m_objectives)
        m_objectives->RequestRelayout();
}

void StatusUI::PlayObjectiveEffect(const std::string& effect, const std::string& entry)
{
    fpVector2 center;
    if (!m_objectives || !m_objectives->GetEntryCenter(entry, center))
        return;
    m_effects->Add(effect, true);
    m_effects->SetPosition(center);
}

void StatusUI::Update(const UpdateInfo& info)
{
    if (m_objectives)
        m_effects->Update(info.dt);
    if (m_keepVisible) {
        // Cleared as it is read, so without a new request the next update fades out again. At 0.05
        // s a frame the fade moves by 0.25, four updates from 0 to 1.
        m_keepVisible = false;
        m_fade = std::min(1.0f, m_fade + kFadePerSecond * info.dt);
    } else {
        m_fade = std::max(0.0f, m_fade - kFadePerSecond * info.dt);
    }
    // On the space map the alpha is forced to 1 while m_fade runs on underneath, so on leaving it
    // the display takes up m_fade's value at once.
    const float alpha = m_world.GetSession().IsOnSpaceMap() ? 1.0f : m_fade;
    Fade(m_reputationPanel, alpha);
    ShowReputation(alpha);
    ShowTerritory(alpha);
    const SettingsHandler* settings = SettingsHandler::Instance();
    // ShowGuard uses the label and the bar without checking them, so both must exist. With the
    // setting off, their state is left as it was.
    if (m_guardLabel && m_guardBar && settings && settings->GetBool(kConfirmGuard))
        ShowGuard(info.dt);
    Menu::Update(info);
}

void StatusUI::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    Menu::Draw(context);
    m_effects->Draw(context);
}

void StatusUI::ShowReputation(float alpha)
{
    if (!m_reputation)
        return;
    Fade(m_reputation, alpha);
    const std::array<int32_t, 2>& reputation = m_world.GetSession().reputation;
    // The text is rebuilt only when the pair changes; 3 and 5 read "3 / 5". The -1, -1 it starts
    // from makes any other pair count as a change.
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
    // Compared as a view, so that an unchanged name costs no copy each frame.
    const std::string_view id = territory ? territory->LocalizedNameId.view() : std::string_view();
    if (m_territory->GetTextId() != id)
        m_territory->SetTextId(std::string(id));
}

void StatusUI::ShowGuard(float dt)
{
    const Actor* actor = FindPlayerTurnActor(m_world);
    // While the guard is the current action the bar is at full alpha at once, without a fade-in,
    // and each update restarts the later fade from 1.
    if (const auto* guard = actor ? dynamic_cast<const ActionGuard*>(actor->CurrentAction.get()) : nullptr) {
        m_guardBar->SetValue(guard->GetConfirmProgress());
        m_guardAlpha = 1.0f;
        Fade(m_guardLabel, m_guardAlpha);
        Fade(m_guardBar, m_guardAlpha);
        return;
    }
    // Once the guard is confirmed the bar fades out; a fade that reaches 0 leaves the last alpha behind.
    const float alpha = m_guardAlpha - kGuardFadePerSecond * dt;
    // The items are hidden directly because Fade is not called on this path.
    if (alpha <= 0.0f) {
        m_guardLabel->hidden = true;
        m_guardBar->hidden = true;
        return;
    }
    m_guardAlpha = alpha;
    Fade(m_guardLabel, alpha);
    Fade(m_guardBar, alpha);
    // During the fade the guard need no longer be the current action, so it is looked up among the
    // actor's actions. If there is none, the bar keeps its last value while it fades.
    if (const ActionGuard* guard = actor ? FindGuardAction(*actor) : nullptr)
        m_guardBar->SetValue(guard->GetConfirmProgress());
}

} // namespace vek
