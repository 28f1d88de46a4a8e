/*
 * Turns drags, the wheel and the keyboard focus into a scroll target that the position follows as
 * a damped spring. HandleInput moves the target; Update then clamps it, advances the spring and
 * gives the children the pixel-snapped position as a negative offset. The clamping range is
 * measured with the children's scroll taken off, so it does not shift while the content moves.
 * m_manualScroll decides who leads: while it is set, the focused child no longer pulls the target.
 */
#include "engine/ui/widgets/ScrollArea.h"

#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/Scissor.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

float LengthSquared(const fpVector2& v)
{
    return v.x * v.x + v.y * v.y;
}

// Rectangles that merely touch do not overlap: a child whose top is at 300 is out of an area that
// ends at 300.
bool Overlaps(const fpRect& a, const fpRect& b)
{
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

} // namespace

ScrollArea::ScrollArea(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : MenuItem(context, parent, desc, node, 0)
{
    InitScrolling();
}

ScrollArea::ScrollArea(const fpRect& rect) : MenuItem(rect)
{
    InitScrolling();
}

void ScrollArea::InitScrolling()
{
    axis = fpVector2(0.0f, 1.0f);
    target = position = m_velocity = fpVector2();
    inputLocked = focusedOnTop = m_manualScroll = m_dragging = false;
    navigation = std::make_unique<MenuNavigation>(this);
    navigation->flags = MenuNavigation::kDefaultFlags;
}

// The right and bottom edges are outside, so two areas side by side do not both claim a point on
// their border.
bool ScrollArea::Inside(const fpVector2& point) const
{
    const fpRect& r = GetScreenRect();
    return point.x >= r.x && point.x < r.Right() && point.y >= r.y && point.y < r.Bottom();
}

bool ScrollArea::HandleInput(UserInput& input)
{
    // The shared pointer keeps the child alive through its own handler, even if that removes it
    // from the menu.
    const std::shared_ptr<MenuItem> focused = navigation->GetFocused();
    PointerState& pointer = input.pointer;
    if (inputLocked) {
        m_dragging = false;
    } else {
        if (!pointer.slide) {
            m_dragging = false;
        } else if (m_dragging) {
            m_manualScroll = true;
            // The content follows the pointer: with axis (0, 1), a delta of (3, 10) lowers
            // target.y by 10 and the velocity by 20, and x stays. Update clamps the result.
            target = target - (pointer.delta * axis);
            m_velocity = m_velocity - (pointer.delta * axis) * 2.0f;
            // No child may react to the pointer of a frame that scrolls.
            pointer.hover = pointer.down = pointer.pressed = pointer.released = false;
            pointer.tap = pointer.doubleTap = false;
        }
        if (Inside(pointer.position) && pointer.wheel != 0.0f) {
            m_manualScroll = true;
            m_velocity = m_velocity - axis * (pointer.wheel * kWheelKick);
            target = target - axis * (pointer.wheel * kWheelStep);
        }
    }
    bool result = false;
    // The focused child has first call on the input, then navigation, then the base class. When
    // navigation takes it, manual scrolling ends, so the next ClampScroll brings the focused child
    // into view.
    if (focused && focused->HandleInput(input)) {
        result = true;
    } else if (navigation->HandleInput(input)) {
        m_manualScroll = false;
        result = true;
    } else {
        result = MenuItem::HandleInput(input);
    }
    // Tested after the children had the input, so one that clears the slide flag, as a pressed
    // slider does, keeps the area still. The press position counts, so a slide that has already
    // left the area still starts a drag.
    if (!inputLocked && !m_dragging && Inside(pointer.pressPosition) && pointer.slide)
        m_dragging = true;
    return result;
}

void ScrollArea::Update(const UpdateInfo& info)
{
    navigation->Update();
    ClampScroll();
    const float dt = info.dt;
    const fpVector2 toTarget = target - position;
    // The power makes damping independent of the frame rate: two steps of half the time multiply
    // to the same factor as one full step. At a dt of 1/60 about 0.785 of the velocity remains.
    m_velocity = (m_velocity + toTarget * (dt * kStiffness)) * std::pow(kDampingPerSecond, dt);
    const float tolerance = std::max(Screen::GetGlobalPixelSize(), 1.0f);
    // Comes to rest when within one tolerance of the target and slower than three per second, the
    // 9 being 3 squared. Both tests are needed, or content passing the target at speed would stop
    // dead.
    if (LengthSquared(toTarget) <= tolerance * tolerance &&
        LengthSquared(m_velocity) <= 9.0f * tolerance * tolerance) {
        position = target;
        m_velocity = fpVector2();
    } else {
        position = position + m_velocity * dt;
    }
    ApplyScroll();
    MenuItem::Update(info);
}

void ScrollArea::ApplyScroll()
{
    const fpVector2 snapped = SnapToPixel(position);
    // A position of 30 moves the content up by 30, hence the sign. The offset is set before the
    // loop because the clipped test reads the scrolled screen rectangles.
    SetScrollOffset(fpVector2(-snapped.x, -snapped.y));
    const fpRect& area = GetScreenRect();
    for (const auto& child : GetChildren())
        child->clipped = !Overlaps(child->GetScreenRect(), area);
}

// For an area from y 100 to 300 and children from 100 to 450 before scrolling, the range in y is 0
// to 150. Content that fits gives an extent of 0, and content starting at 80 gives a low end of
// -20.
std::pair<fpVector2, fpVector2> ScrollArea::GetContentBounds() const
{
    if (GetChildren().empty())
        return {fpVector2(), fpVector2()};
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool first = true;
    for (const auto& child : GetChildren()) {
        const fpRect& r = child->GetScreenRect();
        const fpVector2& scroll = child->GetAccumulatedScroll();
        const float x = r.x - scroll.x, y = r.y - scroll.y;
        left = first ? x : std::min(left, x);
        top = first ? y : std::min(top, y);
        right = first ? x + r.width : std::max(right, x + r.width);
        bottom = first ? y + r.height : std::max(bottom, y + r.height);
        first = false;
    }
    const fpRect& area = GetScreenRect();
    const fpVector2 lo(std::min(left - area.x, 0.0f), std::min(top - area.y, 0.0f));
    const fpVector2 extent(std::max(right - left - area.width, 0.0f), std::max(bottom - top - area.height, 0.0f));
    return {lo, lo + extent};
}

void ScrollArea::ClampScroll()
{
    const std::shared_ptr<MenuItem> focused = navigation->GetFocused();
    // The screen position tells whether the child is out of view, and the unscrolled one gives the
    // target. In an area from y 100 to 300, a child at 350 with height 40 sets target.y to 390 -
    // 300 = 90.
    if (focused && !m_manualScroll) {
        const fpRect& area = GetScreenRect();
        const fpRect& c = focused->GetScreenRect();
        const fpVector2 u(c.x - focused->GetAccumulatedScroll().x, c.y - focused->GetAccumulatedScroll().y);
        if (c.y < area.y)
            target.y = u.y - area.y;
        if (c.Bottom() > area.Bottom())
            target.y = c.height + u.y - area.Bottom();
        if (c.x < area.x)
            target.x = u.x - area.x;
        if (c.Right() > area.Right())
            target.x = c.width + u.x - area.Right();
    }
    const auto [lo, hi] = GetContentBounds();
    target.x = std::min(std::max(target.x, lo.x), hi.x);
    target.y = std::min(std::max(target.y, lo.y), hi.y);
}

void ScrollArea::ResetScroll()
{
    // Cleared first, so that ClampScroll may follow the focused child. The children move at the
    // next ApplyScroll.
    m_manualScroll = false;
    ClampScroll();
    position = target;
    m_velocity = fpVector2();
}

void ScrollArea::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    // Whatever either batch holds is drawn under the clip it was added in.
    const auto flush = [&context] {
        if (context.quadBatch != nullptr) {
            context.quadBatch->End();
            context.quadBatch->Begin(kBlendAlpha, nullptr, fpMatrix4::Identity());
        }
        if (context.primitiveBatch != nullptr) {
            context.primitiveBatch->End();
            context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
        }
    };
    // Sends out what was gathered before this area, which its scissor must not cut. The second
    // flush has to come before the scissor is switched off, or the children would be drawn uncut.
    flush();
    std::shared_ptr<MenuItem> onTop;
    // The focused child is hidden during the base draw and drawn after it, above its siblings. One
    // that was hidden already is left alone, so restoring the flag does not reveal it.
    if (focusedOnTop) {
        onTop = navigation->GetFocused();
        if (onTop && !onTop->hidden)
            onTop->hidden = true;
        else
            onTop.reset();
    }
    SetScissorRect(GetScreenRect(), context.GetScreen());
    MenuItem::Draw(context);
    if (onTop) {
        onTop->hidden = false;
        onTop->Draw(context);
    }
    flush();
    DisableScissor();
}

} // namespace vek
