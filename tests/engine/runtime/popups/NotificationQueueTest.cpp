/*
 * Checks how on-screen notifications are queued, stacked, faded and dropped, by drawing them into
 * a recording device and reading back the quads. An added notification waits until the next
 * update, which makes it active; later updates age it until it is removed. The tests therefore
 * call add, update and draw in that order. Drawing goes through the fixture's batches and one
 * context, which shows screen 0.
 */
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/popups/FontLayoutNotification.h"
#include "engine/runtime/popups/TextureNotification.h"

#include "../../../support/FakeFont.h"
#include "../../../support/LogCapture.h"
#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vek {
namespace {

class NotificationQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::SetScreens({Screen{fpRect(0.0f, 0.0f, 800.0f, 600.0f), 800.0f, 600.0f}});
        m_context.quadBatch = &m_quads;
        m_context.primitiveBatch = &m_primitives;
    }

    // A line of text of that size: characters 10 wide, as high as the line.
    std::shared_ptr<Notification> Text(float width, float height, int32_t screen = 0)
    {
        const auto font = test::MakeFakeFont(10, static_cast<int32_t>(height));
        const std::string text(static_cast<size_t>(width / 10.0f), 'x');
        return std::make_shared<FontLayoutNotification>(LayoutTextLine(m_assets, *font, text, fpRect(), 8),
                                                        screen);
    }

    // Returns only what this draw produced, since earlier records are cleared first. Letters are
    // grouped into runs, so one line of text counts as one entry.
    std::vector<test::RecordedQuad> Draw()
    {
        m_device.ClearRecords();
        m_queue.Draw(m_context);
        return test::GroupTextRuns(test::RecordedQuads(m_device));
    }

    // Members are destroyed in reverse order, so the device outlives its installation, the queue
    // and the batches that are declared after it.
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};

    AssetHandler m_assets;
    NotificationQueue m_queue;
    QuadBatch m_quads{2047};
    PrimitiveBatch m_primitives;
    DrawContext m_context;
};

// The stack starts at (9, 9) with a gap of 3, so the second line sits at 9 + 20 + 3 = 32. The
// notification for screen 1 was added in between but takes up no room here.
TEST_F(NotificationQueueTest, NotificationsOfAScreenStackDownwardsInArrivalOrder)
{
    m_queue.Add(Text(50.0f, 20.0f));
    m_queue.Add(Text(80.0f, 10.0f, 1));
    m_queue.Add(Text(70.0f, 30.0f));
    EXPECT_TRUE(Draw().empty()) << "shown from the next update on";

    m_queue.Update(0.016f);
    const auto calls = Draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].position, fpVector2(9.0f, 9.0f));
    EXPECT_EQ(calls[1].position, fpVector2(9.0f, 9.0f + 20.0f + 3.0f));
    EXPECT_EQ(m_device.GetDraws().size(), 1u) << "one batch, one texture run";
}

// The values fit a fade-in over 0.1 s and a fade-out over the last 0.8 s of 2.5 s. After one
// update 0.0625 / 0.1 * 255 gives 159; after 28 updates, at 1.75 s, 0.75 / 0.8 * 255 gives 239.
// Fractions are cut off, not rounded.
TEST_F(NotificationQueueTest, FadesInHoldsThenFadesOutAndIsDroppedAfterTwoAndAHalfSeconds)
{
    struct Case
    {
        int updates; // of 1/16 s each
        int channel; // -1: dropped
    };
    const Case cases[] = {{1, 159}, {2, 255}, {27, 255}, {28, 239}, {34, 119}, {39, 19}, {40, -1}};
    m_queue.Add(Text(10.0f, 10.0f));
    m_queue.Add(Text(10.0f, 10.0f, 3)); // no context draws screen 3: aged and dropped all the same
    int done = 0;
    // The update counts are totals since the start, carried over in done, so the cases must stay
    // in ascending order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        for (; done < c.updates; ++done)
            m_queue.Update(1.0f / 16.0f);
        const auto calls = Draw();
        if (c.channel < 0) {
            EXPECT_TRUE(m_queue.GetActive().empty());
            EXPECT_TRUE(calls.empty());
            continue;
        }
        EXPECT_EQ(m_queue.GetActive().size(), 2u);
        ASSERT_EQ(calls.size(), 1u);
        // The fade value is repeated in all four bytes, so colour and alpha fade together.
        EXPECT_EQ(calls[0].color, static_cast<uint32_t>(c.channel) * 0x01010101u);
    }
}

// The angle is speed times elapsed time, 2 * 0.25 = 0.5, and the size is the 40 x 20 region times
// 0.5.
TEST_F(NotificationQueueTest, TextureNotificationsSpinAtTheirScaledSize)
{
    Texture texture{std::make_shared<PhysicalTexture>(), fpRect(0.0f, 0.0f, 40.0f, 20.0f),
                    const_string_ref("save")};
    const auto spinner = std::make_shared<TextureNotification>(texture, 2.0f, 0.5f, 0);
    m_queue.Add(spinner);
    m_queue.Update(0.25f);
    EXPECT_EQ(spinner->GetSize(), fpVector2(20.0f, 10.0f));
    EXPECT_FLOAT_EQ(spinner->GetAngle(), 0.5f);

    ASSERT_EQ(Draw().size(), 1u);
    // The region's 40 x 20 texels at half scale, centred on the slot and turned by the angle.
    const auto v = m_device.GetDraws().at(0).GetVertices<CommonBatchVertexFormat>();
    ASSERT_EQ(v.size(), 4u);
    // Vertices 0 and 3 are opposite corners, so their midpoint is the centre whatever the angle.
    const fpVector2 centre((v[0].x + v[3].x) * 0.5f, (v[0].y + v[3].y) * 0.5f);
    EXPECT_TRUE(centre.EqualsWithin(fpVector2(9.0f + 10.0f, 9.0f + 5.0f), 1e-4f));
    const fpVector2 top(v[2].x - v[0].x, v[2].y - v[0].y);
    const fpVector2 side(v[1].x - v[0].x, v[1].y - v[0].y);
    EXPECT_NEAR(top.Length(), 20.0f, 1e-4f);
    EXPECT_NEAR(side.Length(), 10.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(top.y, top.x), 0.5f, 1e-5f);
}

// The undrawn notification still holds a slot of zero height, so the text below it moves down by
// the gap alone, to 12.
TEST_F(NotificationQueueTest, ATextureNotificationWithoutATextureIsLoggedAndNotDrawn)
{
    test::LogCapture log;
    m_queue.Add(std::make_shared<TextureNotification>(Texture(), 1.0f, 1.0f, 0));
    m_queue.Add(Text(50.0f, 20.0f));
    m_queue.Update(0.1f);
    const auto calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].position, fpVector2(9.0f, 9.0f + 0.0f + 3.0f));
    EXPECT_TRUE(log.Contains("Texture notification without a texture"));
}

TEST_F(NotificationQueueTest, TextNotificationsAreLaidOutWithTheQueuesFont)
{
    const auto font = test::MakeFakeFont(10, 16);
    m_queue.Init(&m_assets, font);
    m_queue.ShowText("Game saved", 0);
    m_queue.Update(0.1f);
    const auto calls = Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].size, fpVector2(font->MeasureTextWidth("Game saved"), 16.0f));
    EXPECT_EQ(calls[0].position, fpVector2(9.0f, 9.0f));
}

// One notification is active and one still waiting when the queue is cleared, so both kinds must
// go. A use count of 1 means that only the test's own pointer to the font is left.
TEST_F(NotificationQueueTest, ClearingDropsTheNotificationsAndLetsGoOfTheFont)
{
    const auto font = test::MakeFakeFont(10, 16);
    m_queue.Init(&m_assets, font);
    m_queue.ShowText("shown", 0);
    m_queue.Update(0.1f);
    m_queue.ShowText("waiting", 0);
    m_queue.Clear();
    EXPECT_EQ(font.use_count(), 1) << "its page textures must go before the graphics device";
    // A waiting notification that survived the clearing would become active in this update.
    m_queue.Update(0.1f);
    EXPECT_TRUE(m_queue.GetActive().empty());
    test::LogCapture log;
    m_queue.ShowText("after", 0);
    m_queue.Update(0.1f);
    EXPECT_TRUE(m_queue.GetActive().empty()) << "without a font text is dropped";
}

} // namespace
} // namespace vek
