/*
 * Plays scripted touches through TouchRecognition and TouchInputMapper at 60 frames a second and
 * compares what is injected in each frame. The recogniser keeps the fingers and decides between a
 * primary and a two-finger touch; the mapper then turns that into the pointer, button 101 for the
 * primary finger and button 102 for two fingers. A timeline helper keeps the order both rely on,
 * events before the frame, while the last two tests drive the recogniser alone.
 */
#include "platform/input/TouchInputMapper.h"
#include "../RecordingInjector.h"

#include "platform/input/TouchRecognition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One step of a script, with its position in view units. A cancel concerns all fingers at once, so
// it leaves the touch and the position at their defaults.
struct TouchEvent
{
    enum Kind
    {
        kDown,
        kUp,
        kMove,
        kCancel,
    } kind;
    TouchRecognition::TouchId touch = 0;
    fpVector2 position;
};

TouchEvent Down(TouchRecognition::TouchId touch, float x, float y)
{
    return {TouchEvent::kDown, touch, {x, y}};
}
TouchEvent Up(TouchRecognition::TouchId touch, float x, float y)
{
    return {TouchEvent::kUp, touch, {x, y}};
}
TouchEvent Move(TouchRecognition::TouchId touch, float x, float y)
{
    return {TouchEvent::kMove, touch, {x, y}};
}
TouchEvent Cancel()
{
    return {TouchEvent::kCancel, 0, {}};
}

// Pixels are view units here, so positions read back as given.
fpVector2 Identity(const fpVector2& pixels)
{
    return pixels;
}

// Drives the recogniser and the mapper as the shell does: the events that arrive before frame k (one
// batch of downs, then a single two-finger check), then frame k.
class TouchTimeline
{
public:
    TouchTimeline() : m_recogniser(&Identity), m_mapper(&Identity) {}

    // Frames count from 1, like the keys of the map; a frame without a key simply runs with no new
    // events.
    std::vector<std::string> Run(const std::map<int, std::vector<TouchEvent>>& events, int frames)
    {
        std::vector<std::string> injected;
        for (int frame = 1; frame <= frames; ++frame) {
            const auto found = events.find(frame);
            if (found != events.end())
                Apply(found->second);
            m_mapper.HandleTouch(m_recogniser, m_injector, kDt);
            injected.push_back(m_injector.Take());
        }
        return injected;
    }

    TouchRecognition& Recogniser() { return m_recogniser; }

private:
    void Apply(const std::vector<TouchEvent>& events)
    {
        // The two-finger check waits until the whole batch is registered, so two downs of the same
        // frame are judged together and only once.
        bool began = false;
        for (const TouchEvent& event : events) {
            switch (event.kind) {
            case TouchEvent::kDown:
                m_recogniser.RegisterTouchBegin(event.touch, event.position);
                began = true;
                break;
            case TouchEvent::kUp:
                m_recogniser.RegisterTouchEnd(event.touch, event.position);
                break;
            case TouchEvent::kMove:
                // WasPrimary still describes the frame before, as the mapper is not run until the
                // batch has been applied.
                m_recogniser.RegisterTouchMoved(event.touch, event.position, m_mapper.WasPrimary());
                break;
            case TouchEvent::kCancel:
                // Both sides have to forget. If the mapper still remembered a primary finger, the
                // next frame would look like a lift and inject a release.
                m_recogniser.CancelTouches();
                m_mapper.ForgetPrimary();
                break;
            }
        }
        if (began)
            m_recogniser.CheckTwoTouchBegin();
    }

    TouchRecognition m_recogniser;
    TouchInputMapper m_mapper;
    test::RecordingInjector m_injector;
};

TEST(TouchInputMapper, TimelinesAtSixtyFramesASecond)
{
    const std::string pressAt100 = "axis 0 100, axis 1 100, down 101, press 101";
    const std::string holdAt100 = "axis 0 100, axis 1 100, down 101";
    struct Case
    {
        const char* name;
        std::map<int, std::vector<TouchEvent>> events;
        std::vector<std::string> frames;
    };
    // Frames last 1/60 s, so a two-finger touch confirmed in the third frame has taken 0.05 s, and
    // a finger arriving four frames later is 4/60 = 0.067 s behind. Until confirmation the first
    // finger acts as an ordinary primary, hence the press of 101. Once 102 is pressed, 101 gets no
    // release, not even when both fingers lift. A tap within one frame uses the position of its up
    // event, (110, 210).
    const std::vector<Case> cases = {
        {"a tap between two frames is pointer, press and release in one frame",
         {{2, {Down(1, 100, 200), Up(1, 110, 210)}}},
         {"", "axis 0 110, axis 1 210, press 101, release 101", ""}},
        {"a held finger is pressed, held with the pointer following, then released",
         {{1, {Down(1, 100, 100)}}, {2, {Move(1, 120, 100)}}, {4, {Up(1, 120, 100)}}},
         {pressAt100, "axis 0 120, axis 1 100, down 101", "axis 0 120, axis 1 100, down 101", "release 101",
          ""}},
        {"two fingers held still press 102 in the third frame, then hold the primary off",
         {{1, {Down(1, 100, 100), Down(2, 200, 100)}}},
         {pressAt100, holdAt100, "press 102", "", "", "", ""}},
        {"two fingers lifted together release 102 and no 101",
         {{1, {Down(1, 100, 100), Down(2, 200, 100)}}, {5, {Up(1, 100, 100), Up(2, 200, 100)}}},
         {pressAt100, holdAt100, "press 102", "", "release 102", ""}},
        {"a second finger 0.067 s after the first never makes a two-finger touch",
         {{1, {Down(1, 100, 100)}}, {5, {Down(2, 200, 100)}}},
         {pressAt100, holdAt100, holdAt100, holdAt100, holdAt100, holdAt100, holdAt100, holdAt100}},
        {"a candidate whose first finger slides 40 units is dropped",
         {{1, {Down(1, 100, 100), Down(2, 200, 100)}}, {2, {Move(1, 140, 100)}}},
         {pressAt100, "axis 0 140, axis 1 100, down 101", "axis 0 140, axis 1 100, down 101",
          "axis 0 140, axis 1 100, down 101"}},
        {"two fingers lifted before the candidate is confirmed give only press and release of 101",
         {{1, {Down(1, 100, 100), Down(2, 200, 100)}}, {2, {Up(1, 100, 100), Up(2, 200, 100)}}},
         {pressAt100, "release 101", "", "", ""}},
        {"a cancelled finger gets no release",
         {{1, {Down(1, 100, 100)}}, {2, {Cancel()}}},
         {pressAt100, "", ""}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new timeline per case keeps fingers from carrying over, and its length is taken from
        // the expected strings so that both lists match.
        TouchTimeline timeline;
        EXPECT_EQ(timeline.Run(test.events, static_cast<int>(test.frames.size())), test.frames);
    }
}

TEST(TouchRecognition, FingersFormACandidateOnlyWhenCloserThanTheTwoFingerDistance)
{
    struct Case
    {
        float distance;
        float apart;
        bool twoFinger;
    };
    // The limit itself is excluded: 449 of 450 qualifies and 450 does not. Fingers 500 apart pass
    // at 830, though they would be too far apart at 450.
    for (const Case test : {Case{450.0f, 449.0f, true}, Case{450.0f, 450.0f, false},
                            Case{830.0f, 500.0f, true}, Case{830.0f, 831.0f, false}}) {
        SCOPED_TRACE(boost::format("distance %1%, fingers %2% apart") % test.distance % test.apart);
        TouchRecognition recogniser(&Identity);
        recogniser.SetTwoFingerTouchDistance(test.distance);
        recogniser.RegisterTouchBegin(1, {0.0f, 0.0f});
        recogniser.RegisterTouchBegin(2, {test.apart, 0.0f});
        recogniser.CheckTwoTouchBegin();
        // A candidate is not yet a two-finger touch; three updates of 1/60 s give it the time to
        // be confirmed.
        for (int frame = 0; frame < 3; ++frame)
            recogniser.Update(kDt);
        EXPECT_EQ(recogniser.IsTwoFingerTouch(), test.twoFinger);
    }
}

TEST(TouchRecognition, TheFingerLeftAfterATwoFingerTouchTakesOverOnlyOnceItMovesWithThePrimaryUp)
{
    TouchRecognition recogniser(&Identity);
    recogniser.RegisterTouchBegin(1, {100.0f, 100.0f});
    recogniser.RegisterTouchBegin(2, {200.0f, 100.0f});
    recogniser.CheckTwoTouchBegin();
    for (int frame = 0; frame < 3; ++frame)
        recogniser.Update(kDt);
    ASSERT_TRUE(recogniser.IsTwoFingerTouch());

    // Lifting the first finger ends the primary touch, but finger 2 keeps the two-finger state
    // alive.
    recogniser.RegisterTouchEnd(1, {100.0f, 100.0f});
    recogniser.Update(kDt);
    EXPECT_FALSE(recogniser.IsPrimaryFingerTouch());
    EXPECT_FALSE(recogniser.GetResetPrimaryFingerTap()) << "a finger of a two-finger touch is no tap";
    EXPECT_TRUE(recogniser.IsTwoFingerTouch()) << "a finger is still down";

    // The last argument says whether the primary was down in the frame before. With true the move
    // does not promote finger 2.
    recogniser.RegisterTouchMoved(2, {210.0f, 100.0f}, true);
    recogniser.Update(kDt);
    EXPECT_FALSE(recogniser.IsPrimaryFingerTouch()) << "the primary was down in the frame before";

    // The same finger moving again with false is promoted, and its newest position, 220, becomes
    // the primary one.
    recogniser.RegisterTouchMoved(2, {220.0f, 100.0f}, false);
    recogniser.Update(kDt);
    EXPECT_TRUE(recogniser.IsPrimaryFingerTouch());
    EXPECT_FLOAT_EQ(recogniser.GetPrimaryPosition().x, 220.0f);
}

} // namespace
} // namespace vek
