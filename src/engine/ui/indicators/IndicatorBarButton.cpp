/*
 * Drives one button of an indicator bar: it turns an action and a label into glyphs, answers that
 * action or the pointer, and draws glow, glyphs and icon. SetIndicator stores the action that
 * HandleInput then tests. UpdateStateAnimation folds frozen, pressed, toggled, hover and selection
 * into one state index, from which Update derives the tint and the glow level. Draw reads that
 * level and fits and places the glyphs in the current rectangle, so a changed layout needs no call
 * of its own.
 */
#include "engine/ui/indicators/IndicatorBarButton.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/textures/Frame.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/indicators/IndicatorBarEntry.h"
#include "engine/ui/menus/MenuComponents.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// State indices run 0 to 3 plain, 4 to 7 toggled, 8 active and 9 to 12 frozen; in the groups of
// four, hover adds 1 and selection 2. A frozen, hovered and selected button is 9 + 1 + 2 = 12, so
// the frozen group must stay last for the tests against kStateFrozen to hold.
constexpr int kStateToggled = 4;
constexpr int kStateToggledLast = 7;
constexpr int kStateActive = 8;
constexpr int kStateFrozen = 9;
constexpr float kPressGlow = 0.8f * IndicatorBarButton::kMaxGlow;
constexpr float kPulseDepth = 0.85f;
constexpr float kPulseSpeed = 4.0f;
constexpr float kFrozenAlpha = 0.4f;
const Color4 kActiveTint(1.0f, 0.82f, 0.45f, 1.0f);
const Color4 kIdleTint(0.74f, 0.95f, 1.0f, 1.0f);

Color4 Multiply(const Color4& a, const Color4& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

} // namespace

std::shared_ptr<IndicatorBarButton> IndicatorBarButton::Create(MenuComponents* context, MenuItem* bar, int kind,
                                                               bool observeOnly)
{
    const char* icon = kind == IndicatorBarEntry::kBack    ? kBackIcon
                       : kind == IndicatorBarEntry::kPause ? kPauseIcon
                                                           : "";
    return CreateWithTexture(context, bar, kind, icon, observeOnly);
}

std::shared_ptr<IndicatorBarButton> IndicatorBarButton::CreateWithTexture(MenuComponents* context, MenuItem* bar,
                                                                          int kind, const std::string& iconName,
                                                                          bool observeOnly)
{
    Texture icon;
    if (!iconName.empty() && context != nullptr && context->assetHandler != nullptr)
        icon = context->assetHandler->GetTexture(iconName);
    auto button = std::make_shared<IndicatorBarButton>(context, bar, icon);
    button->m_kind = kind;
    button->m_observeOnly = observeOnly;
    return button;
}

IndicatorBarButton::IndicatorBarButton(MenuComponents* context, MenuItem* bar, Texture icon)
    : Button(context, bar, MenuItemDesc::Empty(), nullptr), m_icon(std::move(icon))
{
    if (context != nullptr && context->assetHandler != nullptr)
        m_glowFrame = std::make_unique<Frame>(*context->assetHandler, kGlowFrame, fpRect(), ColorWhite());
    disabled = true;
}

IndicatorBarButton::~IndicatorBarButton() = default;

void IndicatorBarButton::SetIndicator(const std::string& action, const std::string& label, int glyphAlignment)
{
    if (!action.empty() && !label.empty() && GetContext() != nullptr) {
        if (!m_indicator || m_indicator->GetAction() != action || m_indicator->GetText() != label) {
            m_indicator = std::make_unique<Indicator>(*GetContext(), action, label, kAlignEast, 0);
            m_indicator->SetColor(GetColor());
        }
    } else {
        m_indicator.reset();
    }
    // From here on the state is reset even when the pair is unchanged and the indicator was kept,
    // so setting the same pair again also cuts short a running glow.
    SetStateIndex(0);
    ResetFeedback();
    m_glow = 0.0f;
    m_glyphAlignment = glyphAlignment;
    m_action = action;
}

float IndicatorBarButton::GetPreferredWidth() const
{
    return m_indicator ? m_indicator->GetBounds().width + kIndicatorMargin : 0.0f;
}

void IndicatorBarButton::PlaceIndicator()
{
    if (!m_indicator)
        return;
    const fpRect bounds = m_indicator->GetBounds();
    const fpVector2 place = GetScreenRect().Align(fpVector2(bounds.width, bounds.height), m_glyphAlignment);
    // The position need not be the corner of the bounds, so the indicator is shifted by the
    // difference: bounds at x 30 and a place at x 100 move it by 70.
    m_indicator->SetPosition(m_indicator->GetPosition() + fpVector2(place.x - bounds.x, place.y - bounds.y));
    m_indicator->Update(0.0f);
}

void IndicatorBarButton::RefreshIndicator()
{
    if (!m_indicator)
        return;
    m_indicator->SyncPositions();
    m_indicator->RefreshSprites();
}

bool IndicatorBarButton::HandleInput(UserInput& input)
{
    if (m_indicator) {
        // Glyphs of another device can have another width. The scale that Draw chose for the old
        // ones is then dropped, and the next Draw fits the new ones.
        const float width = m_indicator->GetBounds().width;
        m_indicator->OnInputDeviceChanged(input);
        if (m_indicator->GetBounds().width != width) {
            m_indicator->SetScale(1.0f);
            RefreshIndicator();
        }
    }
    if (!m_action.empty() && !frozen) {
        const bool pressed = m_observeOnly ? input.IsPressed(m_action) : input.ConsumePressed(m_action);
        if (pressed) {
            if (pressCallback)
                pressCallback();
            else
                Activate();
            return true;
        }
        // The callback is tested first so that a release nobody listens to is not consumed.
        if (releaseCallback && (m_observeOnly ? input.IsReleased(m_action) : input.ConsumeReleased(m_action))) {
            releaseCallback();
            return true;
        }
    }
    const bool result = Button::HandleInput(input);
    if (IsHovered()) {
        // Nothing behind the bar answers a pointer over one of its buttons.
        input.pointer.pressed = false;
        input.pointer.released = false;
        input.pointer.tap = false;
        input.pointer.doubleTap = false;
    }
    return result;
}

void IndicatorBarButton::UpdateStateAnimation()
{
    const int hover = IsHovered() ? 1 : 0;
    const int selected = IsSelected() ? 2 : 0;
    // The order sets the precedence: frozen hides a press, and a press or its feedback hides the
    // toggled look.
    if (frozen)
        SetStateIndex(kStateFrozen + hover + selected);
    else if (IsPressed() || GetFeedbackTimer() > 0.0f)
        SetStateIndex(kStateActive);
    else if (toggled)
        SetStateIndex(kStateToggled + hover + selected);
    else if (!IsSelected() || disabled)
        SetStateIndex(hover);
    else
        SetStateIndex(2 + hover);
}

void IndicatorBarButton::Update(const UpdateInfo& info)
{
    Button::Update(info);
    const double now = info.time;
    // Zero means no pulse is scheduled. Toggled at time 10, the button pulses from 10.5; a press
    // clears the start, so the delay runs again in full once the press ends.
    if (!toggled)
        m_blinkStart = 0.0;
    else if (m_blinkStart == 0.0)
        m_blinkStart = now + kBlinkDelay;
    if (IsPressed())
        m_blinkStart = 0.0;

    const int state = GetState();
    if (m_indicator) {
        Color4 tint = state == kStateActive ? kActiveTint : kIdleTint;
        if (state >= kStateFrozen)
            tint.a = kFrozenAlpha;
        m_indicator->SetColor(Multiply(GetColor(), tint));
        m_indicator->Update(info.dt);
    }

    if (state == kStateActive) {
        // The first active update from no glow jumps to 0.8 * 0.15 = 0.12, and later ones climb by
        // dt to the clamp at 0.15.
        m_glow = m_glow <= 0.0f ? kPressGlow : m_glow + info.dt;
    } else if (state >= kStateToggled && state <= kStateToggledLast && m_blinkStart != 0.0 && now >= m_blinkStart) {
        const float phase = static_cast<float>(now - m_blinkStart);
        // The sine is mapped to 0..1, so the target swings between 0 and 0.1275. Each update
        // closes half the gap: at phase 0 the target is 0.06375, and a glow of 0 becomes 0.031875.
        const float target = kMaxGlow * kPulseDepth * (std::sin(kPulseSpeed * phase) + 1.0f) * 0.5f;
        m_glow += (target - m_glow) * 0.5f;
    } else {
        m_glow -= info.dt;
    }
    m_glow = std::clamp(m_glow, 0.0f, kMaxGlow);
}

void IndicatorBarButton::Draw(DrawContext& context)
{
    Button::Draw(context);
    if (hidden || context.quadBatch == nullptr)
        return;
    QuadBatch& batch = *context.quadBatch;
    const fpRect& rect = GetScreenRect();
    const Color4& color = GetColor();
    if (m_glow > 0.0f && m_glowFrame) {
        // At a glow of 0.12, a is 0.8: a red of 0.5 is mixed with white to 0.5 * 0.8 + 0.2 = 0.6,
        // while alpha drops to 80 percent.
        const float a = m_glow / kMaxGlow;
        m_glowFrame->color = Color4::ToPackedPremultiplied(
            Color4(color.r * a + 1.0f - a, color.g * a + 1.0f - a, color.b * a + 1.0f - a, color.a * a));
        m_glowFrame->rect = fpRect(rect.x + kGlowInset, rect.y + kGlowInset, rect.width - 2.0f * kGlowInset,
                                   rect.height - 2.0f * kGlowInset);
        m_glowFrame->DrawToBatch(batch);
    }
    if (m_indicator) {
        const float needed = m_indicator->GetBounds().width + kIndicatorMargin;
        if (rect.width < needed) {
            // Back to full scale before measuring, so that repeated draws do not compound the
            // shrinking. Glyphs 240 wide need 300; in a button of 150 the scale is 0.5.
            m_indicator->SetScale(1.0f);
            m_indicator->SetScale(rect.width / (m_indicator->GetBounds().width + kIndicatorMargin));
        }
        PlaceIndicator();
        m_indicator->Draw(context);
    }
    if (!m_icon.IsEmpty()) {
        Color4 iconColor = color;
        if (GetState() >= kStateFrozen)
            iconColor.a *= kFrozenAlpha;
        const fpVector2 size = m_icon.GetNaturalSize();
        batch.AddTexture(m_icon,
                         fpVector2(rect.x + (rect.width - size.x) * 0.5f, rect.y + (rect.height - size.y) * 0.5f),
                         Color4::ToPackedPremultiplied(iconColor));
    }
}

} // namespace vek
