/*
 * Switches the minimap between hidden, compact and expanded, and hands it the matching panel's
 * rectangle and scale. Toggle, the setting's change event and the forced compact flag all reach
 * the compact state through Collapse, which hides the menu instead if the setting is off. Update
 * runs the fade and keeps the map on its panel, and Draw puts the frame beneath the children.
 * HandleInput looks for cancel first, then passes input to an active map, and treats taps itself
 * only for an inactive one.
 */
#include "game/hud/minimap/MiniMapMenu.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/textures/Frame.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/minimap/MiniMapRenderer.h"

#include <algorithm>

namespace vek {
namespace {

constexpr const char* kMapName = "mapui_maparea";
constexpr const char* kCompactPanelName = "panel_small_maparea";
constexpr const char* kExpandedPanelName = "panel_big_maparea";

// A default-built row stands in when there is no default definition, so callers read options
// without a null test.
const MenuDefinition& Options()
{
    static const MenuDefinition defaults;
    const MenuDefinition* row = MenuDefinition::GetDefault();
    return row ? *row : defaults;
}

fpRect WithoutNegativeSize(const fpRect& rect)
{
    return {rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f)};
}

} // namespace

MiniMapMenu::MiniMapMenu(MenuComponents* context) : Menu(context, "Menus/minimap", "menu_minimap")
{
    m_map = FindChild<MiniMapRenderer>(kMapName);
    m_compactPanel = FindChild<Panel>(kCompactPanelName);
    m_expandedPanel = FindChild<Panel>(kExpandedPanelName);
    if (m_map && m_compactPanel) {
        ApplyViewRule(false);
        m_map->hidden = false;
        m_map->SetClip(true);
        // Toggle takes its first branch from the hidden state, so the menu starts compact if the
        // setting is on and stays hidden if it is off.
        hidden = true;
    }
    Toggle();
    if (SettingsHandler* settings = SettingsHandler::Instance())
        m_settingConnection = settings->GetChangedEvent(kSetting).Connect(
            [this](const Variant& value) { OnSettingChanged(value.AsBool()); });
    const MenuDefinition& options = Options();
    if (!options.MapFrame.empty() && context && context->assetHandler)
        m_frame =
            std::make_unique<Frame>(*context->assetHandler, options.MapFrame.str(), fpRect(), ColorWhite());
}

MiniMapMenu::~MiniMapMenu() = default;

bool MiniMapMenu::IsSettingOn()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool(kSetting);
}

void MiniMapMenu::ApplyViewRule(bool compact)
{
    for (const std::shared_ptr<MenuItem>& child : GetChildren()) {
        const bool small = child->GetName().find("small") != std::string::npos;
        child->hidden = small != compact;
    }
    if (m_map)
        m_map->hidden = false;
}

void MiniMapMenu::Toggle()
{
    const bool on = IsSettingOn();
    if ((hidden || m_expanded) && on) {
        // Collapse returns early without the map or the compact panel. The menu then still counts
        // as expanded and is shown that way.
        m_expanded = true;
        Collapse();
        hidden = false;
    } else if (on && m_map && m_expandedPanel && !m_expanded && !m_forcedCompact) {
        // Only while the setting is on: switched off, the minimap stays hidden whatever is toggled.
        m_map->SetScale(Options().MiniMapScale);
        ApplyViewRule(false);
        m_map->SetRect(m_expandedPanel->GetRect());
        m_expanded = true;
        hidden = false;
        // Activation can clamp a view left by the user to the widget's area, so scale and
        // rectangle are set first.
        m_map->SetActive(true);
    } else if (!on) {
        m_expanded = false;
        hidden = true;
    }
}

void MiniMapMenu::Collapse()
{
    if (!m_map || !m_compactPanel)
        return;
    if (!IsSettingOn()) {
        m_expanded = false;
        hidden = true;
        return;
    }
    m_map->SetScale(Options().MiniMapSmallScale);
    ApplyViewRule(true);
    m_map->hidden = false;
    m_map->SetRect(m_compactPanel->GetRect());
    m_map->SetActive(false);
    m_expanded = false;
}

// Clearing the flag expands nothing; it only lets Toggle take its expanding branch again. While it
// is set, Toggle on a shown compact menu changes nothing as long as the setting is on.
void MiniMapMenu::SetForcedCompact(bool compact)
{
    if (compact == m_forcedCompact)
        return;
    m_forcedCompact = compact;
    if (compact)
        Collapse();
}

void MiniMapMenu::OnSettingChanged(bool on)
{
    if (on) {
        hidden = false;
        m_expanded = true;
        Collapse();
    } else {
        m_expanded = false;
        hidden = true;
    }
}

bool MiniMapMenu::IsPanning() const
{
    return m_map && m_map->IsPanning();
}

void MiniMapMenu::SetAlpha(float alpha)
{
    if (Sprite* node = GetLayoutNode()) {
        const Color4& color = node->color;
        node->SetColor(Color4(color.r, color.g, color.b, alpha));
    }
    // The frame is drawn apart from the layout node, so it needs the alpha separately.
    if (m_frame)
        m_frame->color = PackColor(Color4(1.0f, 1.0f, 1.0f, alpha));
}

void MiniMapMenu::Update(const UpdateInfo& info)
{
    const float before = m_fadeTimer;
    if (m_faded)
        m_fadeTimer = std::min(m_fadeTimer + info.dt, kFadeSeconds);
    else if (m_fadeTimer > 0.0f)
        m_fadeTimer = std::max(m_fadeTimer - info.dt, 0.0f);
    // The earlier timer value is tested so that the update which brings it down to 0 still writes
    // full alpha. The factor 2 belongs to kFadeSeconds = 0.5: a timer of 0.25 gives alpha 0.5, and
    // 0.5 gives 0.
    if (m_faded || before > 0.0f)
        SetAlpha(1.0f - 2.0f * m_fadeTimer);
    Menu::Update(info);
    if (!m_map)
        return;
    // Repeated after the base update, so the map follows its panel if the layout has moved it.
    if (m_expanded && m_expandedPanel)
        m_map->SetRect(WithoutNegativeSize(m_expandedPanel->GetRect()));
    else if (m_compactPanel)
        m_map->SetRect(m_compactPanel->GetRect());
}

fpRect MiniMapMenu::GetFrameRect() const
{
    if (!m_expandedPanel)
        return {};
    const fpRect& panel = m_expandedPanel->GetScreenRect();
    const fpVector2 inflate = Options().MapFrameInflate;
    // The inflation counts once for the corner and twice for the size: a 400 by 300 panel at (100,
    // 50) with (10, 8) gives 420 by 316 at (90, 42).
    return {panel.x - inflate.x, panel.y - inflate.y, panel.width + 2.0f * inflate.x,
            panel.height + 2.0f * inflate.y};
}

void MiniMapMenu::Draw(DrawContext& context)
{
    if (hidden || GetColor().a <= 0.0f)
        return;
    if (m_expanded && m_expandedPanel && m_frame && m_frame->enabled) {
        const fpRect& panel = m_expandedPanel->GetScreenRect();
        if (panel.width > 0.0f && panel.height > 0.0f) {
            m_frame->rect = GetFrameRect();
            m_frame->Draw(context);
        }
    }
    Menu::Draw(context);
}

bool MiniMapMenu::HandleInput(UserInput& input)
{
    if (hidden || !m_map)
        return false;
    if (GetColor().a <= 0.0f)
        return false;
    if (!m_compactPanel || m_expanded) {
        // Either cancel collapses; both are consumed.
        const bool cancel = input.ConsumePressed("cancel_or_pause");
        if (input.ConsumePressed("menu_cancel") || cancel) {
            Collapse();
            return true;
        }
    }
    if (m_map->IsActive())
        return m_map->HandleInput(input);
    PointerState& pointer = input.pointer;
    if (input.device != kInputDeviceTouchscreen || !(pointer.tap || pointer.doubleTap))
        return false;
    const fpRect& area = m_map->GetScreenRect();
    const fpVector2& p = pointer.position;
    if (p.x < area.x || p.y < area.y || p.x > area.Right() || p.y > area.Bottom())
        return false;
    // The events are cleared for either outcome, so later readers of the pointer do not act on the
    // same tap. On the compact map the tap ends here and the camera stays put.
    pointer.ClearEvents();
    if (m_compactPanel && !m_expanded)
        return true;
    m_map->JumpCameraTo(p);
    return true;
}

} // namespace vek
