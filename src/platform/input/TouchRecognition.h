#pragma once

#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vek {

// Follows the raw touches and recognises the primary finger (the one that acts as the mouse) and the
// two-finger touch: two fingers put down within 0.05 s of each other, closer than the two-finger distance,
// and held still for 0.03 s. Positions are touch-screen pixels; distances are measured in view units.
// Main thread only.
class TouchRecognition
{
public:
    using TouchId = int64_t;
    // Maps a touch-screen pixel position into view units.
    using ViewMapper = std::function<fpVector2(const fpVector2& pixels)>;

    static constexpr float kDefaultTwoFingerDistance = 450.0f;

    explicit TouchRecognition(ViewMapper toView);

    bool IsPrimaryFingerTouch() const { return m_primaryDown; }
    // The primary finger was lifted outside a two-finger gesture since the last call.
    bool GetResetPrimaryFingerTap();
    bool IsTwoFingerTouch() const { return m_twoFingerTouch; }
    bool PossibleTwoFingerTouchInProgress() const { return m_twoFingerTimer > 0.0f; }
    // Pixels: where the primary finger is, or where it was lifted.
    fpVector2 GetPrimaryPosition() const { return m_primaryPosition; }
    // View units.
    void SetTwoFingerTouchDistance(float distance) { m_twoFingerDistance = distance; }
    float GetTwoFingerTouchDistance() const { return m_twoFingerDistance; }

    void RegisterTouchBegin(TouchId touch, const fpVector2& position);
    // After each batch of new touches.
    void CheckTwoTouchBegin();
    void RegisterTouchEnd(TouchId touch, const fpVector2& position);
    // primaryWasDown: the primary finger was down in the previous handled frame.
    void RegisterTouchMoved(TouchId touch, const fpVector2& position, bool primaryWasDown);
    // Forgets every finger; the candidate and the flags are left to the next update.
    void CancelTouches();
    // Once per frame; dt in seconds.
    void Update(float dt);

private:
    void MakePrimary(TouchId touch);
    bool LeftItsStart(const std::optional<fpVector2>& position, const fpVector2& start) const;
    std::optional<fpVector2> Find(TouchId touch) const;

    ViewMapper m_toView;
    std::map<TouchId, fpVector2> m_touches;
    std::optional<TouchId> m_primaryTouch;
    bool m_primaryDown = false;
    bool m_tapPending = false;
    bool m_twoFingerTouch = false;
    bool m_candidate = false;
    TouchId m_candidateTouches[2] = {0, 0};
    fpVector2 m_startPositions[2];
    float m_twoFingerTimer = 0.0f;
    float m_primaryTime = 0.0f;
    fpVector2 m_primaryPosition;
    float m_twoFingerDistance = kDefaultTwoFingerDistance;
};

} // namespace vek
