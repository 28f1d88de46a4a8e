/*
 * Checks what DebugDraw puts on screen by rendering into a recording device and reading lines,
 * fills and text back from the recorded draws. Shapes, messages and log lines are added with a
 * duration, Update ages them, and Render draws whatever is still alive. Most tests share a fixture
 * with one screen and a fake font, while the last goes through the free functions that keep one
 * DebugDraw per screen. The screen list is global, so it is set before anything is rendered.
 */
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"

#include "../../../support/FakeFont.h"
#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vek {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class DebugDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Screen::SetScreens({Screen{fpRect(0.0f, 0.0f, 800.0f, 600.0f), 800.0f, 600.0f}});
        m_context.quadBatch = &m_quads;
        m_context.primitiveBatch = &m_primitives;
    }

    // Old records are dropped first, so a result covers a single render. Rendering does not age
    // shapes, which lets a test ask for lines and then fills of the same frame.
    void Render()
    {
        m_device.ClearRecords();
        m_draw.Render(m_context);
    }
    std::vector<test::RecordedLine> DrawLines()
    {
        Render();
        return test::RecordedLines(m_device);
    }
    std::vector<test::RecordedQuad> DrawFills()
    {
        Render();
        return test::RecordedFills(m_device);
    }
    // With the fake font a line of text is one run of touching glyph quads, as wide as the font measures it.
    std::vector<test::RecordedQuad> DrawTexts()
    {
        Render();
        return test::GroupTextRuns(test::RecordedQuads(m_device));
    }
    float Width(const char* text) const { return m_font->MeasureTextWidth(text); }

    // Declaration order matters: the device must exist before m_installed takes it, and the assets
    // and font before m_draw. Destruction runs in reverse, so each outlives its user.
    RecordingDevice m_device;
    ScopedGraphicsDevice m_installed{m_device};
    std::shared_ptr<Font> m_font = test::MakeFakeFont(10, 16);
    AssetHandler m_assets;
    DebugDraw m_draw{&m_assets, m_font};
    QuadBatch m_quads{2047};
    PrimitiveBatch m_primitives;
    DrawContext m_context;
};

TEST_F(DebugDrawTest, ARectangleIsFourLinesInsetOnItsRightAndBottom)
{
    m_draw.AddRect(10.0f, 20.0f, 5.0f, 4.0f, kWhite, 1.0f);
    const auto lines = DrawLines();
    // The last pixel column and row lie inside the rectangle: 10 + 5 - 1 gives x = 14, and 20 + 4
    // - 1 gives y = 23.
    const fpVector2 expected[][2] = {
        {{10, 20}, {14, 20}}, {{14, 20}, {14, 23}}, {{14, 23}, {10, 23}}, {{10, 23}, {10, 20}}};
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].from, expected[i][0]) << i;
        EXPECT_EQ(lines[i].to, expected[i][1]) << i;
        EXPECT_EQ(lines[i].color, kWhite);
    }
}

TEST_F(DebugDrawTest, ACircleHasFourSegmentsPerPowerOfTwoInItsRadius)
{
    struct Case
    {
        float radius;
        size_t segments;
    };
    // The count is four times the whole part of log2(radius): 8 and 8.9 both give 3 and so 12
    // segments, while 1.9 gives 0. Zero, negative and NaN radii draw nothing.
    const Case cases[] = {{8.0f, 12}, {8.9f, 12}, {16.0f, 16},
                          {2.0f, 4},  {1.9f, 0},  {1.0f, 0},
                          {0.0f, 0},  {-8.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // Without an update the previous circle would still be alive and be counted too.
        m_draw.Clear();
        m_draw.AddCircle(100.0f, 50.0f, c.radius, kWhite, 1.0f);
        const auto lines = DrawLines();
        ASSERT_EQ(lines.size(), c.segments);
        if (lines.empty())
            continue;
        // The outline starts and ends at the same point right of the centre, so it closes exactly.
        EXPECT_EQ(lines.front().from, fpVector2(100.0f + c.radius, 50.0f));
        EXPECT_EQ(lines.back().to, fpVector2(100.0f + c.radius, 50.0f));
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].from, lines[i - 1].to);
            EXPECT_NEAR(std::hypot(lines[i].from.x - 100.0f, lines[i].from.y - 50.0f), c.radius, 1e-4f);
        }
    }
}

TEST_F(DebugDrawTest, ShapesLiveUntilTheUpdateThatFindsThemPastTheirTime)
{
    struct Case
    {
        float duration;
        float dt;
        int minFrames;
        int maxFrames;
    };
    // With 0.25 s and steps of 0.125 s, two updates use up the time, the third goes past it and
    // the fourth removes the shape, so four frames are drawn. Steps of 0.1 are not exact in
    // binary, hence the range of 11 to 12. A negative duration acts like zero.
    const Case cases[] = {
        {1.0f, 0.1f, 11, 12}, {0.0f, 0.1f, 2, 2}, {-1.0f, 0.1f, 2, 2}, {0.25f, 0.125f, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        m_draw.AddLine(0.0f, 0.0f, 1.0f, 1.0f, kWhite, c.duration);
        m_draw.AddFill(fpRect(0.0f, 0.0f, 4.0f, 4.0f), kWhite, c.duration);
        int frames = 0;
        while (!DrawLines().empty()) {
            EXPECT_EQ(DrawFills().size(), 1u);
            ++frames;
            m_draw.Update(c.dt);
            // Ends the loop if a shape never expires.
            ASSERT_LT(frames, 100);
        }
        EXPECT_TRUE(DrawFills().empty());
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}

TEST_F(DebugDrawTest, AnUpdateWithoutTimeChangesNothing)
{
    m_draw.AddLine(0.0f, 0.0f, 1.0f, 1.0f, kWhite, 0.0f);
    // Two updates with a positive step would remove this line of zero duration; ten calls with a
    // zero or negative step leave it alone.
    for (int i = 0; i < 5; ++i) {
        m_draw.Update(0.0f);
        m_draw.Update(-0.1f);
    }
    EXPECT_EQ(DrawLines().size(), 1u);
}

TEST_F(DebugDrawTest, MessagesAreDrawnWhereTheyWereLaidOut)
{
    // Unlike a log line, a message can be drawn without an update in between.
    m_draw.AddMessage("path blocked", fpRect(40.0f, 60.0f, 200.0f, 100.0f), 8, 0xFF00FFFFu, 1.0f);
    const auto texts = DrawTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size.x, Width("path blocked"));
    EXPECT_EQ(texts[0].position, fpVector2(40.0f, 60.0f));
    EXPECT_EQ(texts[0].color, 0xFF00FFFFu);
}

TEST_F(DebugDrawTest, LogLinesStackFromThePanelsTopOldestFirst)
{
    const fpRect box(10.0f, 100.0f, 300.0f, 200.0f);
    m_draw.AddLog("first", 7, box, kWhite, 10.0f);
    m_draw.AddLog("second", 7, box, kWhite, 10.0f);
    m_draw.AddLog("other channel", 8, fpRect(500.0f, 0.0f, 200.0f, 100.0f), kWhite, 10.0f);
    EXPECT_TRUE(DrawTexts().empty()) << "log lines are laid out by the next update";
    m_draw.Update(0.1f);
    auto texts = DrawTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].size.x, Width("first"));
    EXPECT_EQ(texts[0].position, fpVector2(10.0f, 100.0f));
    // Lines are 16 units apart, so the second is at 100 + 16.
    EXPECT_EQ(texts[1].position, fpVector2(10.0f, 116.0f));
    EXPECT_EQ(texts[2].position, fpVector2(500.0f, 0.0f));

    // Channel 7 takes over the box passed with its newest line, so its older lines move as well,
    // while channel 8 keeps its place.
    m_draw.AddLog("third", 7, fpRect(20.0f, 300.0f, 300.0f, 200.0f), kWhite, 10.0f);
    m_draw.Update(0.1f);
    texts = DrawTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].position, fpVector2(20.0f, 300.0f)) << "a new box moves the whole panel";
    EXPECT_EQ(texts[1].position, fpVector2(20.0f, 316.0f));
    EXPECT_EQ(texts[2].position, fpVector2(20.0f, 332.0f));

    m_draw.ClearLog(7);
    m_draw.Update(0.1f);
    // The first update after ClearLog still leaves the lines visible; the second takes them away.
    EXPECT_EQ(DrawTexts().size(), 4u);
    m_draw.Update(0.1f);
    texts = DrawTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size.x, Width("other channel"));

    m_draw.AddLog("again", 7, box, kWhite, 10.0f);
    m_draw.Update(0.1f);
    EXPECT_EQ(DrawTexts().size(), 2u) << "panels are never removed";
}

TEST_F(DebugDrawTest, LogLinesFadeQuadraticallyOverTheLastTenthOfTheirLife)
{
    struct Case
    {
        int updates; // of 0.5 s each
        int channel; // -1: gone
    };
    // The life is 10 s, so fading covers the last second. After 18 updates a full second is left
    // and the colour is untouched. After 19 half of it is left, and 255 * 0.5 * 0.5 = 63.75 is cut
    // to 63. At 20 the line is still drawn, with a colour of zero.
    const Case cases[] = {{1, 255}, {18, 255}, {19, 63}, {20, 0}, {22, -1}};
    m_draw.AddLog("fading", 1, fpRect(0.0f, 0.0f, 100.0f, 100.0f), kWhite, 10.0f);
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        // The counter carries over between cases, so updates is a total since the line was added.
        for (; done < c.updates; ++done)
            m_draw.Update(0.5f);
        const auto texts = DrawTexts();
        if (c.channel < 0) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        // The multiplication copies the value into all four bytes, since alpha fades along with
        // the colour.
        EXPECT_EQ(texts[0].color, static_cast<uint32_t>(c.channel) * 0x01010101u);
    }
}

TEST_F(DebugDrawTest, RenderingLeavesBothBatchesOnTheScreensCamera)
{
    // A view unlike the screen's shows that rendering puts both cameras back afterwards.
    m_draw.SetProjection(fpRect(-1000.0f, -500.0f, 2000.0f, 1000.0f));
    DrawLines();
    EXPECT_EQ(m_primitives.GetCamera().view, fpRect(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_EQ(m_quads.GetCamera().view, fpRect(0.0f, 0.0f, 800.0f, 600.0f));
    EXPECT_TRUE(m_device.GetDraws().empty()) << "nothing to draw, no draw";
}

TEST(DebugDraws, OnePerScreenAndTheContextsScreenIsDrawn)
{
    // The screens differ in size, so the camera's view tells which one was rendered.
    Screen::SetScreens({Screen{fpRect(0.0f, 0.0f, 800.0f, 600.0f), 800.0f, 600.0f},
                        Screen{fpRect(0.0f, 0.0f, 320.0f, 240.0f), 320.0f, 240.0f}});
    // Only a line is drawn here, so neither assets nor a font are needed.
    CreateDebugDraws(nullptr, nullptr);
    ASSERT_TRUE(HasDebugDraw());
    EXPECT_EQ(GetDebugDraw(), GetDebugDrawForScreen(1));
    // An index past the last screen gives null.
    EXPECT_FALSE(GetDebugDrawForScreen(2));
    GetDebugDrawForScreen(1)->AddLine(0.0f, 0.0f, 5.0f, 5.0f, kWhite, 0.0f);

    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch quads(2047);
    PrimitiveBatch primitives;
    DrawContext context{0, 0.0f, &quads, &primitives};
    RenderDebugDraw(context);
    EXPECT_TRUE(test::RecordedLines(device).empty()) << "screen 0 has no shapes";
    context.screenIndex = 1;
    RenderDebugDraw(context);
    EXPECT_EQ(test::RecordedLines(device).size(), 1u);
    EXPECT_EQ(primitives.GetCamera().view, fpRect(0.0f, 0.0f, 320.0f, 240.0f));

    // The first update takes the zero-duration line past its time and the second removes it.
    UpdateDebugDraws(0.1f);
    UpdateDebugDraws(0.1f);
    // The line recorded earlier has to go, or it would be counted again.
    device.ClearRecords();
    RenderDebugDraw(context);
    EXPECT_TRUE(test::RecordedLines(device).empty());

    // The draws are reached through free functions and would otherwise stay around for later
    // tests.
    ReleaseDebugDraws();
    EXPECT_FALSE(HasDebugDraw());
    EXPECT_FALSE(GetDebugDraw());
}

} // namespace
} // namespace vek
