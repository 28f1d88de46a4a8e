/*
 * Checks what the performance overlay shows, when its texts change and where it draws them. The
 * fixture owns the clock that the overlay reads, so refresh times are exact and do not depend on
 * the speed of the machine. Each tick moves the clock, hands over a frame rate sample and then
 * updates the overlay; the tests compare the resulting texts, colour codes included. The last test
 * uses its own overlay with a fake font and a recording device to check the positions of the drawn
 * lines.
 */
#include "engine/runtime/debug/PerformanceOverlay.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"

#include "../../../support/FakeFont.h"
#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vek {
namespace {

// Ticks of 1/8 s on a clock the test advances, so a refresh comes every fourth tick exactly.
class PerformanceOverlayTest : public ::testing::Test
{
protected:
    // 0.125 and the start time of 100 are exact in binary, so four ticks add up to exactly half a
    // second without rounding.
    static constexpr float kInterval = 0.125f;
    static constexpr int kTicksPerRefresh = 4;

    void Tick(float fps)
    {
        // The clock moves and the sample goes in before Update, so an update that refreshes
        // already has this tick's time and sample.
        m_now += kInterval;
        m_overlay.AddFrameRateSample(fps);
        m_overlay.Update(UpdateInfo{kInterval, m_now, false});
    }

    double m_now = 100.0;
    // The overlay reads the time through this lambda, so m_now has to stay declared above it to be
    // initialised first.
    PerformanceOverlay m_overlay{[this] { return m_now; }};
};

TEST_F(PerformanceOverlayTest, StatisticsAreKeptWhileHiddenAndShownAtTheNextRefresh)
{
    // Forty ticks are ten whole refresh periods, so the tick after SetShown falls on a refresh
    // again, counted from the first tick.
    for (int i = 0; i < 40; ++i)
        Tick(60.0f);
    EXPECT_EQ(m_overlay.GetFrameRateText(), "");
    EXPECT_EQ(m_overlay.GetDrawCallText(), "");

    m_overlay.SetShown(true);
    Tick(60.0f);
    // 8.0 is one frame per 0.125 s tick, and 60.0 comes from the samples, which the test sets
    // independently of the clock.
    EXPECT_EQ(m_overlay.GetFrameRateText(), "fps: 8.0 (60.0)");
    EXPECT_EQ(m_overlay.GetDrawCallText(), "{color 0.6,0.6,0.6,1}dc/tris: {color 0.6,0.6,0.6,1}0 "
                                           "{color 0.6,0.6,0.6,1}/ {color 0.6,0.6,0.6,1}0");
}

TEST_F(PerformanceOverlayTest, TextsChangeAtMostTwiceASecond)
{
    m_overlay.SetShown(true);
    Tick(60.0f);
    const std::string first = m_overlay.GetFrameRateText();
    // The first tick has refreshed already, so three more ticks reach 0.375 s and the fourth
    // reaches the half second.
    for (int i = 1; i < kTicksPerRefresh; ++i)
        Tick(30.0f);
    EXPECT_EQ(m_overlay.GetFrameRateText(), first) << "before the half second is over";
    Tick(30.0f);
    EXPECT_NE(m_overlay.GetFrameRateText(), first);
}

TEST_F(PerformanceOverlayTest, SamplesAreClampedAndInvalidOnesIgnored)
{
    struct Case
    {
        float sample;
        const char* text;
    };
    // Zero is raised to 0.1 and 5000 is cut to 1000, while infinity and NaN leave no trace in the
    // range. The minimum of 30.0 in the second row also shows that the 0.1 of the period before
    // has been dropped.
    const Case cases[] = {
        {0.0f, "fps: [8.0, 8.0] ([0.1, 30.0])"},
        {5000.0f, "fps: [8.0, 8.0] ([30.0, 1000.0])"},
        {std::numeric_limits<float>::infinity(), "fps: [8.0, 8.0] ([30.0, 30.0])"},
        {std::numeric_limits<float>::quiet_NaN(), "fps: [8.0, 8.0] ([30.0, 30.0])"},
    };
    m_overlay.SetShown(true);
    m_overlay.SetMinMax(true);
    Tick(30.0f); // starts the clock and refreshes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        m_overlay.AddFrameRateSample(c.sample);
        for (int i = 0; i < kTicksPerRefresh; ++i)
            Tick(30.0f);
        EXPECT_EQ(m_overlay.GetFrameRateText(), c.text);
    }
}

TEST_F(PerformanceOverlayTest, DrawCallAndTriangleColoursFollowTheirBounds)
{
    struct Case
    {
        int drawCalls;
        int triangles;
        const char* text;
    };
    // The upper bounds are inclusive: 50 calls keep the neutral colour, 51 to 75 get the middle
    // one and 76 the last. Triangles change in the same way after 15000 and 20000.
    const Case cases[] = {
        {50, 15000,
         "{color 0.6,0.6,0.6,1}dc/tris: {color 0.6,0.6,0.6,1}50 {color 0.6,0.6,0.6,1}/ "
         "{color 0.6,0.6,0.6,1}15000"},
        {51, 15001,
         "{color 0.6,0.6,0.6,1}dc/tris: {color 0.6,0.6,0,1}51 {color 0.6,0.6,0.6,1}/ "
         "{color 0.6,0.6,0,1}15001"},
        {75, 20000,
         "{color 0.6,0.6,0.6,1}dc/tris: {color 0.6,0.6,0,1}75 {color 0.6,0.6,0.6,1}/ "
         "{color 0.6,0.6,0,1}20000"},
        {76, 20001,
         "{color 0.6,0.6,0.6,1}dc/tris: {color 0.75,0,0,1}76 {color 0.6,0.6,0.6,1}/ "
         "{color 0.75,0,0,1}20001"},
    };
    m_overlay.SetShown(true);
    Tick(60.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawCalls);
        for (int i = 0; i < kTicksPerRefresh; ++i) {
            // The same numbers are added in every tick of the period, yet the text shows 50 and
            // not 200, so the frames of a period are not summed.
            m_overlay.AddDrawStatistics(c.drawCalls, c.triangles);
            Tick(60.0f);
        }
        EXPECT_EQ(m_overlay.GetDrawCallText(), c.text);
    }
}

TEST(PerformanceOverlay, DrawsBothLinesAtTheLastScreensCornerWithTheDebugFont)
{
    Screen::SetScreens({Screen{fpRect(0.0f, 0.0f, 800.0f, 600.0f), 800.0f, 600.0f},
                        Screen{fpRect(20.0f, 40.0f, 320.0f, 240.0f), 320.0f, 240.0f}});
    AssetHandler assets;
    double now = 1.0;
    // Every reading moves this clock on by 0.02 s, so two readings are never equal.
    PerformanceOverlay overlay([&] { return now += 0.02; });
    overlay.Init(&assets, test::MakeFakeFont(10, 16));
    overlay.SetShown(true);
    overlay.Update(UpdateInfo{0.02f, 0.0, false});

    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch quads(2047);
    PrimitiveBatch primitives;
    DrawContext context{0, 0.0f, &quads, &primitives};
    overlay.Draw(context);
    // The quads are read from the device straight after Draw, so Draw must have submitted them by
    // then.
    const auto calls = test::GroupTextRuns(test::RecordedQuads(device));
    ASSERT_EQ(calls.size(), 2u);
    // The text starts 5 units inside the corner (20, 40) of the second screen, and the second line
    // lies 16 units lower, the height given to the fake font.
    EXPECT_EQ(calls[0].position, fpVector2(25.0f, 45.0f));
    EXPECT_EQ(calls[1].position, fpVector2(25.0f, 45.0f + 16.0f));

    overlay.SetShown(false);
    // Without clearing, the draws of the visible overlay would still be in the records.
    device.ClearRecords();
    overlay.Draw(context);
    EXPECT_TRUE(device.GetDraws().empty());
}

} // namespace
} // namespace vek
