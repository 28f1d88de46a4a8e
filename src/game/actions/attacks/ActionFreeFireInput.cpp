// The aimed shot's input: keys and stick for this frame's aim, and the aim gizmo the pointer taps or drags.
#include "game/actions/attacks/ActionFreeFire.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "game/actions/ActionContext.h"
#include "game/battle/Simulator.h"
#include "game/battle/actors/ActorActionSimulator.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/AimSimulator.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kStickDeadZone = 0.1f;
constexpr float kPhoneGizmoScale = 1.5f;

bool IsDirectAimOn()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool("Game.DirectAim");
}

// An action that is unknown or comes from touch reads as 0 here, so its deflection never reaches
// the stick and KeyAimInput falls back to the held state for it.
float AnalogueValue(const UserInput& input, std::string_view action)
{
    return input.IsKnownAndNotFromTouch(action) ? input.GetValue(action) : 0.0f;
}

// An analogue deflection turns by its square; a held key (or touch) by one.
float KeyAimInput(UserInput& input, std::string_view action)
{
    const float value = AnalogueValue(input, action);
    // Consumed ahead of the test on the deflection, so the action is taken for this frame even
    // when the analogue value decides the result.
    const bool held = input.ConsumeDown(action);
    // Half deflection gives 1.5 * 0.25 = 0.375 and full deflection 1.5, so a stick is finer than a
    // held key near its centre and faster at its end.
    if (value > 0.0f)
        return 1.5f * value * value;
    return held ? 1.0f : 0.0f;
}

// The push of the camera when the point is within the margin of the view's edge, 0..1 towards it.
fpVector2 EdgePan(const fpRect& view, fpVector2 point, float margin)
{
    const fpRect inner{view.x + margin, view.y + margin, view.width - 2.0f * margin,
                       view.height - 2.0f * margin};
    // The largest overshoot past the four inner edges counts, and the trailing 0 keeps the result
    // from going negative for a point well inside.
    const float outside = std::max(
        {inner.x - point.x, point.x - inner.Right(), inner.y - point.y, point.y - inner.Bottom(), 0.0f});
    if (outside <= 0.0f)
        return {0.0f, 0.0f};
    // The push points from the centre through the point, not square to the edge, so a point near a
    // corner pans diagonally.
    const fpVector2 centre(inner.x + inner.width / 2.0f, inner.y + inner.height / 2.0f);
    const fpVector2 away = point - centre;
    // A view narrower than twice the margin turns the inner rectangle inside out, and a point on
    // its centre can then count as outside. Without this test a zero vector would be normalized.
    if (away.LengthSquared() <= 0.0f)
        return {0.0f, 0.0f};
    // With a margin of 40, a point 10 past the inner edge pans at 0.25. The clamp holds the push
    // at 1 for points beyond the view itself.
    return Normalized(away) * std::clamp(outside / margin, 0.0f, 1.0f);
}

} // namespace

bool ActionFreeFire::IsGizmoUsable(const ActionContext& context) const
{
    const UserInterface& hud = context.Owner.GetUserInterface();
    // Not while the expanded minimap holds the pointer; the compact one leaves the battle its pointer.
    if (hud.IsMiniMapOpen())
        return false;
    if (context.TheWorld.FirstUnfinishedSequence())
        return false;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    return (options && options->AlwaysShowAimGizmo) || System::IsMouseAndKeyboard();
}

bool ActionFreeFire::HandleInput(UserInput& input, ActionContext& context)
{
    Actor& actor = context.TheActor;
    World& world = context.TheWorld;
    AimSimulator& aim = context.Owner.GetActorSimulator().GetAimSimulator();
    // The three outputs are built up with += or set only on some paths, so last frame's values
    // must be cleared before anything is read.
    KeyAimDelta = 0.0f;
    Stick = {0.0f, 0.0f};
    Pan = {0.0f, 0.0f};
    if (IsDirectAimOn()) {
        Stick.y += AnalogueValue(input, "move_down") - AnalogueValue(input, "move_up");
        Stick.x += AnalogueValue(input, "move_right") - AnalogueValue(input, "move_left");
    }
    // The dead zone is tested on both axes together: (0.08, 0.08) has length 0.113 and is kept,
    // although each axis alone is below 0.1.
    if (Stick.Length() < kStickDeadZone)
        Stick = {0.0f, 0.0f};
    // With both directions held, the later test for right wins.
    if (input.ConsumeDown("move_left"))
        actor.Facing = {-1.0f, 0.0f};
    if (input.ConsumeDown("move_right"))
        actor.Facing = {1.0f, 0.0f};
    KeyAimDelta += KeyAimInput(input, "move_down");
    KeyAimDelta -= KeyAimInput(input, "move_up");

    const fpVector2 pointer = TransformPoint(world.Camera.inverseView, input.pointer.position);
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options && options->AimMouseControl && world.AimTimer > 0.0f) {
        // Topped up to 1 on every call while it is still above 0, so under mouse control handling
        // input keeps the timer from running out.
        world.AimTimer = 1.0f;
        actor.AimGizmoShown = IsGizmoUsable(context);
        if (!actor.AimGizmoShown && !actor.AimPointSet)
            PlaceAimTargetAhead(context);
    }
    if (actor.AimGizmoShown) {
        if (Screen::IsPhone() && !PhoneScaleApplied) {
            GizmoScale = kPhoneGizmoScale;
            PhoneScaleApplied = true;
        }
        const float radius = GizmoScale * kGizmoRadius;
        const fpVector2 grip = pointer - actor.AimTargetPoint;
        const bool inside = grip.Length() < radius;
        bool pressed = input.pointer.pressed;
        // The hover flag is refreshed only while the pointer is up; during a press it keeps its
        // last value.
        if (!input.pointer.down) {
            actor.AimGizmoDragging = false;
            world.AimingTouchFlags[1] = inside && !(options && options->NoAimGizmoMouseHover);
        }
        // A release on the gizmo confirms the shot and ends input for this frame. It is tested
        // before the drag code, so letting go of a dragged gizmo also fires when the pointer is
        // still within the radius.
        if (input.pointer.released) {
            if (inside) {
                context.Owner.GetActorSimulator().GetActionSimulator().ConfirmCurrentAction(actor);
                return true;
            }
            pressed = false;
        }
        if (pressed && !actor.AimGizmoDragging && inside) {
            // Keeping the offset at which the gizmo was gripped stops its centre from jumping to
            // the pointer: gripped 3 units right of centre, it stays 3 units left of the pointer
            // throughout the drag.
            DragOffset = grip;
            actor.AimPointSet = true;
            actor.AimGizmoDragging = true;
        }
        if (actor.AimGizmoDragging) {
            world.AimingTouchFlags[0] = true;
            actor.AimTargetPoint = pointer - DragOffset;
            // Pan and facing both depend on the aim point, so they are worked out after it has
            // moved.
            Pan = EdgePan(world.Camera.visibleRect, actor.AimTargetPoint, kEdgePanMargin);
            aim.UpdateFacingFromAim(actor);
            return true;
        }
    }
    // A release that did not confirm places the gizmo's centre under the pointer, hence the zero
    // offset. The dragging flag set here is cleared by the next call that finds the gizmo shown
    // and the pointer up.
    if (input.pointer.released && IsGizmoUsable(context)) {
        world.AimingTouchFlags[0] = true;
        actor.AimGizmoShown = true;
        actor.AimTargetPoint = pointer;
        DragOffset = {0.0f, 0.0f};
        actor.AimPointSet = true;
        actor.AimGizmoDragging = true;
        world.AimTimer = 1.0f;
        aim.UpdateFacingFromAim(actor);
        return true;
    }
    return false;
}

} // namespace vek
