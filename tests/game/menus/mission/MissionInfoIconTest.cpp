/*
 * Follows a mission icon through its sprite segments. Light() takes a frozen icon to "intro",
 * which runs into "idle", or straight to "idle"; Unlight() takes an idle one to "outro". Calls
 * that arrive in the middle of a change are ignored.
 */
#include "engine/graphics/sprites/SpriteManager.h"

#include "MissionFixture.h"

namespace vek::test {
namespace {

class MissionInfoIconTest : public MissionFixture
{
protected:
    void SetUp() override
    {
        MissionFixture::SetUp();
        // Needed only for its layout's sprite manager, from which Star() creates the sprites.
        m_screen = MakeScreen();
    }
    void TearDown() override
    {
        m_screen.reset();
        MissionFixture::TearDown();
    }
    // A star of the sample: "frozen" 0, "intro" 1-3, "idle" 4-5, "outro" 6-7 at 30 frames a second.
    MissionInfoIcon Star() const
    {
        return MissionInfoIcon(m_screen->GetLayoutNode()->manager->CreateSprite("mission_stars"));
    }
    // Advances in whole frames, so the time played is rounded up to the next one.
    static void Play(MissionInfoIcon& icon, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
            icon.Update(kFrame);
    }

    std::unique_ptr<MissionDescriptionScreen> m_screen;
};

TEST_F(MissionInfoIconTest, LightsOnlyFromFrozenAndGoesOutOnlyFromIdleOrFrozen)
{
    MissionInfoIcon icon = Star();
    EXPECT_EQ(icon.GetAnimation(), "frozen");
    icon.Light(true);
    EXPECT_EQ(icon.GetAnimation(), "intro");
    icon.Unlight(true);
    EXPECT_EQ(icon.GetAnimation(), "intro") << "not while lighting up";
    icon.Light(false);
    EXPECT_EQ(icon.GetAnimation(), "intro") << "not twice";

    MissionInfoIcon lit = Star();
    lit.Light(false);
    EXPECT_EQ(lit.GetAnimation(), "idle");
    lit.Unlight(true);
    EXPECT_EQ(lit.GetAnimation(), "outro");
    lit.Light(true);
    EXPECT_EQ(lit.GetAnimation(), "outro") << "not while going out";

    MissionInfoIcon unlit = Star();
    unlit.Unlight(false);
    EXPECT_EQ(unlit.GetAnimation(), "frozen");
}

TEST_F(MissionInfoIconTest, TheIntroRunsIntoALoopingIdle)
{
    MissionInfoIcon icon = Star();
    icon.Light(true);
    EXPECT_EQ(icon.GetSprite()->currentFrame, 1) << "from its first frame";
    // The three intro frames last 0.1 seconds, so 0.2 is enough to be in "idle".
    Play(icon, 0.2f);
    EXPECT_EQ(icon.GetAnimation(), "idle");
    for (int i = 0; i < 120; ++i) {
        icon.Update(kFrame);
        ASSERT_GE(icon.GetSprite()->currentFrame, 4) << "frame " << i;
        ASSERT_LE(icon.GetSprite()->currentFrame, 5) << "frame " << i;
    }
}

TEST_F(MissionInfoIconTest, OtherSegmentsHoldTheirLastFrame)
{
    MissionInfoIcon lit = Star();
    lit.Light(false);
    // Two idle frames last under 0.07 seconds, so a looping icon would have wrapped many times by
    // now.
    Play(lit, 1.0f);
    EXPECT_EQ(lit.GetSprite()->currentFrame, 5) << "a lit icon without its intro does not loop";
    lit.Unlight(true);
    Play(lit, 1.0f);
    EXPECT_EQ(lit.GetAnimation(), "outro");
    EXPECT_EQ(lit.GetSprite()->currentFrame, 7);
}

TEST_F(MissionInfoIconTest, AnIconWithoutItsSpriteDoesNothing)
{
    // With no sprite there is no segment to enter, so the name stays empty and the icon never
    // counts as lit.
    MissionInfoIcon icon{SpritePtr()};
    icon.Light(true);
    icon.Update(kFrame);
    icon.SetPosition({10.0f, 20.0f});
    EXPECT_EQ(icon.GetAnimation(), "");
    EXPECT_FALSE(icon.IsLit());
}

} // namespace
} // namespace vek::test
