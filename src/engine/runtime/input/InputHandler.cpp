/*
 * Turns button codes and axis values into per-action state and hands it out once a frame. The
 * Inject methods gather flags and values in m_input; Update then completes them, emits the input
 * event and wipes them for the next frame, so held inputs must be injected again each frame.
 * Buttons reach actions through the top-most active context that has the code, while an axis picks
 * its context by dead zone. Axis directions have no release call, so Update finds their releases
 * by comparing m_axisHeldBefore with m_axisHeldNow.
 */
#include "engine/runtime/input/InputHandler.h"

#include "engine/foundation/math/CompassDirection.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputDisplayName.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Both are in the unit of Update's dt: with a press at 0, repeats fall due at about 0.4, 0.47 and
// 0.54.
constexpr float kFirstRepeatDelay = 0.4f;
constexpr float kRepeatInterval = 0.07f;
// A stick or trigger beyond this magnitude holds its direction code.
constexpr float kDirectionThreshold = 0.3f;

void RaiseValue(ActionState& state, float value)
{
    // Several inputs may drive one action in a frame, and the strongest wins: after 0.7, a 0.2
    // changes nothing. Values above 1 are cut to 1.
    state.value = std::min(std::max(state.value, value), 1.0f);
}

// The direction code an analogue axis value holds; kButtonNone for the pointer axes.
ButtonEnum DirectionCode(AxisEnum axis, float value)
{
    // On the Y axes negative is up. Zero counts as positive, but InjectAxis holds a code only
    // beyond kDirectionThreshold.
    const bool negative = value < 0.0f;
    switch (axis) {
    case kAxisGamepadAnalogueLeftX:
        return negative ? kButtonGamepadLeftStickLeft : kButtonGamepadLeftStickRight;
    case kAxisGamepadAnalogueLeftY:
        return negative ? kButtonGamepadLeftStickUp : kButtonGamepadLeftStickDown;
    case kAxisGamepadAnalogueRightX:
        return negative ? kButtonGamepadRightStickLeft : kButtonGamepadRightStickRight;
    case kAxisGamepadAnalogueRightY:
        return negative ? kButtonGamepadRightStickUp : kButtonGamepadRightStickDown;
    case kAxisGamepadTriggerLeft:
        return kButtonGamepadLeftTrigger;
    case kAxisGamepadTriggerRight:
        return kButtonGamepadRightTrigger;
    default:
        return kButtonNone;
    }
}

bool IsGamepadInput(const std::string& input)
{
    return input.compare(0, 8, "Gamepad.") == 0;
}

// The active contexts from the top down, then every live action: down, pressed, released and repeat
// ("d + - r", "_" when clear) and its value.
std::string FormatDebugOverlay(const std::vector<std::shared_ptr<InputContext>>& active,
                               const UserInput& input)
{
    std::string text = "-Contexts-\n";
    for (size_t index = active.size(); index-- > 0;)
        text += (boost::format("%1%. %2%\n") % index % active[index]->GetName()).str();
    text += "\n-Actions-\n";
    input.ForEachAction([&text](const ActionState& state) {
        if ((state.flags & kActionTriggerMask) == 0 && state.value <= 0.0f)
            return;
        const auto mark = [&state](uint32_t flag, const char* set) {
            return state.flags & flag ? set : "_ ";
        };
        text += (boost::format("%1%: %2%%3%%4%%5%%6$.2f\n") % state.name % mark(kActionDown, "d ") %
                 mark(kActionPressed, "+ ") % mark(kActionReleased, "- ") % mark(kActionRepeat, "r ") %
                 state.value)
                    .str();
    });
    return text;
}

} // namespace

InputHandler::InputHandler() : m_contexts(16)
{
    // Built and dropped: no debug menu collects them yet. There is no rumble output to test.
    DebugOption(DebugOption::kToggle, "input", "system");
    DebugOption(DebugOption::kButton, "rumbleTest", "system");
}

InputHandler::~InputHandler() = default;

void InputHandler::AddContext(const std::shared_ptr<InputContext>& context)
{
    // Only the registry changes: a context already on the active stack stays there until
    // deactivated, even when another now has its name.
    m_contexts[context->GetName()] = context;
}

void InputHandler::ActivateContext(const std::string& name)
{
    const auto found = m_contexts.find(name);
    if (found == m_contexts.end()) {
        LogHandler::Log(LogChannel::kInput, LogHandler::kWarning,
                        "Input context '" + name + "' is not registered and cannot be activated");
        return;
    }
    // Duplicates are allowed: a context activated twice is on the stack twice and needs two
    // deactivations to go.
    m_active.push_back(found->second);
    m_contextsChanged = true;
}

void InputHandler::DeactivateContext(const std::string& name)
{
    const auto found = std::find_if(m_active.rbegin(), m_active.rend(),
                                    [&name](const auto& context) { return context->GetName() == name; });
    if (found == m_active.rend())
        return;
    // A reverse iterator's base() points one past its element, so the iterator is stepped on
    // first. In {a, b, a} this erases the last a and keeps the order of the others.
    m_active.erase(std::next(found).base());
    m_contextsChanged = true;
}

std::shared_ptr<InputContext> InputHandler::GetContext(const std::string& name) const
{
    const auto found = m_contexts.find(name);
    return found == m_contexts.end() ? nullptr : found->second;
}

bool InputHandler::GetInputDisplayName(const std::string& input, std::string& out) const
{
    // Without vek:: the name would find this member, which would call itself without end.
    return vek::GetInputDisplayName(input, out);
}

// The top-most context with an entry for the code takes it alone; those beneath are not asked. The
// result refers to m_scratch, which the next Resolve or InjectKey overwrites, so it must not be
// kept.
const std::vector<std::string>& InputHandler::Resolve(ButtonEnum code)
{
    m_scratch.clear();
    for (auto context = m_active.rbegin(); context != m_active.rend(); ++context) {
        if ((*context)->GetActionsForInput(code, m_scratch))
            break;
    }
    return m_scratch;
}

void InputHandler::InjectPress(ButtonEnum code)
{
    m_buttonEvent.Emit(code);
    for (const std::string& action : Resolve(code)) {
        ActionState& state = m_input.GetAction(action);
        // The press counts as the first repeat, so an action that steps on repeats reacts at once
        // and steps again after kFirstRepeatDelay.
        state.flags |= kActionDown | kActionPressed | kActionRepeat | kActionFromPointer;
        state.repeatTimer = kFirstRepeatDelay;
        RaiseValue(state, 1.0f);
    }
}

void InputHandler::InjectRelease(ButtonEnum code)
{
    for (const std::string& action : Resolve(code))
        m_input.GetAction(action).flags |= kActionReleased;
}

void InputHandler::InjectDown(ButtonEnum code, bool held)
{
    if (!held)
        return;
    for (const std::string& action : Resolve(code)) {
        ActionState& state = m_input.GetAction(action);
        // Neither the pressed flag nor the timer is set here, so the repeat delay started by
        // InjectPress runs on while the button is held.
        state.flags |= kActionDown | kActionFromPointer;
        RaiseValue(state, 1.0f);
    }
}

bool InputHandler::InjectAxis(AxisEnum axis, float value)
{
    if (m_active.empty())
        return false;
    const float magnitude = std::fabs(value);
    auto context = m_active.rbegin();
    AxisSensitivity curve;
    if ((*context)->GetSensitivity(axis, curve)) {
        bool shaped = true;
        // Each context whose dead zone holds the magnitude passes the axis down. With dead zones
        // 0.5 and 0.1, a 0.3 skips the first context and is shaped by the second. A context
        // without a curve takes the raw value.
        while (magnitude < curve.deadZone) {
            if (++context == m_active.rend()) {
                // Inside every dead zone the axis rests at 0, not at its last value outside.
                m_input.axes[axis] = 0.0f;
                return false;
            }
            if (!(*context)->GetSensitivity(axis, curve)) {
                shaped = false;
                break;
            }
        }
        if (shaped)
            value = std::copysign(ApplyAxisResponse(curve, magnitude), value);
    }
    m_input.axes[axis] = value;
    const ButtonEnum code = DirectionCode(axis, value);
    // The threshold is applied to the shaped value. At or below it the bound actions still get
    // their analogue value, but are not held down.
    if (code != kButtonNone)
        InjectKey(code, std::fabs(value) > kDirectionThreshold, **context, std::fabs(value));
    return true;
}

void InputHandler::InjectKey(ButtonEnum code, bool down, const InputContext& context, float value)
{
    if (code == kButtonNone)
        return;
    if (down)
        m_buttonEvent.Emit(code);
    m_scratch.clear();
    context.GetActionsForInput(code, m_scratch);
    const auto before = m_axisHeldBefore.find(code);
    for (const std::string& action : m_scratch) {
        ActionState& state = m_input.GetAction(action);
        RaiseValue(state, value);
        if (!down)
            continue;
        m_axisHeldNow[code].insert(action);
        // With values 0.5, 0.5 and 0.1 over three frames, the first gives pressed, the second only
        // down, and the third is not recorded as held, so Update reports a release.
        if (before == m_axisHeldBefore.end() || !before->second.contains(action)) {
            state.flags |= kActionDown | kActionPressed | kActionRepeat;
            state.repeatTimer = kFirstRepeatDelay;
        }
        state.flags |= kActionDown;
    }
}

void InputHandler::Update(float dt)
{
    bool changed = std::exchange(m_contextsChanged, false);
    for (const auto& context : m_active)
        changed = context->TakeDirty() || changed;
    if (changed)
        UpdateAvailability();

    AdvanceRepeats(dt);
    m_input.pointer.AdvanceTime(dt);
    if (m_debugOverlay)
        ShowDebugOverlay();
    m_input.pointer.Update(m_input);

    // An action held under a code last frame but not this one gets its release here, before the
    // emit, so that listeners see it in this frame.
    for (const auto& [code, actions] : m_axisHeldBefore) {
        const auto now = m_axisHeldNow.find(code);
        for (const std::string& action : actions) {
            if (now == m_axisHeldNow.end() || !now->second.contains(action))
                m_input.GetAction(action).flags |= kActionReleased;
        }
    }
    m_inputEvent.Emit(m_input);

    m_input.ForEachAction([](ActionState& state) {
        // Availability has to outlast the frame, since it is worked out only after a change. The
        // repeat timer is left alone too, so held actions go on counting.
        state.flags &= kActionAvailable;
        state.value = 0.0f;
    });
    m_axisHeldBefore = std::move(m_axisHeldNow);
    // A moved-from container is in an unspecified state, so it is emptied explicitly before the
    // next frame fills it.
    m_axisHeldNow.clear();
}

void InputHandler::UpdateAvailability()
{
    const bool gamepad = IsGamepadDevice(m_input.device);
    std::vector<const std::string*> available;
    for (const auto& context : m_active) {
        for (const auto& [action, inputs] : context->GetActionInputs()) {
            // An action bound to "Key.Space, Gamepad.A" matches with either kind of device; one
            // with an empty list matches with none.
            const bool matches =
                std::any_of(inputs.begin(), inputs.end(),
                            [gamepad](const std::string& input) { return IsGamepadInput(input) == gamepad; });
            if (matches)
                available.push_back(&action);
        }
    }
    m_input.ForEachAction(
        [](ActionState& state) { state.flags &= ~static_cast<uint32_t>(kActionAvailable); });
    for (const std::string* action : available)
        m_input.GetAction(*action).flags |= kActionAvailable;
}

void InputHandler::AdvanceRepeats(float dt)
{
    m_input.ForEachAction([dt](ActionState& state) {
        if ((state.flags & kActionDown) == 0)
            return;
        state.repeatTimer -= dt;
        if (state.repeatTimer <= 0.0f) {
            state.flags |= kActionRepeat;
            // Adding the interval instead of setting it carries the overshoot along: a timer at
            // -0.01 goes to 0.06. At most one repeat comes per frame.
            state.repeatTimer += kRepeatInterval;
        }
    });
}

void InputHandler::ShowDebugOverlay() const
{
    const std::shared_ptr<DebugDraw> draw = GetDebugDraw();
    if (!draw)
        return;
    // One debug draw per screen, so a screen exists; the touch screen is the last one.
    const Screen& screen = Screen::Get(Screen::GetCount() - 1);
    draw->AddMessage(FormatDebugOverlay(m_active, m_input), screen.visibleRect, kCompassNorthWest,
                     0xffffffffu, 0.0f);
}

} // namespace vek
