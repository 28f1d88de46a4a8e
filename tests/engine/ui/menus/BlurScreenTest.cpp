/*
 * Checks that BlurScreen darkens the screen for one draw after a request. The fixture installs a
 * recording device, so the tests look at the fills and draw calls that reached it instead of at
 * pixels. A request names a screen, and the next draw uses it up whether or not it darkens
 * anything.
 */
#include "engine/ui/menus/BlurScreen.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"

#include "../../../support/RecordedShapes.h"
#include "../LayoutFixtures.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class BlurScreenTest : public ::testing::Test
{
protected:
    BlurScreenTest()
    {
        // The context only points to the batches; they are members of the same fixture and live as
        // long as it does.
        m_context.quadBatch = &m_quads;
        m_context.primitiveBatch = &m_primitives;
    }

    // Requests on the screens given, then the draws, then the fills they left.
    std::vector<test::RecordedQuad> Run(std::initializer_list<int32_t> requests, int draws)
    {
        for (const int32_t screen : requests)
            m_blur.Request(screen);
        for (int i = 0; i < draws; ++i)
            m_blur.Draw(m_context, false);
        return test::RecordedFills(m_device);
    }

    // The order matters: the device is installed before the batches are built and is removed only
    // after they are destroyed.
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    test::ScopedScreen m_screen{fpRect(-120, 0, 2160, 1080), 1920, 1080};
    QuadBatch m_quads{16};
    PrimitiveBatch m_primitives;
    DrawContext m_context;
    BlurScreen m_blur;
};

// The visible rectangle is wider than the 1920 x 1080 screen and starts at -120, and the fill has
// to cover all of it. The second draw adds nothing. 0xdc is an alpha of 220 / 255 over black.
TEST_F(BlurScreenTest, ARequestDarkensTheVisibleRectangleOnce)
{
    const auto fills = Run({0}, 2);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].position.x, -120.0f);
    EXPECT_FLOAT_EQ(fills[0].position.y, 0.0f);
    EXPECT_FLOAT_EQ(fills[0].size.x, 2160.0f);
    EXPECT_FLOAT_EQ(fills[0].size.y, 1080.0f);
    EXPECT_EQ(fills[0].color, 0xdc000000u);
    EXPECT_FALSE(m_blur.IsRequested());
}

TEST_F(BlurScreenTest, NothingIsDrawnWithoutARequestForTheMainScreen)
{
    struct Case
    {
        std::initializer_list<int32_t> requests;
        bool disabled;
    };
    // A later request replaces an earlier one, so {0, 1} asks for screen 1 and leaves the main
    // screen, 0, as it is. The last case is a valid request with darkness switched off.
    const Case cases[] = {{{}, false}, {{0, 1}, false}, {{1}, false}, {{0}, true}};
    for (const Case& c : cases) {
        m_blur.disableDarkness = c.disabled;
        EXPECT_TRUE(Run(c.requests, 1).empty());
        EXPECT_FALSE(m_blur.IsRequested()) << "the request lasts one draw";
    }
}

TEST_F(BlurScreenTest, TheFlushDrawsTheQueuedQuadsFirst)
{
    m_quads.Begin(1, fpMatrix4::Identity());
    m_quads.AddTexture(
        Texture{std::make_shared<PhysicalTexture>("t", 8, 8), fpRect(0, 0, 8, 8), const_string_ref("t")},
        fpVector2(1, 1));
    m_blur.Request(0);
    // Quads still waiting in the batch would otherwise be drawn later and lie on top of the
    // darkness.
    m_blur.Draw(m_context, true);
    const auto& draws = m_device.GetDraws();
    // Stops here on a wrong count, since front and back need a list that is not empty.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NE(draws.front().command.program, ShaderProgramType::Primitive);
    EXPECT_EQ(draws.back().command.program, ShaderProgramType::Primitive);
}

// Uses no fixture and destroys what it creates, so no instance is left over for other tests.
TEST(BlurScreenInstanceTest, OneProcessWideInstanceBetweenCreateAndDestroy)
{
    EXPECT_EQ(BlurScreen::Instance(), nullptr);
    BlurScreen& blur = BlurScreen::Create();
    EXPECT_EQ(BlurScreen::Instance(), &blur);
    BlurScreen::Destroy();
    EXPECT_EQ(BlurScreen::Instance(), nullptr);
}

} // namespace
} // namespace vek
