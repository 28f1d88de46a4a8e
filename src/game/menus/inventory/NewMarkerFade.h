#pragma once

namespace vek {

// The new-item marker of a slot button: shown fully while the item is new, then fading out.
class NewMarkerFade
{
public:
    static constexpr float kFadeSeconds = 0.5f;

    // Marking it new restarts the fade for when it is cleared.
    void SetNew(bool isNew);
    void ClearNew() { m_new = false; }
    // The marker's alpha after dt more seconds.
    float Advance(float dt);

    bool IsNew() const { return m_new; }
    bool IsVisible() const { return m_new || m_remaining > 0.0f; }

private:
    bool m_new = false;
    float m_remaining = 0.0f;
};

// The uniform scale that fits an item character, reaching `extent` from its origin at most, into half the
// button each way, no larger than `cap`. An extent of 0 or not finite leaves only the cap.
float FitCharacterScale(float buttonWidth, float buttonHeight, float extentX, float extentY,
                        float cap = 80.0f);

} // namespace vek
