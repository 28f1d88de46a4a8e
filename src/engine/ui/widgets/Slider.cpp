/*
 * Edits a value from 0 to 1 along the layout's range line. While pressed, the pointer position is
 * projected onto the line; while toggled, keys along its axis step the value. Both ways go through
 * SetValue, which clamps and reports a change, and Update then reads the line again and centres
 * the knob on the value's point.
 */
#include "engine/ui/widgets/Slider.h"

#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

constexpr float kAxisThreshold = 0.9f;

} // namespace

Slider::Slider(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
    : Button(context, parent, desc, node), m_knob(FindChild<MenuItem>("knob"))
{
    ReadRange();
    // The axis is chosen once, by the share of the length that lies along it: (80, 6) gives 0.997
    // and is horizontal, while (30, 40) gives 0.6 and 0.8 and has no axis. A line without length
    // skips the division and has none either.
    const fpVector2 d = m_range.p1 - m_range.p0;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) {
        if (std::fabs(d.x / length) > kAxisThreshold)
            m_axis = kHorizontal;
        else if (std::fabs(d.y / length) > kAxisThreshold)
            m_axis = kVertical;
    }
}

void Slider::ReadRange()
{
    std::vector<fpVector2> points;
    Sprite* node = GetLayoutNode();
    if (node != nullptr && node->GetShapePoints("range", points, true, true) && points.size() == 2)
        m_range = LineSegment(points[0], points[1]);
    else
        m_range = LineSegment();
}

void Slider::SetValue(float value, bool silent)
{
    // std::clamp would pass NaN on, and as NaN is unequal to itself, the test for no change would
    // fail.
    const float clamped = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
    if (clamped == m_value)
        return;
    const float old = m_value;
    // Stored before the callback, so that GetValue called from there returns the new value.
    m_value = clamped;
    if (!silent && onValueChanged)
        onValueChanged(m_value, old);
}

void Slider::Activate()
{
    toggled = !toggled;
    PlayClickCue();
}

void Slider::Deselect()
{
    Button::Deselect();
    toggled = false;
}

bool Slider::HandleEditingKeys(UserInput& input)
{
    // Reached only while toggled, so Activate switches editing off here.
    if (IsMenuCancelPressed(input)) {
        Activate();
        return true;
    }
    float change = 0.0f;
    if (m_axis == kVertical)
        change = IsMenuUpRepeated(input) ? -step : IsMenuDownRepeated(input) ? step : 0.0f;
    else if (m_axis == kHorizontal)
        change = IsMenuLeftRepeated(input) ? -step : IsMenuRightRepeated(input) ? step : 0.0f;
    if (change == 0.0f)
        return false;
    // At an end of the range the clamped value stays, so no cue plays, but the key still counts as
    // handled.
    const float before = m_value;
    SetValue(m_value + change);
    if (m_value != before)
        PlayClickCue();
    return true;
}

bool Slider::HandleInput(UserInput& input)
{
    if (toggled && HandleEditingKeys(input))
        return true;
    const bool result = Button::HandleInput(input);
    if (IsPressed()) {
        SetValue(m_range.ProjectParameter(input.pointer.position));
        // An enclosing scroll area must not start dragging.
        input.pointer.slide = false;
    } else if (deselectOnRelease) {
        Deselect();
    }
    return result;
}

void Slider::PlaceKnob()
{
    // On a line from (100, 50) to (300, 50), a value of 0.25 gives (150, 50); with no alignment
    // offset, a 20 by 20 knob gets its corner at (140, 40).
    const fpVector2 p = m_range.p0 + (m_range.p1 - m_range.p0) * m_value;
    const fpRect offset = m_knob->GetAlignmentOffset();
    const fpRect& own = m_knob->GetRect();
    m_knob->SetRect(fpRect(p.x - own.width / 2 - offset.x, p.y - own.height / 2 - offset.y,
                           own.width - offset.width, own.height - offset.height));
}

void Slider::Update(const UpdateInfo& info)
{
    // The first pass runs with no time elapsed, so that the range is read from an updated node;
    // the second passes the real dt. Handing it to both would advance time twice.
    UpdateInfo still = info;
    still.dt = 0.0f;
    Button::Update(still);
    ReadRange();
    if (m_knob != nullptr) {
        PlaceKnob();
        const char* segment = "idle";
        if (frozen)
            segment = "frozen";
        else if (deselectOnRelease ? IsPressed() : (toggled || IsHovered()))
            segment = "active";
        if (m_knob->GetAnimationName() != segment)
            m_knob->SetAnimation(segment);
    }
    Button::Update(info);
}

} // namespace vek
