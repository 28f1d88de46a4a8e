#pragma once

#include <cstdint>

namespace vek {

struct DrawContext;

// The black bars at the top and bottom of the view while the presentation is frozen, easing in and out.
// Its owner sets the mode every frame, updates it and draws it over the screen. Holds no resources; main
// thread once built.
class Letterbox
{
public:
    enum ModeType : int32_t
    {
        kOff = 0,
        kNormal = 1,
        kThick = 2,
    };

    static constexpr const char* kAspectSetting = "Visualizer.LetterBoxingAspectRatio";
    static constexpr const char* kThickAspectSetting = "Visualizer.LetterBoxingAspectRatioThick";
    static constexpr const char* kEaseTimeSetting = "Visualizer.LetterBoxingEaseTime";

    // Reads the three settings once; one that is missing, not above 0 or not finite keeps its default here
    // (aspects 1.0 and 2.1, 1 s), and is logged.
    Letterbox();

    void SetActive(int32_t mode) { m_mode = mode; }
    // Seconds. Coming in, the bars take the aspect of the mode; fully in, they keep it until they move again.
    void Update(float dt);
    // Over the context's screen, in opaque black; nothing while the bars are out or where the framed aspect
    // is narrower than the screen's.
    void Draw(DrawContext& context) const;
    // The thick bars' aspect as the settings gave it, or its default.
    float GetThickAspect() const { return m_aspectThick; }

private:
    int32_t m_mode = kOff;
    float m_time = 0.0f;
    float m_aspect = 1.0f;
    float m_aspectNormal = 1.0f;
    float m_aspectThick = 2.1f;
    float m_easeTime = 1.0f;
};

} // namespace vek
