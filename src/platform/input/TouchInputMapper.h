#pragma once

#include "platform/input/TouchRecognition.h"

namespace vek {

class IInputInjector;

// The per-frame step from the touch recogniser to engine input: the primary finger as input 101 with
// the pointer on axes 0 and 1, the two-finger touch as input 102, each held off briefly after the other
// changed so the two never disturb each other. Main thread only.
class TouchInputMapper
{
public:
    // toView: touch-screen pixels to view units, as the recogniser maps them.
    explicit TouchInputMapper(TouchRecognition::ViewMapper toView);

    // Steps the recogniser by dt seconds, then injects the frame's touch input.
    void HandleTouch(TouchRecognition& recogniser, IInputInjector& input, float dt);
    // The primary finger was down in the last handled frame.
    bool WasPrimary() const { return m_wasPrimary; }
    // A cancelled touch sequence injects no release for its finger.
    void ForgetPrimary() { m_wasPrimary = false; }

private:
    TouchRecognition::ViewMapper m_toView;
    bool m_wasPrimary = false;
    bool m_wasTwoFinger = false;
    float m_primaryHoldOff = 0.0f;
    float m_twoFingerHoldOff = 0.0f;
};

} // namespace vek
