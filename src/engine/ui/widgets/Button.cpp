/*
 * Turns pointer input and menu activation into pressed, hover, selected and feedback state, and
 * shows the result as a segment of the node. HandleInput sets the flags; Update clears those that
 * no longer apply, runs the timers down and has UpdateStateAnimation switch segments when
 * ComputeState gives a new index. A pointer click goes through Activate too, so the cue and
 * callback have one path.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"

namespace vek {

// The numbers in ComputeState are positions in this table, so both must change together.
const char* const Button::kStateSegments[13] = {
    "idle",    "idle_hover",    "selected",         "selected_hover",         "toggled", "toggled_hover",
    "toggled_selected", "toggled_selected_hover", "active", "frozen", "frozen_hover", "frozen_selected",
    "frozen_selected_hover"};

Button::Button(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : Label(context, parent, desc, node, 0)
{
    if (context != nullptr)
        clickCue = context->clickSound;
    // Applied even though it matches the stored state: until then the node runs its whole timeline,
    // through every state's frames.
    m_state = -1;
    UpdateStateAnimation();
}

bool Button::Inside(const fpVector2& point) const
{
    const fpRect& r = GetScreenRect();
    const float left = r.x - touchMargin.x;
    const float top = r.y - touchMargin.y;
    // Right and bottom edges are outside. A button 100 wide at x 0 with a margin of 5 accepts x
    // from -5 to just under 105.
    return point.x >= left && point.x < left + r.width + 2.0f * touchMargin.x && point.y >= top &&
           point.y < top + r.height + 2.0f * touchMargin.y;
}

bool Button::HandleInput(UserInput& input)
{
    if (HandleChildrenInput(input))
        return true;
    if (InputBarred() || clipped)
        return false;
    const PointerState& pointer = input.pointer;
    const bool inside = Inside(pointer.position);
    bool result = false;
    // A release clicks after a press in the same input, an earlier press, or a tap too short for
    // the hold delay to run out.
    if (pointer.released && inside && (pointer.pressed || m_pressed || (delayedPress && m_holdArmed))) {
        Select();
        Activate();
        // Activate has just started the feedback timer; clearing it keeps that flash for
        // activations that do not come from the pointer.
        m_feedbackTimer = 0.0f;
        m_holdArmed = false;
        result = true;
    }
    bool pressedNow = false;
    // Dragging off a pressed button keeps it pressed and keeps claiming the input, so sliding back
    // and releasing inside still clicks.
    if (pointer.down && !inside && m_pressed) {
        result = true;
        pressedNow = true;
    } else if (!inside) {
        m_pressed = false;
        m_hover = false;
    } else if (pointer.pressed || (pointer.down && m_pressed)) {
        result = true;
        // A delayed press only arms the hold here; Update runs its timer down.
        if (delayedPress && !m_pressed) {
            if (!m_holdArmed) {
                m_holdTimer = kHoldSeconds;
                m_holdArmed = true;
            }
        } else {
            m_pressed = true;
            pressedNow = true;
        }
    } else {
        m_pressed = false;
        m_hover = pointer.hover;
    }
    if (delayedPress) {
        // Once a slide has disarmed the hold, a scrolling touch can neither become a press nor
        // click on release.
        if (pointer.slide)
            m_holdArmed = false;
        if (!pressedNow && m_holdArmed && m_holdTimer <= 0.0f) {
            m_holdArmed = false;
            m_pressed = true;
            return true;
        }
    }
    return result;
}

void Button::Update(const UpdateInfo& info)
{
    if (disabled)
        m_selected = false;
    // HandleInput returns early for a barred button and would leave these flags standing, so they
    // are dropped here.
    if (hidden || InputBarred()) {
        m_selected = false;
        m_pressed = false;
        m_hover = false;
    }
    if (m_feedbackTimer > 0.0f)
        m_feedbackTimer -= info.dt;
    if (delayedPress && m_holdTimer > 0.0f) {
        m_holdTimer -= info.dt;
        if (m_pressed)
            m_holdArmed = false;
    }
    UpdateStateAnimation();
    Label::Update(info);
}

void Button::Draw(DrawContext& context)
{
    UpdateStateAnimation();
    Label::Draw(context);
}

bool Button::IsFocusable() const
{
    return !InputBarred() && !disabled && !hidden && (GetCreationFlags() & kNeverFocusable) == 0;
}

void Button::Activate()
{
    m_feedbackTimer = kFeedbackSeconds;
    Click();
}

void Button::PlayClickCue()
{
    MenuComponents* context = GetContext();
    if (!clickCue.empty() && context != nullptr && context->soundPlayer != nullptr)
        context->soundPlayer->Play(clickCue, 0, fpVector3(), 1.0f, 1.0f);
}

void Button::Click()
{
    PlayClickCue();
    if (frozen && !frozenCallbackAllowed)
        return;
    if (callback)
        callback();
}

int Button::ComputeState() const
{
    // Frozen outranks pressed, then toggled, then selected. Hover variants need their segment: a
    // toggled, selected and hovered button without "toggled_selected_hover" gives 6, not 7.
    const auto has = [this](int index) { return HasAnimation(kStateSegments[index]); };
    if (frozen) {
        if (m_selected)
            return m_hover && has(12) ? 12 : 11;
        return m_hover && has(10) ? 10 : 9;
    }
    if (m_pressed || m_feedbackTimer > 0.0f)
        return 8;
    if (toggled) {
        if (m_selected)
            return m_hover && has(7) ? 7 : 6;
        return m_hover && has(5) ? 5 : 4;
    }
    if (m_selected && !disabled && has(2))
        return m_hover && has(3) ? 3 : 2;
    return m_hover && has(1) ? 1 : 0;
}

void Button::UpdateStateAnimation()
{
    if (GetLayoutNode() == nullptr)
        return;
    const int state = ComputeState();
    if (state == m_state)
        return;
    // Stored before the segment check, so a missing segment leaves the previous one showing and is
    // not looked up again every frame.
    m_state = state;
    const char* name = kStateSegments[state];
    if (!HasAnimation(name))
        return;
    if (loopStates)
        PlayAnimation(name, true);
    else
        SetAnimation(name);
}

} // namespace vek
