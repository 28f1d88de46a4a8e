#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/widgets/Label.h"

#include <boost/function.hpp>

#include <string>

namespace vek {

// A label that reacts to the pointer and to menu activation, showing each state as a named segment of
// its node. The delayed press lets a button live in a scroll area, where a sliding touch must scroll.
class Button : public Label
{
public:
    // Segment names by state index.
    static const char* const kStateSegments[13];
    static constexpr float kFeedbackSeconds = 0.1f;
    static constexpr float kHoldSeconds = 1.0f / 6.0f;

    Button(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    bool IsFocusable() const override;
    bool IsSelected() const override { return m_selected; }
    void Select() override { m_selected = true; }
    void Deselect() override { m_selected = false; }
    void Activate() override;
    virtual void UpdateStateAnimation();

    // Plays the cue, then calls the callback unless frozen callbacks are barred.
    void Click();
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hover; }
    int GetState() const { return m_state; }

    bool toggled = false;
    bool loopStates = false;
    bool frozenInputAllowed = false;
    bool frozenCallbackAllowed = false;
    bool delayedPress = false;
    std::string clickCue;
    fpVector2 touchMargin;
    boost::function<void()> callback;

protected:
    // The click cue alone, when there is one and a player.
    void PlayClickCue();
    // For buttons that keep a state index without segments to play.
    void SetStateIndex(int state) { m_state = state; }
    float GetFeedbackTimer() const { return m_feedbackTimer; }
    void ResetFeedback() { m_feedbackTimer = 0.0f; }

private:
    bool InputBarred() const { return frozen && !frozenInputAllowed; }
    bool Inside(const fpVector2& point) const;
    int ComputeState() const;

    bool m_pressed = false;
    bool m_hover = false;
    bool m_selected = false;
    float m_feedbackTimer = 0.0f;
    float m_holdTimer = 0.0f;
    bool m_holdArmed = false;
    int m_state = 0;
};

} // namespace vek
