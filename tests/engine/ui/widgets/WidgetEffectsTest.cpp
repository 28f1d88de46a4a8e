/*
 * Checks how a widget's named particle effects start, repeat and end. Adding a name is refused
 * only while that effect runs and no force is given; the count shows what is really running.
 * Effects are advanced by hand, frame by frame.
 */
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/ui/widgets/WidgetEffects.h"

#include "../IndicatorFixture.h"

namespace vek {
namespace {

class WidgetEffectsTest : public test::IndicatorFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the particle manager is built on the fixture's
        // assets.
        IndicatorFixture::SetUp();
        m_particles = std::make_unique<ParticleManager>(m_assets, "Effects/widget.pe");
    }
    std::unique_ptr<ParticleManager> m_particles;
};

TEST_F(WidgetEffectsTest, ARunningNameStartsAgainOnlyWhenForced)
{
    WidgetEffects effects(m_particles.get());
    EXPECT_TRUE(effects.Add("flash", false));
    EXPECT_FALSE(effects.Add("flash", false));
    EXPECT_EQ(effects.GetCount(), 1u);
    EXPECT_TRUE(effects.Add("flash", true));
    // Forcing adds a second instance beside the running one instead of replacing it.
    EXPECT_EQ(effects.GetCount(), 2u);
}

TEST_F(WidgetEffectsTest, AnUnknownNameIsAcceptedAndStartsNothing)
{
    WidgetEffects effects(m_particles.get());
    // True means only that the name was not refused. Neither an unknown name nor a missing
    // particle manager counts as a refusal, though nothing starts.
    EXPECT_TRUE(effects.Add("no_such_effect", false));
    EXPECT_EQ(effects.GetCount(), 0u);
    WidgetEffects without(nullptr);
    EXPECT_TRUE(without.Add("flash", false));
    EXPECT_EQ(without.GetCount(), 0u);
}

TEST_F(WidgetEffectsTest, FinishedEffectsDropOutAndInfiniteOnesStay)
{
    WidgetEffects effects(m_particles.get());
    effects.Add("glow", false);
    effects.Add("flash", false);
    // Two seconds of frames are enough for the flash to end, leaving only the glow in the count.
    for (int frame = 0; frame < 120; ++frame) {
        effects.SetPosition(fpVector2(10, 20));
        effects.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(effects.GetCount(), 1u);
    // The glow still runs, so a second one needs force.
    EXPECT_FALSE(effects.Add("glow", false));
    EXPECT_TRUE(effects.Add("flash", false));
}

} // namespace
} // namespace vek
