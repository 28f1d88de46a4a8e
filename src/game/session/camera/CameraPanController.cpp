/*
 * Turns camera buttons, pointer drags and screen-edge contact into movement of a pan target, which
 * stands for either the battle or the space map camera. HandleInput records the wanted axis and
 * the drag state; Update then applies them and clears the axis, so input has to be read again
 * before the next Update. A drag takes over the whole update; otherwise the leftover offset, the
 * flick and the axis motion are applied in turn.
 */
#include "game/session/camera/CameraPanController.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/input/UserInput.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/camera/Camera2D.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

constexpr float kUnknownMouse = 10000000000.0f;
constexpr float kEdgeDistance = 2.0f;
constexpr float kSettleSeconds = 0.5f;

// Marks that no position is known yet; ReadPointer replaces it with the first one it sees, so that
// one does not count as movement.
const fpVector2 kMouseUnknown{kUnknownMouse, kUnknownMouse};
// Differs from real pointer positions, so the moved test in ScrollAtEdge keeps passing while the
// pointer rests at an edge.
const fpVector2 kMouseUsedUp{-kUnknownMouse, -kUnknownMouse};

bool SettingOn(const char* key)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool(key);
}

// Movement counts only while hovering; the wheel and the button states count regardless.
bool HasPointerActivity(const PointerState& pointer)
{
    return pointer.wheel != 0.0f || pointer.down || pointer.pressed || pointer.released ||
           (pointer.hover && (pointer.delta.x != 0.0f || pointer.delta.y != 0.0f));
}

bool IsZero(const fpVector2& v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

} // namespace

CameraPanController::CameraPanController(World& world, const MenuDefinition* menu)
    : CameraPanController(std::make_unique<BattleCameraPanTarget>(world), menu)
{
}

std::unique_ptr<CameraPanController> CameraPanController::ForSpaceMap(Camera2D& camera, bool& panned,
                                                                      const MenuDefinition* menu)
{
    std::unique_ptr<CameraPanController> controller(
        new CameraPanController(std::make_unique<SpaceCameraPanTarget>(camera, panned), menu));
    controller->m_axisSnap = controller->MenuOption(&MenuDefinition::AxisSnapEnabled);
    return controller;
}

const MenuDefinition* CameraPanController::DefaultMenu()
{
    return MenuDefinition::GetDefault();
}

bool CameraPanController::MenuOption(bool MenuDefinition::*option) const
{
    return m_menu && m_menu->*option;
}

CameraPanController::CameraPanController(std::unique_ptr<CameraPanTarget> target, const MenuDefinition* menu)
    : m_target(std::move(target)), m_menu(menu)
{
    if (SettingsHandler* settings = SettingsHandler::Instance())
    {
        // Re-reads the flags when a setting under "Screen." changes, so the input code can use
        // cached values.
        m_settingsConnection = settings->GetAnyChangedEvent().Connect(
            [this](const std::string& key, const Variant&, const Variant&) {
                if (key.starts_with("Screen."))
                    ReadScreenFlags();
            });
    }
    ReadScreenFlags();
    m_lastMouse = kMouseUnknown;
    // With acceleration on, a 10 unit drag counts as 12.
    m_dragFactor = MenuOption(&MenuDefinition::CameraPanAcceleration) ? 1.2f : 1.0f;
}

void CameraPanController::ReadScreenFlags()
{
    m_fullscreen = SettingOn("Screen.Fullscreen");
    // Without the menu's edge scrolling both flags stay false, whatever the settings say.
    const bool edgeScrolling = MenuOption(&MenuDefinition::MouseEdgeScrolling);
    m_keepInsideWindowed = edgeScrolling && SettingOn("Screen.KeepMouseInsideWindowed");
    m_keepInsideFullscreen = edgeScrolling && SettingOn("Screen.KeepMouseInsideFullscreen");
}

void CameraPanController::HandleInput(const UserInput& input)
{
    // Axes go first because ScrollAtEdge gives way to an axis already set in this call. They are
    // also read while disabled; only the pointer is ignored then.
    ReadAxes(input);
    if (m_enabled)
        ReadPointer(input);
}

void CameraPanController::ReadAxes(const UserInput& input)
{
    m_axisFromTouch = false;
    auto value = [&](const char* action) {
        // A touch button has no strength, so it counts as fully pressed.
        if (input.IsFromTouch(action))
        {
            m_axisFromTouch = true;
            return 1.0f;
        }
        return input.GetValue(action);
    };
    const float left = value("camera_left");
    const float right = value("camera_right");
    const float up = value("camera_up");
    const float down = value("camera_down");
    // Positive y is down, as on the screen.
    m_axis = {right - left, down - up};
    if (m_axisFromTouch)
        m_axis *= 0.9f;
    else if (m_axis.LengthSquared() > 1.0f)
        m_axis = Normalized(m_axis);
    if (!IsZero(m_axis))
    {
        m_smoothAxes = m_axisFromTouch;
        // Makes a resting pointer count as unmoved, so edge scrolling does not resume after button
        // input until the pointer moves.
        m_lastMouse = m_previousPointer;
    }
    else
    {
        m_smoothAxes = true;
    }
}

void CameraPanController::ReadPointer(const UserInput& input)
{
    const PointerState& pointer = input.pointer;
    const fpVector2 p = pointer.position;
    // Set by UpdateDrag when a pan breaks loose in offset mode 1; the drag is then measured from
    // here on.
    if (m_reanchor)
    {
        m_dragAnchor = p;
        m_reanchor = false;
    }
    if (pointer.pressed)
    {
        m_dragging = true;
        m_dragAnchor = p;
        m_hasPanned = false;
    }
    // A drag needs a press first, so a button still held after SetEnabled(false) does not start
    // one.
    if (pointer.down && m_dragging)
    {
        // Anchor minus pointer, so the world follows the pointer: dragging from 100 to 80 moves
        // the camera by +20 before the factor and zoom.
        m_dragDelta = (m_dragAnchor - p) * m_dragFactor;
        const fpVector2 motion = pointer.slide ? m_previousPointer - p : fpVector2();
        if (!IsZero(motion))
            m_flickVelocity = motion;
        else
            m_flickVelocity *= 0.8f;
    }
    else
    {
        m_hasPanned = false;
        m_dragging = false;
    }
    m_previousPointer = p;
    if (m_lastMouse.x == kUnknownMouse && m_lastMouse.y == kUnknownMouse)
        m_lastMouse = p;
    if (System::IsMouseAndKeyboard())
        ScrollAtEdge(input);
    else
        m_lastMouse = p;
}

void CameraPanController::ScrollAtEdge(const UserInput& input)
{
    const PointerState& pointer = input.pointer;
    const fpVector2 p = pointer.position;
    const bool keepInside = m_fullscreen ? m_keepInsideFullscreen : m_keepInsideWindowed;
    const bool moved = p.x != m_lastMouse.x || p.y != m_lastMouse.y;
    if (!keepInside || !moved || !IsZero(m_axis) || m_dragging)
        return;
    // Lets scrolling continue on later calls without pointer movement.
    m_lastMouse = kMouseUsedUp;
    const fpRect& viewport = m_target->GetCamera().viewport;
    if (p.y - viewport.y < kEdgeDistance)
        m_axis.y = -1.0f;
    else if (viewport.y + viewport.height - p.y < kEdgeDistance)
        m_axis.y = 1.0f;
    if (p.x - viewport.x < kEdgeDistance)
        m_axis.x = -1.0f;
    else if (viewport.x + viewport.width - p.x < kEdgeDistance)
        m_axis.x = 1.0f;
    if (IsZero(m_axis))
        return;
    m_smoothAxes = true;
    m_hasPanned = true;
    if (HasPointerActivity(pointer))
        m_settleTimer = kSettleSeconds;
}

float CameraPanController::Zoom() const
{
    return m_target->GetCamera().zoom;
}

void CameraPanController::Update(float dt)
{
    m_target->CountDownHold(dt);
    // Once the target is no longer panned, the next drag has to overcome the resistance again.
    if (!m_target->IsPanned())
        m_panActive = false;
    if (m_dragging)
    {
        UpdateDrag(dt);
        return;
    }
    m_resistanceProgress = 0.0f;
    if (!IsZero(m_dragDelta) && m_offsetMode == 0)
    {
        // Decays by time rather than by frame, leaving 0.1% after one second. The cut-off below
        // ends the approach at exactly zero.
        m_dragDelta *= std::pow(0.001f, dt);
        if (std::fabs(m_dragDelta.x) < 0.001f)
            m_dragDelta.x = 0.0f;
        if (std::fabs(m_dragDelta.y) < 0.001f)
            m_dragDelta.y = 0.0f;
        m_target->SetTemporaryOffset(m_dragDelta);
    }
    // A flick needs a pan that broke loose; the velocity is a per-update step, and only its decay
    // depends on dt.
    if (m_panActive && m_momentumAllowed && std::fabs(m_flickVelocity.x) + std::fabs(m_flickVelocity.y) > 0.1f)
    {
        m_target->SetPosition(m_target->GetPosition() + m_flickVelocity);
        m_flickVelocity *= std::pow(0.00001f, dt);
    }
    else
    {
        m_flickVelocity = {};
    }
    if (m_axisSnap)
        SnapAxes();
    const fpVector2 motion = AxisMotion(dt);
    if (IsZero(motion))
    {
        m_target->SetPanLock(m_dragging);
    }
    else
    {
        m_target->SetPanLock(true);
        m_target->SetPanned(true);
        m_target->SetPosition(m_target->GetPosition() + motion);
    }
    // Cleared so that a direction does not outlive the input that set it.
    m_axis = {};
    m_settleTimer = std::max(m_settleTimer - dt, 0.0f);
}

void CameraPanController::UpdateDrag(float dt)
{
    if (m_resistance != 0.0f)
        m_resistanceProgress += m_resistanceDecrement / m_resistance * dt;
    // The radius shrinks the longer the drag lasts: a resistance of 20 gives 15 at progress 0.5
    // and 0 from progress 1 on. A resistance of 0 lets the first movement pan.
    const float radius =
        std::max(m_resistance - m_resistance * m_resistanceProgress * m_resistanceProgress, 0.0f);
    // Inside the radius the camera only gives way by a temporary offset in mode 0; in other modes
    // it stays put and may not flick.
    if (!m_panActive && m_dragDelta.Length() <= radius)
    {
        if (m_offsetMode == 0)
            m_target->SetTemporaryOffset(m_dragDelta / Zoom());
        else
            m_momentumAllowed = false;
        return;
    }
    m_panActive = true;
    if (!m_hasPanned)
    {
        m_hasPanned = true;
        // The drag delta is measured from the anchor, so it is added to this fixed start instead
        // of the current position, which would count it repeatedly.
        m_dragStart = m_target->GetPosition();
        if (m_offsetMode == 1)
        {
            // Mode 1 moves the distance covered so far into a catch-up target, so the camera eases
            // over it instead of jumping when the resistance breaks.
            m_catchUpTarget = m_dragDelta;
            m_catchUpOffset = {};
            m_dragDelta = {};
            m_reanchor = true;
        }
    }
    // Screen distance becomes world distance: 40 units at zoom 2 move the camera by 20.
    fpVector2 position = m_dragStart + m_dragDelta / Zoom();
    if (m_offsetMode == 1)
    {
        // Covers 99% of the remaining catch-up per second.
        m_catchUpOffset += (m_catchUpTarget - m_catchUpOffset) * (1.0f - std::pow(0.01f, dt));
        m_momentumAllowed = true;
        position += m_catchUpOffset;
    }
    m_target->SetPosition(position);
    m_target->SetPanned(true);
    m_target->SetTemporaryOffset({});
    // Leaves nothing for Update to ease back as an offset after release.
    m_dragDelta = {};
}

void CameraPanController::SnapAxes()
{
    const float ax = std::fabs(m_axis.x);
    const float ay = std::fabs(m_axis.y);
    // Weakens a component below 0.3, more so when the other one is strong. At 0.15 beside 0.6, e
    // is 0.5 and f is 1, giving 0.15 * 0.5 * 0.5 = 0.0375; beside 0.3 or less it gives 0.075.
    auto snap = [](float a, float magnitude, float other) {
        if (magnitude >= 0.3f)
            return a;
        const float e = 1.0f - magnitude / 0.3f;
        const float f = std::clamp((other - 0.3f) / 0.3f, 0.0f, 1.0f);
        return a * (1.0f - e) * (1.0f - e * f);
    };
    m_axis = {snap(m_axis.x, ax, ay), snap(m_axis.y, ay, ax)};
}

fpVector2 CameraPanController::AxisMotion(float dt)
{
    // Unsmoothed input moves at once and leaves m_smoothedAxis as it is.
    if (!m_smoothAxes || m_axisSmoothingRate <= 0.0f)
        return m_axis * m_panSpeed * dt;
    const fpVector2 difference = m_axis - m_smoothedAxis;
    const float distance = difference.Length();
    if (distance > 0.0f)
    {
        float rate = m_axisSmoothingRate * 1.7f;
        const float smoothedLength = m_smoothedAxis.Length();
        if (smoothedLength > 0.0f)
        {
            const float cosine = Dot(m_smoothedAxis, difference) / (smoothedLength * distance);
            // Slowing down or reversing is quicker than speeding up: straight against the motion
            // the cosine is -1 and the rate grows 3.5 times.
            if (cosine < 0.0f)
                rate *= 1.0f - 2.5f * cosine;
        }
        // The clamp stops the step at the target, so a long frame cannot overshoot.
        m_smoothedAxis += difference * std::clamp(rate * dt / distance, 0.0f, 1.0f);
    }
    return m_smoothedAxis * m_panSpeed * dt;
}

bool CameraPanController::IsPanning() const
{
    return m_dragging || !IsZero(m_axis);
}

void CameraPanController::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled)
        return;
    if (m_dragging)
    {
        m_dragging = false;
    }
    else if (m_hasPanned)
    {
        m_lastMouse = m_previousPointer;
        m_axis = {};
        m_smoothedAxis = {};
    }
    m_hasPanned = false;
}

void CameraPanController::Reset()
{
    if (m_enabled)
    {
        // Borrows the cleanup of disabling, then restores the flag directly. A disabled controller
        // stays disabled.
        SetEnabled(false);
        m_enabled = true;
    }
    m_target->SetPanLock(false);
    m_target->SetPanned(false);
}

} // namespace vek
