#include "platform/input/TouchRecognition.h"

#include <utility>

namespace vek {
namespace {

// Seconds: the second finger of a two-finger touch comes down within this time of the first.
constexpr float kSecondFingerTime = 0.05f;
// Seconds a candidate is held still before it counts as a two-finger touch.
constexpr float kConfirmTime = 0.03f;
// View units a candidate's finger may slide from where it started.
constexpr float kCandidateSlide = 30.0f;

} // namespace

TouchRecognition::TouchRecognition(ViewMapper toView) : m_toView(std::move(toView)) {}

bool TouchRecognition::GetResetPrimaryFingerTap()
{
    return std::exchange(m_tapPending, false);
}

void TouchRecognition::MakePrimary(TouchId touch)
{
    m_primaryTouch = touch;
    m_primaryTime = 0.0f;
}

std::optional<fpVector2> TouchRecognition::Find(TouchId touch) const
{
    const auto found = m_touches.find(touch);
    if (found == m_touches.end())
        return std::nullopt;
    return found->second;
}

void TouchRecognition::RegisterTouchBegin(TouchId touch, const fpVector2& position)
{
    if (m_touches.empty())
        MakePrimary(touch);
    m_touches[touch] = position;
}

void TouchRecognition::CheckTwoTouchBegin()
{
    if (m_candidate || m_touches.size() != 2 || m_primaryTime >= kSecondFingerTime || !m_primaryTouch)
        return;
    const std::optional<fpVector2> primary = Find(*m_primaryTouch);
    if (!primary)
        return;
    const auto other =
        m_touches.begin()->first == *m_primaryTouch ? std::next(m_touches.begin()) : m_touches.begin();
    const fpVector2 first = m_toView(*primary);
    const fpVector2 second = m_toView(other->second);
    if ((second - first).Length() >= m_twoFingerDistance)
        return;
    m_candidate = true;
    m_twoFingerTimer = 0.0f;
    m_startPositions[0] = first;
    m_startPositions[1] = second;
    m_candidateTouches[0] = *m_primaryTouch;
    m_candidateTouches[1] = other->first;
}

void TouchRecognition::RegisterTouchEnd(TouchId touch, const fpVector2& position)
{
    if (m_primaryTouch == touch) {
        m_primaryTouch.reset();
        m_primaryTime = 0.0f;
        if (!m_twoFingerTouch && !m_candidate) {
            m_primaryPosition = position;
            m_tapPending = true;
        }
    }
    m_touches.erase(touch);
}

void TouchRecognition::RegisterTouchMoved(TouchId touch, const fpVector2& position, bool primaryWasDown)
{
    m_touches[touch] = position;
    // A finger left over after a two-finger touch takes over as the mouse once it moves.
    if (!m_primaryTouch && !primaryWasDown)
        MakePrimary(touch);
}

void TouchRecognition::CancelTouches()
{
    m_touches.clear();
    m_primaryTouch.reset();
}

bool TouchRecognition::LeftItsStart(const std::optional<fpVector2>& position, const fpVector2& start) const
{
    return position && (m_toView(*position) - start).Length() > kCandidateSlide;
}

void TouchRecognition::Update(float dt)
{
    m_primaryDown = m_primaryTouch.has_value();
    if (m_primaryTouch) {
        if (m_primaryTime < kSecondFingerTime)
            m_primaryTime += dt;
        if (const std::optional<fpVector2> primary = Find(*m_primaryTouch))
            m_primaryPosition = *primary;
    }
    if (m_touches.empty())
        m_twoFingerTouch = false;
    if (!m_candidate)
        return;
    const size_t count = m_touches.size();
    const std::optional<fpVector2> first = Find(m_candidateTouches[0]);
    const std::optional<fpVector2> second = Find(m_candidateTouches[1]);
    // An empty map keeps the candidate: fingers lifted together still confirm it once.
    const bool drop = (count == 1 && !first && !second) || (count == 2 && (!first || !second)) || count > 2 ||
                      LeftItsStart(first, m_startPositions[0]) || LeftItsStart(second, m_startPositions[1]);
    if (drop) {
        m_candidate = false;
        m_twoFingerTimer = 0.0f;
    } else if (m_twoFingerTimer < kConfirmTime) {
        m_twoFingerTimer += dt;
    } else {
        m_twoFingerTimer = 0.0f;
        m_candidate = false;
        m_twoFingerTouch = true;
    }
}

} // namespace vek
