/*
 * Checks the turn banner's run through intro, idle and outro, driven by SetTurnText and stepped
 * frame by frame. A name starts the intro or, in idle, just restarts the banner's time; an empty
 * name leads to the outro. The banner's time is separate from the time run: it waits during the
 * intro and can go faster than the frames, and the fade follows it. The tests therefore step
 * either by seconds or until the banner's time reaches a value.
 */
#include "game/hud/tactics/TurnUI.h"
#include "engine/ui/widgets/Label.h"
#include "game/actions/Action.h"
#include "game/definitions/actors/ActionDefinition.h"

#include "../../../support/LogCapture.h"
#include "../../../support/RecordingDraw.h"
#include "TacticsFixture.h"

#include <gtest/gtest.h>

namespace vek::test {
namespace {

// The banner's segments are 10 frames at 30 a second: a third of a second each for "intro" and "outro".
class TurnUITest : public TacticsFixture
{
protected:
    TurnUI& Banner() { return *Tactics().GetTurnUI(); }

    // Updates and draws the banner for that long in 1/60 s steps.
    void Run(float seconds)
    {
        // Made once the screens exist.
        if (!draw)
            draw = std::make_unique<RecordingDraw>();
        // The slack keeps rounding in the running sum from adding a step: 0.2 s must give 12
        // updates, not 13.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kHudFrame) {
            Banner().Update(UpdateInfo{kHudFrame, 0.0, false});
            Banner().Draw(draw->context);
        }
    }

    // Goes by the banner's time, which does not match the seconds run. That time must be
    // advancing, or about to after the intro, since the loop has no other end.
    void RunUntilBannerTime(float time)
    {
        while (Banner().GetBannerTime() < time - 1e-3f)
            Run(kHudFrame);
    }

    float IconAlpha() { return Banner().GetIconPanel()->GetLayoutNode()->color.a; }
    float LabelAlpha() { return Banner().GetLabel()->GetLayoutNode()->color.a; }

    std::unique_ptr<RecordingDraw> draw;
};

TEST_F(TurnUITest, AFadingFactionsBannerPlaysInIdlesFadesBetweenThreeAndFourSecondsAndLeaves)
{
    ASSERT_NE(Banner().GetLabel(), nullptr);
    ASSERT_NE(Banner().GetIconPanel(), nullptr);
    Banner().SetTurnText("crew");
    EXPECT_EQ(Banner().GetLabel()->GetDisplayText(), "Crew") << "the faction's name line";
    // 0.2 s is short of the intro's third of a second. Twelve updates have run, yet the time shows
    // only the first.
    Run(0.2f);
    EXPECT_EQ(Banner().GetAnimationName(), "intro");
    EXPECT_NEAR(Banner().GetBannerTime(), kHudFrame, 1e-4f) << "the time waits for the intro's end";
    struct Step
    {
        float bannerTime;
        float alpha;
        bool labelShown;
    };
    // The alpha is 4 minus the time between 3 and 4, so 3.5 gives 0.5. A stop can overshoot by up
    // to one frame, about 0.017, which the 0.02 tolerance covers.
    const Step timeline[] = {
        {1.0f, 1.0f, true}, {3.0f, 1.0f, true}, {3.5f, 0.5f, true}, {4.02f, 0.0f, false}, {6.0f, 0.0f, false},
    };
    for (const Step& step : timeline) {
        SCOPED_TRACE(step.bannerTime);
        RunUntilBannerTime(step.bannerTime);
        EXPECT_EQ(Banner().GetAnimationName(), "idle");
        EXPECT_NEAR(IconAlpha(), step.alpha, 0.02f);
        EXPECT_NEAR(LabelAlpha(), step.alpha, 0.02f);
        EXPECT_EQ(!Banner().GetLabel()->hidden, step.labelShown);
    }
    Banner().SetTurnText("");
    Run(0.2f);
    EXPECT_EQ(Banner().GetAnimationName(), "outro");
    Run(0.5f);
    EXPECT_EQ(Banner().GetAnimationName(), "outro") << "it stays on the outro's last frame";
    EXPECT_FALSE(Banner().IsAnimationPlaying());
}

TEST_F(TurnUITest, ANewNameInIdleOnlyRestartsTheTimeAndOneInTheOutroFollowsWithAnIntro)
{
    Banner().SetTurnText("pirates");
    Run(1.0f);
    ASSERT_EQ(Banner().GetAnimationName(), "idle");
    // The time is now about 1 - 0.33 + 4 = 4.67, where a fading faction's icon would be gone.
    Run(4.0f);
    EXPECT_NEAR(IconAlpha(), 1.0f, 1e-4f) << "the pirates' icon does not fade";
    Banner().SetTurnText("crew");
    Run(kHudFrame);
    EXPECT_EQ(Banner().GetAnimationName(), "idle") << "no new intro";
    EXPECT_NEAR(Banner().GetBannerTime(), kHudFrame, 1e-4f);
    EXPECT_EQ(Banner().GetLabel()->GetDisplayText(), "Crew");

    Banner().SetTurnText("");
    Run(0.1f);
    ASSERT_EQ(Banner().GetAnimationName(), "outro");
    Banner().SetTurnText("pirates");
    // 0.2 s into the outro, which needs 0.33. The next 0.3 s finish it and leave the intro about
    // half played.
    Run(0.1f);
    EXPECT_EQ(Banner().GetAnimationName(), "outro") << "the outro runs to its end";
    Run(0.3f);
    EXPECT_EQ(Banner().GetAnimationName(), "intro");
    EXPECT_EQ(Banner().GetLabel()->GetDisplayText(), "Pirates");

    // An empty name during the intro: the intro ends, then the outro plays.
    Banner().SetTurnText("");
    Run(0.5f);
    EXPECT_EQ(Banner().GetAnimationName(), "outro");
}

TEST_F(TurnUITest, ItFadesElevenTimesFasterWhileThePlayersMemberPerformsAnActionOfItsOwn)
{
    Actor* ava = AddCrew("ava");
    Select(*ava);
    ActionPtr own(new Action(ActionDefinition::GetTable().Find("grenade")));
    ASSERT_FALSE(own->Definition->isBaseAction);
    ava->CurrentAction = own;
    ava->ActionState = Actor::kActionPerforming;
    // A selected member of the player's, performing an action that is not a base action, speeds up
    // the time; one 0.25 s run then adds 2.75.
    Banner().SetTurnText("crew");
    Run(0.5f);
    ASSERT_EQ(Banner().GetAnimationName(), "idle");
    const float before = Banner().GetBannerTime();
    Run(0.25f);
    EXPECT_NEAR(Banner().GetBannerTime() - before, 11.0f * 0.25f, 0.05f);
    Run(0.5f);
    EXPECT_EQ(IconAlpha(), 0.0f) << "gone after about 0.36 s of idle";

    ava->ActionState = Actor::kActionSelected;
    Banner().SetTurnText("crew");
    // Measured from here, so it does not matter what the time was before.
    const float start = Banner().GetBannerTime();
    Run(0.25f);
    EXPECT_NEAR(Banner().GetBannerTime() - start, 0.25f, 0.02f) << "selected is not performing";
}

TEST_F(TurnUITest, AFactionWithoutADefinitionShowsNoNameAndIsLoggedOnce)
{
    LogCapture log(LogChannel::kDefinitions);
    // The same name twice, so that a second lookup would show as a second line in the log.
    Banner().SetTurnText("nobody");
    Banner().SetTurnText("nobody");
    EXPECT_TRUE(Banner().GetLabel()->hidden);
    EXPECT_EQ(log.Lines().size(), 1u);
    Run(1.0f);
    EXPECT_EQ(Banner().GetAnimationName(), "idle") << "the banner itself still runs";
}

} // namespace
} // namespace vek::test
