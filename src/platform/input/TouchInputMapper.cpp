#include "platform/input/TouchInputMapper.h"

#include "platform/input/InputInjector.h"

#include <utility>

namespace vek {
namespace {

// Seconds after a two-finger edge in which nothing of the primary finger is injected.
constexpr float kTwoFingerHoldOff = 0.1f;
// Seconds after a primary release in which no two-finger edge is injected.
constexpr float kPrimaryHoldOff = 0.07f;

} // namespace

TouchInputMapper::TouchInputMapper(TouchRecognition::ViewMapper toView) : m_toView(std::move(toView)) {}

void TouchInputMapper::HandleTouch(TouchRecognition& recogniser, IInputInjector& input, float dt)
{
    recogniser.Update(dt);
    const bool two = recogniser.IsTwoFingerTouch();
    if (m_primaryHoldOff <= 0.0f && two != m_wasTwoFinger) {
        if (two)
            input.InjectPress(kButtonMouseRight);
        else
            input.InjectRelease(kButtonMouseRight);
        m_twoFingerHoldOff = kTwoFingerHoldOff;
    }
    m_primaryHoldOff -= dt;
    m_wasTwoFinger = two;

    const bool primaryNow = recogniser.IsPrimaryFingerTouch();
    // The whole touch happened between two frames.
    const bool tapNow = recogniser.GetResetPrimaryFingerTap() && !m_wasPrimary && !primaryNow;
    if (m_twoFingerHoldOff <= 0.0f) {
        if (tapNow || primaryNow) {
            const fpVector2 pointer = m_toView(recogniser.GetPrimaryPosition());
            input.InjectAxis(kAxisMouseX, pointer.x);
            input.InjectAxis(kAxisMouseY, pointer.y);
        }
        input.InjectDown(kButtonMouseLeft, primaryNow);
        if (primaryNow && !m_wasPrimary)
            input.InjectPress(kButtonMouseLeft);
        if (m_wasPrimary && !primaryNow) {
            input.InjectRelease(kButtonMouseLeft);
            m_primaryHoldOff = kPrimaryHoldOff;
        }
        if (tapNow) {
            input.InjectPress(kButtonMouseLeft);
            input.InjectRelease(kButtonMouseLeft);
            m_primaryHoldOff = kPrimaryHoldOff;
        }
    }
    m_wasPrimary = primaryNow;
    m_twoFingerHoldOff -= dt;
}

} // namespace vek
