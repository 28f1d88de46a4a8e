#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"
#include "game/session/camera/CameraPanTarget.h"

#include <memory>

namespace vek {

class MenuDefinition;
struct UserInput;

// Moves a 2D camera by dragging, flicking, the four camera actions and, with mouse and keyboard, by the
// mouse resting at the view's edge. The owner forwards every input event and updates it once a frame.
class CameraPanController
{
public:
    // Drives the battle world's view-control block. The menu options come from the given row, the
    // game's "default" row unless a caller picks another; null leaves them all off.
    explicit CameraPanController(World& world, const MenuDefinition* menu = DefaultMenu());
    // Drives a camera directly, with axis snapping as the menu option "AxisSnapEnabled" says.
    static std::unique_ptr<CameraPanController> ForSpaceMap(Camera2D& camera, bool& panned,
                                                            const MenuDefinition* menu = DefaultMenu());
    CameraPanController(const CameraPanController&) = delete;
    CameraPanController& operator=(const CameraPanController&) = delete;

    void HandleInput(const UserInput& input);
    void Update(float dt);

    void SetEnabled(bool enabled);
    // Ends a drag but stays enabled, then drops the target's panned state.
    void Reset();
    void SetPanSpeed(float speed) { m_panSpeed = speed; }
    void SetResistance(float resistance) { m_resistance = resistance; }
    void SetResistanceDecrement(float perSecond) { m_resistanceDecrement = perSecond; }
    // 0 shows a resisting drag as a temporary offset; 1 eases the camera after the pointer.
    void SetOffsetMode(int mode) { m_offsetMode = mode; }
    void SetAxisSnap(bool snap) { m_axisSnap = snap; }

    bool IsPanning() const;
    bool IsDragging() const { return m_dragging; }
    bool HasSettled() const { return !m_dragging && m_hasPanned && m_settleTimer <= 0.0f; }

private:
    CameraPanController(std::unique_ptr<CameraPanTarget> target, const MenuDefinition* menu);
    static const MenuDefinition* DefaultMenu();
    bool MenuOption(bool MenuDefinition::*option) const;

    void ReadScreenFlags();
    void ReadAxes(const UserInput& input);
    void ReadPointer(const UserInput& input);
    void ScrollAtEdge(const UserInput& input);
    void UpdateDrag(float dt);
    void SnapAxes();
    fpVector2 AxisMotion(float dt);
    float Zoom() const;

    std::unique_ptr<CameraPanTarget> m_target;
    const MenuDefinition* m_menu;
    ConnectionHandle m_settingsConnection;

    bool m_enabled = false;
    bool m_axisSnap = false;
    float m_panSpeed = 0.0f;
    float m_axisSmoothingRate = 4.0f;
    float m_resistance = 0.0f;
    float m_resistanceDecrement = 0.0f;
    float m_resistanceProgress = 0.0f;
    float m_settleTimer = 0.0f;
    int m_offsetMode = 0;
    bool m_panActive = false;
    bool m_hasPanned = false;
    bool m_dragging = false;
    fpVector2 m_dragStart;
    fpVector2 m_dragAnchor;
    fpVector2 m_dragDelta;
    fpVector2 m_lastMouse;
    fpVector2 m_previousPointer;
    fpVector2 m_flickVelocity;
    fpVector2 m_axis;
    fpVector2 m_smoothedAxis;
    fpVector2 m_catchUpTarget;
    fpVector2 m_catchUpOffset;
    bool m_momentumAllowed = true;
    float m_dragFactor = 1.0f;
    bool m_axisFromTouch = false;
    bool m_smoothAxes = false;
    bool m_reanchor = false;
    bool m_fullscreen = false;
    bool m_keepInsideWindowed = false;
    bool m_keepInsideFullscreen = false;
};

} // namespace vek
