/*
 * Holds the focus as an index into the owner's live child list and checks it on each read, so an
 * index out of range or a child no longer focusable reads as no focus. Input becomes a unit
 * direction, the siblings' rectangles are tested against rays from the focused child's centre, and
 * the winner goes through SetFocus, which deselects the old child before selecting the new one.
 * Update then brings the index back in line with children that report themselves selected, and
 * replaces a focus that was lost.
 */
#include "engine/ui/menus/MenuNavigation.h"

#include "engine/foundation/math/fpRect.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuInput.h"
#include "engine/ui/menus/MenuItem.h"

#include <array>
#include <cmath>
#include <optional>

namespace vek {
namespace {

constexpr float kRayLength = 10000.0f;

float Length(const fpVector2& v)
{
    return std::sqrt(Dot(v, v));
}

fpVector2 Centre(const fpRect& r)
{
    return fpVector2(r.x + r.width / 2, r.y + r.height / 2);
}

// Solves a0 + r*t = b0 + s*u with cross products; the segments meet when t and u both lie in 0..1,
// end points included. For (0,0)-(10,0) against (5,-5)-(5,5) the denominator is 100, t and u are
// 0.5 and the result is (5,0).
std::optional<fpVector2> SegmentsMeet(const fpVector2& a0, const fpVector2& a1, const fpVector2& b0,
                                      const fpVector2& b1)
{
    const fpVector2 r = a1 - a0, s = b1 - b0;
    const float denominator = r.x * s.y - r.y * s.x;
    // Parallel, collinear and zero-length segments all end here, which also keeps the divisions
    // below from dividing by zero.
    if (denominator == 0.0f)
        return std::nullopt;
    const fpVector2 q = b0 - a0;
    const float t = (q.x * s.y - q.y * s.x) / denominator;
    const float u = (q.x * r.y - q.y * r.x) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return std::nullopt;
    return fpVector2(a0.x + r.x * t, a0.y + r.y * t);
}

// Where the segment meets the rectangle's outline, the edges tried top, left, bottom, right.
std::optional<fpVector2> SegmentHitsRect(const fpVector2& from, const fpVector2& to, const fpRect& rect)
{
    // Cheap rejection by bounding box; touching an edge still passes. A segment wholly inside the
    // rectangle passes too, but then meets no edge and gives no hit.
    if (std::max(from.x, to.x) < rect.x || std::min(from.x, to.x) > rect.Right() ||
        std::max(from.y, to.y) < rect.y || std::min(from.y, to.y) > rect.Bottom())
        return std::nullopt;
    const fpVector2 topLeft(rect.x, rect.y), topRight(rect.Right(), rect.y);
    const fpVector2 bottomLeft(rect.x, rect.Bottom()), bottomRight(rect.Right(), rect.Bottom());
    const std::array<std::array<fpVector2, 2>, 4> edges = {
        {{topLeft, topRight}, {topLeft, bottomLeft}, {bottomLeft, bottomRight}, {topRight, bottomRight}}};
    for (const auto& edge : edges)
        if (const auto hit = SegmentsMeet(from, to, edge[0], edge[1]))
            return hit;
    return std::nullopt;
}

// Keeps the first child reaching the best measure; ties keep the earlier one.
struct Candidate
{
    std::shared_ptr<MenuItem> child;
    float measure = 0.0f;

    void Offer(const std::shared_ptr<MenuItem>& item, float value, bool smallest)
    {
        // The first offer is taken whatever its value, so the initial measure of 0 never competes.
        if (!child || (smallest ? value < measure : value > measure)) {
            child = item;
            measure = value;
        }
    }
};

} // namespace

// The index is not tied to a particular child: when the list shifts, the same index means
// whichever child now stands there.
std::shared_ptr<MenuItem> MenuNavigation::GetFocused() const
{
    const auto& children = m_owner->GetChildren();
    if (m_focusedIndex < 0 || m_focusedIndex >= static_cast<int32_t>(children.size()))
        return nullptr;
    const auto& child = children[static_cast<size_t>(m_focusedIndex)];
    return child->IsFocusable() ? child : nullptr;
}

// A null or foreign child leaves nothing focused and gives false. Focusability is not checked
// here, so focusing an unfocusable child returns true although GetFocused then gives null.
bool MenuNavigation::SetFocus(const std::shared_ptr<MenuItem>& child)
{
    ClearFocus();
    const auto& children = m_owner->GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
        if (child && children[i] == child) {
            // Set before Select, so a child that asks for the focus from inside Select already
            // finds itself there.
            m_focusedIndex = static_cast<int32_t>(i);
            child->Select();
            return true;
        }
    return false;
}

bool MenuNavigation::FocusFirst()
{
    for (const auto& child : m_owner->GetChildren())
        if (child->IsFocusable())
            return SetFocus(child);
    return false;
}

// A child that is no longer focusable gets no Deselect from here, since GetFocused hides it; the
// index is reset all the same.
void MenuNavigation::ClearFocus()
{
    if (const auto focused = GetFocused())
        focused->Deselect();
    m_focusedIndex = -1;
}

void MenuNavigation::Reselect()
{
    if (const auto focused = GetFocused())
        focused->Select();
    else
        FocusFirst();
}

bool MenuNavigation::Move(const fpVector2& direction)
{
    const auto focused = GetFocused();
    if (!focused)
        return FocusFirst();
    // With no neighbour the focus stays where it is and the result is false.
    const auto neighbour = FindNeighbour(*focused, direction, flags);
    return neighbour && SetFocus(neighbour);
}

std::shared_ptr<MenuItem> MenuNavigation::FindNeighbour(const MenuItem& from, const fpVector2& d,
                                                        int32_t navigationFlags) const
{
    // Local rectangles are enough, because the candidates are all children of the same owner.
    const fpVector2 c = Centre(from.GetRect());
    const fpVector2 ahead(c.x + kRayLength * d.x, c.y + kRayLength * d.y);
    const fpVector2 behind(c.x - kRayLength * d.x, c.y - kRayLength * d.y);
    Candidate forward, wrap, near, far;
    for (const auto& child : m_owner->GetChildren()) {
        if (child.get() == &from || !child->IsFocusable())
            continue;
        const fpRect& rect = child->GetRect();
        // Each child lands in one group at most: crossed by the ray ahead, crossed by the ray
        // behind, or off both rays but still ahead.
        if (const auto hit = SegmentHitsRect(c, ahead, rect)) {
            forward.Offer(child, Length(*hit - c), true);
        } else if (const auto back = SegmentHitsRect(c, behind, rect)) {
            // The farthest child behind wins, which is the opposite end of the row. With 50-wide
            // children at x 0, 100 and 200, moving right from the last measures 225 to the first
            // and 125 to the second, so the first is the wrap target.
            wrap.Offer(child, Length(*back - c), false);
        } else {
            const fpVector2 v = Centre(rect) - c;
            // For a unit direction the dot product is the distance ahead, so a centre must lie
            // more than half a unit ahead. This keeps out children level with the focused one.
            if (Dot(d, v) > 0.5f) {
                near.Offer(child, Length(v), true);
                far.Offer(child, Length(v), false);
            }
        }
    }
    const bool horizontal = std::fabs(d.x) > 0.5f;
    const bool wrapOk = navigationFlags & (horizontal ? kWrapHorizontal : kWrapVertical);
    const bool preferWrap = navigationFlags & (horizontal ? kPreferWrapHorizontal : kPreferWrapVertical);
    if (forward.child)
        return forward.child;
    // A child straight ahead has already won. The prefer flag only decides whether wrapping comes
    // before or after a child that is ahead but off the ray, and it has no effect unless the
    // matching wrap flag is set.
    if (preferWrap) {
        if (wrapOk && wrap.child)
            return wrap.child;
        if (near.child)
            return near.child;
    } else {
        if (near.child)
            return near.child;
        if (wrapOk && wrap.child)
            return wrap.child;
    }
    return wrapOk ? far.child : nullptr;
}

bool MenuNavigation::HandleInput(UserInput& input)
{
    if (IsMenuAcceptPressed(input)) {
        // The local pointer keeps the child alive should Activate remove it from the owner.
        // Without a focused child, accept falls through to the directions.
        if (const auto focused = GetFocused()) {
            focused->Activate();
            return true;
        }
    }
    // One direction per call, vertical before horizontal; y grows downwards, so up is negative.
    fpVector2 direction;
    if (IsMenuUpRepeated(input))
        direction = fpVector2(0.0f, -1.0f);
    else if (IsMenuDownRepeated(input))
        direction = fpVector2(0.0f, 1.0f);
    else if (IsMenuLeftRepeated(input))
        direction = fpVector2(-1.0f, 0.0f);
    else if (IsMenuRightRepeated(input))
        direction = fpVector2(1.0f, 0.0f);
    else
        return false;
    // False when the focus could not move, so the caller can treat the input as unused.
    return Move(direction);
}

bool MenuNavigation::HasSelectedUnfocusedChild() const
{
    const auto& children = m_owner->GetChildren();
    for (size_t i = 0; i < children.size(); ++i)
        if (static_cast<int32_t>(i) != m_focusedIndex && children[i]->IsFocusable() &&
            children[i]->IsSelected())
            return true;
    return false;
}

void MenuNavigation::Update()
{
    // The usual frame takes this path and avoids copying the child list.
    if (!HasSelectedUnfocusedChild()) {
        RecoverFocus(m_owner->GetChildren());
        return;
    }
    // A copy: moving the focus may change the children.
    const auto children = m_owner->GetChildren();
    // Each selected child found takes the focus in turn, so the last one still selected keeps it.
    // This also follows a child whose index shifted: if the focus was 2 and child 0 goes, the
    // selected child now at 1 is focused again.
    for (size_t i = 0; i < children.size(); ++i)
        if (static_cast<int32_t>(i) != m_focusedIndex && children[i]->IsFocusable() &&
            children[i]->IsSelected())
            SetFocus(children[i]);
    RecoverFocus(children);
}

void MenuNavigation::RecoverFocus(const std::vector<std::shared_ptr<MenuItem>>& children)
{
    if (!GetFocused() && m_focusedIndex >= 0 && m_focusedIndex < static_cast<int32_t>(children.size())) {
        const auto lost = children[static_cast<size_t>(m_focusedIndex)];
        // Called directly because ClearFocus would skip a child that GetFocused no longer returns.
        // The copied pointer keeps the child valid for the search below, which starts from its
        // rectangle.
        lost->Deselect();
        m_focusedIndex = -1;
        if (const auto neighbour = FindNeighbour(*lost, fpVector2(1.0f, 0.0f), flags))
            SetFocus(neighbour);
        else
            FocusFirst();
    }
    // Also covers an index past the end of the list and a menu where nothing was focused yet;
    // without the flag such a menu stays unfocused.
    if (!GetFocused() && (flags & kKeepFocus))
        FocusFirst();
}

} // namespace vek
