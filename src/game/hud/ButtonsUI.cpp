/*
 * Shows a list of input hints as indicators, with fading and several layouts. The setters store
 * the wanted list and mode and mark them dirty; UpdateFade later calls Rebuild, which makes the
 * indicators. Until then the old indicators stay on screen while the stored hints already describe
 * the new list, so code pairing the two must check the dirty flag. Layout runs in both Update and
 * Draw, since bounds, the panel and the followed point may change between them.
 */
#include "game/hud/ButtonsUI.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Camera.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Callers must resend their list within this time or the hints begin to fade.
constexpr float kKeepAliveSeconds = 0.1f;
constexpr float kFadeInPerSecond = 5.0f;
constexpr float kFadeOutPerSecond = 5.0f;
// A full fade takes 0.2 seconds in or out, but 0.1 seconds when one list replaces another.
constexpr float kSwitchFadePerSecond = 10.0f;
constexpr float kRowGap = 50.0f;
constexpr float kRightColumnGap = 75.0f;
// Smaller differences count as equal, so rounding noise in a resent position or scale does not
// trigger a rebuild.
constexpr float kSame = 1e-5f;

bool Differs(float a, float b)
{
    return std::fabs(a - b) >= kSame;
}

bool Differs(const fpVector2& a, const fpVector2& b)
{
    return Differs(a.x, b.x) || Differs(a.y, b.y);
}

// Moves the indicator so that its full bounds start at corner.
void PlaceBounds(Indicator& indicator, const fpVector2& corner)
{
    // An indicator's position is its anchor, not its corner, so it is moved by the corner's
    // distance. With the anchor at 50 and bounds starting at 40, a corner of 100 puts the anchor
    // at 110.
    const fpRect bounds = indicator.GetBounds();
    const fpVector2& anchor = indicator.GetPosition();
    indicator.SetPosition(fpVector2(anchor.x + corner.x - bounds.x, anchor.y + corner.y - bounds.y));
}

} // namespace

ButtonsUI::ButtonsUI(GameUIComponents* context)
    : Menu(context, "UI/ui", "ui_buttons"), m_world(context->world),
      m_panel(FindChildByName("panel_buttons").get())
{
}

ButtonsUI::~ButtonsUI() = default;

bool ButtonsUI::DiffersFromShown(const std::vector<ButtonHint>& list) const
{
    // Comparing with the indicators as well makes a list count as new once its indicators were
    // cleared, so resending it after a fade-out shows it again.
    if (list.size() != m_indicators.size() || list.size() != m_hints.size())
        return true;
    for (size_t i = 0; i < list.size(); ++i) {
        const ButtonHint& a = list[i];
        const ButtonHint& b = m_hints[i];
        if (a.label != b.label || a.action != b.action || a.alignment != b.alignment ||
            Differs(a.scale, b.scale) || Differs(a.position, b.position))
            return true;
    }
    return false;
}

void ButtonsUI::SetHints(const std::vector<ButtonHint>& list, int32_t layoutMode)
{
    if (!m_panel)
        return;
    // Renewed before the comparison, because an unchanged list must also keep its hints alive.
    m_keepAlive = kKeepAliveSeconds;
    // A changed layout mode alone does not get past this return; it is taken up together with a
    // differing list.
    if (!DiffersFromShown(list))
        return;
    // The caller may pass the list from GetHints, which needs no copy.
    if (&list != &m_hints)
        m_hints = list;
    // Held back until Rebuild, so the old hints keep their layout while they fade out.
    m_pendingMode = layoutMode;
    m_dirty = true;
}

void ButtonsUI::SetHintsWithStyle(const std::vector<ButtonHint>& list, int32_t layoutMode, int32_t hintStyle)
{
    SetHints(list, layoutMode);
    m_style = hintStyle;
}

void ButtonsUI::SetHintsWithStyleAndDuration(const std::vector<ButtonHint>& list, int32_t layoutMode,
                                             int32_t hintStyle, float seconds)
{
    SetHints(list, layoutMode);
    // Must follow SetHints, which sets the short default time. A later plain SetHints cuts a
    // longer time back to that default.
    m_keepAlive = seconds;
    m_style = hintStyle;
}

void ButtonsUI::SetAnchor(const fpVector2& point)
{
    // A move marks the hints dirty in any layout mode, so with a fading style they fade out and
    // are rebuilt at the new anchor.
    if (Differs(point, m_anchor))
        m_dirty = true;
    m_anchor = point;
}

void ButtonsUI::ClearShownHints()
{
    m_fade = 0.0f;
    m_indicators.clear();
}

bool ButtonsUI::HandleInput(UserInput& input)
{
    for (const std::shared_ptr<Indicator>& indicator : m_indicators)
        indicator->OnInputDeviceChanged(input);
    return Menu::HandleInput(input);
}

void ButtonsUI::Update(const UpdateInfo& info)
{
    // Indicators built by UpdateFade below are not placed until Draw calls Layout again.
    Layout();
    UpdateFade(info.dt);
    Menu::Update(info);
}

void ButtonsUI::UpdateFade(float dt)
{
    if (m_style != 0) {
        // The keep-alive time stands still during a switch, so the new list gets its full time
        // after the rebuild.
        if (m_dirty) {
            m_fade -= kSwitchFadePerSecond * dt;
            // With nothing shown the fade is already zero, and a new list is built in the first
            // update.
            if (m_fade <= 0.0f) {
                m_fade = 0.0f;
                Rebuild();
            }
        } else {
            // Tested before the time is taken off: with 0.1 seconds left and steps of 0.05, two
            // more updates fade in before the fade-out starts.
            if (m_keepAlive <= 0.0f) {
                m_fade -= kFadeOutPerSecond * dt;
                if (m_fade <= 0.0f) {
                    m_fade = 0.0f;
                    // The hints list is kept; the size mismatch this leaves is what lets the same
                    // list return.
                    m_indicators.clear();
                }
            } else {
                m_fade = std::min(1.0f, m_fade + kFadeInPerSecond * dt);
            }
            m_keepAlive -= dt;
        }
    } else if (m_dirty) {
        Rebuild();
        m_fade = 1.0f;
    }
    for (const std::shared_ptr<Indicator>& indicator : m_indicators) {
        Color4 color = indicator->GetColor();
        // Written on each update, so freshly built indicators start at the current fade: 0 after a
        // faded switch, 1 with style 0.
        color.a = m_fade;
        indicator->SetColor(color);
        indicator->Update(dt);
    }
}

void ButtonsUI::Rebuild()
{
    m_dirty = false;
    m_mode = m_pendingMode;
    m_indicators.clear();
    ++m_rebuilds;
    for (const ButtonHint& hint : m_hints) {
        auto indicator =
            std::make_shared<Indicator>(*GetContext(), hint.action, hint.label, hint.alignment, 0);
        indicator->SetScale(hint.scale);
        m_indicators.push_back(std::move(indicator));
    }
}

bool ButtonsUI::FollowsWorld() const
{
    const MenuDefinition* options = MenuDefinition::GetDefault();
    // Without a default definition the hints stay in screen space.
    return options && options->ActionIndicatorWorldSpace;
}

void ButtonsUI::PlaceColumn(const fpVector2& centre)
{
    float v = centre.y;
    for (const std::shared_ptr<Indicator>& indicator : m_indicators) {
        const fpRect bounds = indicator->GetBounds();
        PlaceBounds(*indicator, fpVector2(centre.x - bounds.width * 0.5f, v - bounds.height * 0.5f));
        // The first hint is centred on the point and the others stack toward smaller y, each step
        // being the height of the hint just placed. With heights of 40 and a centre at 300, the
        // next is centred at 260.
        v -= bounds.height;
    }
}

void ButtonsUI::Layout()
{
    const fpRect r = m_panel ? m_panel->GetScreenRect() : GetScreenRect();
    switch (m_mode) {
    case kColumn:
    case kRow: {
        fpVector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        if (FollowsWorld()) {
            const fpVector2& point = m_world.GetSession().focusPoint;
            // Rounded to whole pixels so that the glyphs do not shimmer between pixels as the
            // point moves.
            centre = fpVector2(std::round(point.x), std::round(point.y));
        }
        if (m_mode == kColumn) {
            PlaceColumn(centre);
            break;
        }
        float total = 0.0f;
        for (const std::shared_ptr<Indicator>& indicator : m_indicators)
            total += indicator->GetBounds().width;
        // The test keeps the unsigned size from wrapping around when the list is empty.
        if (!m_indicators.empty())
            total += kRowGap * float(m_indicators.size() - 1);
        // The row is centred as a whole: widths of 100 and 60 with the gap make 210, so around x
        // 400 the hints start at 295 and 445.
        float u = centre.x - total * 0.5f;
        for (const std::shared_ptr<Indicator>& indicator : m_indicators) {
            const fpRect bounds = indicator->GetBounds();
            PlaceBounds(*indicator, fpVector2(u, centre.y - bounds.height * 0.5f));
            u += bounds.width + kRowGap;
        }
        break;
    }
    case kRightColumn: {
        // An empty list would wrap the unsigned gap count and divide by zero below.
        if (m_indicators.empty())
            break;
        float widest = 0.0f;
        float stack = kRightColumnGap * float(m_indicators.size() - 1);
        for (const std::shared_ptr<Indicator>& indicator : m_indicators) {
            widest = std::max(widest, indicator->GetLabelRect().width);
            stack += indicator->GetBounds().height;
        }
        // Hints share the height evenly, whatever their own sizes: two of height 50 give a stack
        // of 175 and steps of 87.5, so around y 400 their anchors lie at 312.5 and 400.
        const float step = stack / float(m_indicators.size());
        for (size_t i = 0; i < m_indicators.size(); ++i)
            m_indicators[i]->SetPosition(
                fpVector2(r.x + r.width - widest, r.y + r.height * 0.5f - stack * 0.5f + float(i) * step));
        break;
    }
    case kOwnPositions:
        // While dirty, the positions belong to the new list and would move the old indicators to
        // the wrong places.
        if (m_dirty || m_indicators.empty() || m_hints.size() != m_indicators.size())
            break;
        for (size_t i = 0; i < m_indicators.size(); ++i) {
            const fpRect bounds = m_indicators[i]->GetBounds();
            const fpVector2& p = m_hints[i].position;
            PlaceBounds(*m_indicators[i], fpVector2(p.x - bounds.width * 0.5f, p.y - bounds.height * 0.5f));
        }
        break;
    case kAnchoredColumn:
        // The old hints stay where they are while they fade, instead of jumping to the new anchor.
        if (!m_dirty && !m_indicators.empty())
            PlaceColumn(m_anchor);
        break;
    default:
        break;
    }
}

void ButtonsUI::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    Layout();
    const bool world = FollowsWorld() && context.quadBatch;
    QuadBatch* batch = context.quadBatch;
    // The right column is laid out from the panel's screen box even when hints follow the world,
    // so it keeps the screen camera.
    if (world && m_mode != kRightColumn) {
        // Hints that follow the battle are drawn under the battle view.
        batch->End();
        // Replaced between End and Begin, so that one batch never mixes world and screen
        // coordinates.
        batch->GetCamera() = Camera::CreateOrtho(fpMatrix4::Identity(), m_world.GetSession().focusRect, true,
                                                 -1024.0f, 1024.0f);
        batch->Begin(kBlendAlpha, fpMatrix4::Identity());
    }
    for (const std::shared_ptr<Indicator>& indicator : m_indicators)
        indicator->Draw(context);
    if (world) {
        batch->End();
        // Puts the screen camera back before the menu's own parts and later users of the batch
        // draw.
        Camera::SetOrthoForScreen(batch->GetCamera(), fpMatrix4::Identity(), context.GetScreen(), true,
                                  -1024.0f, 1024.0f);
        batch->Begin(kBlendAlpha, fpMatrix4::Identity());
    }
    Menu::Draw(context);
}

} // namespace vek
