/*
 * Checks how a ComplexLabel types out its text: how long it takes, when it reports a finished page
 * or text, and when the typing sound plays. SetText starts the typing and repeated Update calls
 * advance it until typingState leaves kTyping; CompleteTyping and SkipTyping end it early. The
 * fixture records both events and the played cues, and its frame loop turns new cues into a list
 * of times.
 */
#include "engine/ui/widgets/ComplexLabel.h"

#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../../support/FakeFont.h"
#include "../../../support/CueRecorder.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Frames of 0.01 s: the delay runs out within the frame that reaches it, and the sound comes with the next.
void ExpectFirstSoundAfterTheDelay(float time)
{
    EXPECT_GE(time, ComplexLabel::kSoundDelay);
    // Two frames of 0.01 s and a little for rounding.
    EXPECT_LE(time, ComplexLabel::kSoundDelay + 0.0201f);
}

class ComplexLabelTest : public ::testing::Test
{
protected:
    // Each character 10 wide and 20 high in a box of 100 x 20: ten characters fit.
    ComplexLabelTest()
    {
        label.SetScreenRect(fpRect(0.0f, 0.0f, 100.0f, 20.0f));
        // The handles are kept as members so that the connections last for the whole test.
        m_connections.push_back(label.pageFinished.Connect([this] { events.push_back("page"); }));
        m_connections.push_back(label.textFinished.Connect([this] { events.push_back("text"); }));
    }
    // The times at which the cue played, running frames of dt until typing ends.
    std::vector<float> RunUntilTyped(float dt)
    {
        std::vector<float> times;
        float time = 0.0f;
        // There is no frame limit, so the loop depends on Update eventually leaving kTyping.
        while (label.typingState == ComplexLabel::kTyping) {
            const size_t before = sounds.cues.size();
            time += dt;
            label.Update(test::Tick(dt));
            // A frame counts once however many cues it adds, and its time is taken at the frame's
            // end.
            if (sounds.cues.size() > before)
                times.push_back(time);
        }
        return times;
    }

    test::CueRecorder sounds;
    AssetHandler m_assets;
    MenuComponents m_context{&m_assets, nullptr, &sounds, nullptr, "", ""};
    // The label receives this font as a raw pointer, so the font is declared first and outlives
    // it.
    std::shared_ptr<Font> m_font = test::MakeFakeFont(10, 20);
    ComplexLabel label{&m_context, nullptr, MenuItemDesc(), nullptr, 1};
    std::vector<std::string> events;
    std::vector<Event<>::ConnectionHandle> m_connections;
};

TEST_F(ComplexLabelTest, TypingTakesAHundredthOfASecondAndABitPerCharacterOutsideTags)
{
    const struct
    {
        const char* text;
        // At about 0.011 s a step, 0.066 is six steps for five characters. The tagged text takes
        // five steps for its two visible characters, far fewer than if the letters inside the tags
        // were typed one by one.
        float seconds;
    } cases[] = {{"abcde", 0.066f}, {"{color 1, 0, 0, 1}ab{color reset}", 0.055f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text, "", "");
        // The two ticks bracket the expected end by a millisecond on either side.
        label.Update(test::Tick(c.seconds - 0.001f));
        EXPECT_EQ(label.typingState, ComplexLabel::kTyping);
        label.Update(test::Tick(0.002f));
        EXPECT_EQ(label.typingState, ComplexLabel::kFinished);
    }
}

TEST_F(ComplexLabelTest, AFittingTextFinishesACutOneFinishesAPage)
{
    label.SetFont(m_font.get());
    const struct
    {
        const char* text;
        int state;
        const char* event;
        // Nine characters are 90 wide and fit the 100 box. Nineteen would need 190, so the page
        // ends early and the rest is left in remainingText.
        bool remains;
    } cases[] = {{"abcd efgh", ComplexLabel::kFinished, "text", false},
                 {"abcd efgh ijkl mnop", ComplexLabel::kPageFinished, "page", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        events.clear();
        label.SetText(c.text, "", "...");
        RunUntilTyped(0.01f);
        EXPECT_EQ(label.typingState, c.state);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(!label.remainingText.empty(), c.remains);
        // -1 means that no limit is in force and the whole laid-out text is visible.
        EXPECT_EQ(label.GetVisibleCharacters(), -1);
    }
}

TEST_F(ComplexLabelTest, CompletingRevealsEverythingAtOnce)
{
    label.SetFont(m_font.get());
    label.SetText("abcd efgh", "", "");
    // 0.02 s is too short for nine characters, so the limit is still a count and not -1.
    label.Update(test::Tick(0.02f));
    EXPECT_GE(label.GetVisibleCharacters(), 0);
    // The event is raised within this call, with no further Update.
    label.CompleteTyping();
    EXPECT_EQ(label.GetVisibleCharacters(), -1);
    EXPECT_EQ(events, std::vector<std::string>{"text"});
}

TEST_F(ComplexLabelTest, APrefixShowsAtOnceAndTheSameTextDoesNotRestart)
{
    label.SetFont(m_font.get());
    label.SetText("defgh", "abc", "");
    // A millisecond is less than one character takes, so the three visible characters are the
    // prefix alone.
    label.Update(test::Tick(0.001f));
    EXPECT_EQ(label.GetVisibleCharacters(), 3);
    RunUntilTyped(0.01f);
    // Repeating the same text and prefix leaves the label finished. Callers may thus set an
    // unchanged text repeatedly without restarting the typing.
    label.SetText("defgh", "abc", "");
    EXPECT_EQ(label.typingState, ComplexLabel::kFinished);
}

TEST_F(ComplexLabelTest, TheTypingSoundWaitsThenKeepsItsRate)
{
    label.SetTypingSound("type", 20.0f);
    // Thirty characters type for roughly a third of a second, long enough for the delay and
    // several sounds.
    label.SetText(std::string(30, 'a'), "", "");
    const std::vector<float> times = RunUntilTyped(0.01f);
    ASSERT_GE(times.size(), 3u);
    ExpectFirstSoundAfterTheDelay(times[0]);
    // 20 sounds a second are 0.05 s apart. Cues land on frame ends, so a gap may be off by one
    // frame of 0.01 s.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 0.05f, 0.0101f) << i;
}

TEST_F(ComplexLabelTest, ShortLinesSoundAtOnceAndDoNotDelayTheNextLongOne)
{
    label.SetTypingSound("type", 20.0f);
    for (int line = 0; line < 5; ++line) {
        // The number makes each text different, since an unchanged one would not start typing
        // again.
        label.SetText("ab" + std::to_string(line), "", "");
        EXPECT_FALSE(RunUntilTyped(0.01f).empty()) << "a line shorter than the delay sounds at once";
    }
    label.SetText(std::string(30, 'a'), "", "");
    const std::vector<float> times = RunUntilTyped(0.01f);
    ASSERT_FALSE(times.empty());
    // The waiting time must be counted afresh for this line; time carried over from the short
    // lines would bring the first sound too early.
    ExpectFirstSoundAfterTheDelay(times[0]);
}

TEST_F(ComplexLabelTest, SkippingClearsTheTextWithoutAnEvent)
{
    label.SetTypingSound("type", 20.0f);
    label.SetText("abcdef", "", "");
    // No Update has run yet, so the cue counted below can only come from the skip itself.
    label.SkipTyping();
    EXPECT_EQ(label.typingState, ComplexLabel::kFinished);
    EXPECT_EQ(label.GetDisplayText(), "");
    EXPECT_EQ(sounds.cues.size(), 1u) << "the one sound of a reveal that made none";
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace vek
