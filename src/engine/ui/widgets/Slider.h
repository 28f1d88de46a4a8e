#pragma once

#include "engine/foundation/math/LineSegment.h"
#include "engine/ui/widgets/Button.h"

#include <boost/function.hpp>

namespace vek {

// A button that edits a value from 0 to 1 along its layout's "range" line, where its "knob" part sits.
// The pointer drags the knob; keys first switch the slider into editing (its toggled state), then step
// the value along the line's axis until cancelled.
class Slider : public Button
{
public:
    enum AxisType : int32_t
    {
        kHorizontal = 0,
        kVertical = 1,
        // A slanted line: keys do not step.
        kNoAxis = 2,
    };

    Slider(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // Clamped to [0, 1], NaN counting as 1; a change calls the callback unless silent.
    void SetValue(float value, bool silent = false);
    float GetValue() const { return m_value; }
    int32_t GetAxis() const { return m_axis; }
    const LineSegment& GetRange() const { return m_range; }
    MenuItem* GetKnob() const { return m_knob; }
    bool IsEditing() const { return toggled; }

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Deselect() override;
    // Toggles editing with the cue; the button callback is not called.
    void Activate() override;

    float step = 0.1f;
    boost::function<void(float newValue, float oldValue)> onValueChanged;
    bool deselectOnRelease = false;

private:
    void ReadRange();
    bool HandleEditingKeys(UserInput& input);
    void PlaceKnob();

    int32_t m_axis = kNoAxis;
    MenuItem* m_knob = nullptr;
    LineSegment m_range;
    float m_value = 0.0f;
};

} // namespace vek
