/*
 * Checks how marked-up text is broken into lines, scaled, aligned and drawn, using a fake font
 * whose characters are 10 wide and 20 high, so expected positions can be worked out by hand. A
 * layout holds one glyph entry per markup item: a character, a line break or a whole tag. Several
 * tests go through the fixture's Layout helper and turn the entries back into text with Lines. The
 * drawing tests install a recording device, draw a layout through a QuadBatch and compare the
 * recorded quads or what the indicator noted down.
 */
#include "engine/graphics/text/TextLayout.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/definitions/TextItemDefinition.h"
#include "engine/graphics/text/IIndicator.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/text/TextIndicatorFactory.h"
#include "engine/graphics/text/TextMarkup.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/MainThread.h"

#include "../../../support/FakeFont.h"
#include "../../../support/RecordedShapes.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The alignment that keeps the text at the box's top left corner: a box at 0, 0 gives an origin of
// 0, 0, and a shorter second line starts at x 0.
constexpr int kTopLeft = 8;

class TextLayoutTest : public ::testing::Test
{
protected:
    // Text of each line, rebuilt from the layout's glyph positions: a glyph's line is its y / 20, and
    // every entry of the fake font is one character, so the characters come from the text by index.
    static std::vector<std::string> Lines(const FontLayout& layout, const std::string& text)
    {
        std::vector<std::string> lines;
        size_t index = 0;
        ForEachMarkupItem(text, [&](const MarkupItem& item) {
            // A truncated layout has fewer entries than the text has items, so the rest of the
            // text is passed over instead of indexing past the end.
            if (index >= layout.GetGlyphs().size())
                return;
            const FontLayoutGlyph& glyph = layout.GetGlyphs()[index++];
            const size_t line = static_cast<size_t>(glyph.rect.y / 20.0f);
            // Growing up to the glyph's line keeps a line without characters in the result as an
            // empty string, as the "ab\n\ncd" case expects.
            if (lines.size() <= line)
                lines.resize(line + 1);
            // Line breaks and tags use up an entry but add no text, so index has to move on for
            // them before they are left out here.
            if (item.kind == MarkupItem::kCode && item.code != '\n')
                lines[line] += text.substr(item.begin, item.end - item.begin);
        });
        return lines;
    }

    // Lays the text out in a box at 0, 0, so the width and height are the only limits. The
    // optional strings let a test ask for the cut-off rest of the text, for the error message, or
    // for neither.
    FontLayoutPtr Layout(const std::string& text, float width, float height,
                         std::string* continuation = nullptr, std::string* error = nullptr,
                         int alignment = kTopLeft)
    {
        return LayoutText(m_assets, *m_font, text, fpRect(0.0f, 0.0f, width, height), alignment, 0,
                          continuation, error);
    }

    AssetHandler m_assets;
    // Characters advance by 10 and lines by 20; Lines divides by the same 20, so the two must
    // change together.
    std::shared_ptr<Font> m_font = test::MakeFakeFont(10, 20);
};

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceOrTagEndAndAtLineBreaks)
{
    struct Case
    {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // At a width of 100 ten characters fit, "one two th", and the eleventh overflows, so the line
    // goes back to the last space and "three" moves down whole. The space stays at the end of its
    // line. At 130 all thirteen characters fit exactly. A word with no break point is cut where it
    // overflows, five characters to a width of 50, and the end of a tag counts as a break point
    // just as a space does.
    const Case cases[] = {
        {"one two three", 100.0f, {"one two ", "three"}},
        {"one two three", 130.0f, {"one two three"}},
        {"abcdefghijkl", 50.0f, {"abcde", "fghij", "kl"}},
        {"ab{color reset}cdefgh", 50.0f, {"ab", "cdefg", "h"}},
        {"ab\ncd", 200.0f, {"ab", "cd"}},
        {"ab\n\ncd", 200.0f, {"ab", "", "cd"}},
        {"a bcdefgh", 50.0f, {"a ", "bcdef", "gh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const FontLayoutPtr layout = Layout(c.text, c.width, 1000.0f);
        EXPECT_EQ(Lines(*layout, c.text), c.lines);
        EXPECT_FALSE(layout->IsTruncated());
        // Wrapping adds no entry and drops none, so the count depends on the text alone.
        EXPECT_EQ(layout->GetGlyphs().size(), CountMarkupGlyphs(c.text));
    }
}

// With a language that does not break at spaces, the ten characters that fit in 100 stay on the
// first line even though that splits "three" after "th".
TEST_F(TextLayoutTest, LanguagesWithoutSpacesBreakAtTheOverflowingCharacter)
{
    test::TempFolder bundle;
    bundle.Write("Bundle/ja.csv", "greeting\tKonnichiwa\n");
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    RecordMainThreadAndCpuCount();
    LocalizationHandler& localization = LocalizationHandler::Create();
    ASSERT_TRUE(localization.LoadLanguage("ja"));
    // Checked first, so that a wrong result below can only come from the layout and not from the
    // language setting.
    ASSERT_FALSE(localization.BreaksAtSpaces());
    const std::string text = "one two three";
    EXPECT_EQ(Lines(*Layout(text, 100.0f, 1000.0f), text), (std::vector<std::string>{"one two th", "ree"}));
    // The handler is shared beyond this test, so it is removed here; otherwise later layouts would
    // go on breaking as this language does.
    LocalizationHandler::Destroy();
}

TEST_F(TextLayoutTest, ACutTextIsReportedOrContinued)
{
    std::string error;
    // Nine characters fit in a width of 90 and two lines in a height of 40. "one two " and "three
    // " fill them, and "four" would need a third line.
    FontLayoutPtr layout = Layout("one two three four", 90.0f, 40.0f, nullptr, &error);
    EXPECT_TRUE(layout->IsTruncated());
    EXPECT_EQ(error, "Could not display full string");
    EXPECT_EQ(Lines(*layout, "one two three four"), (std::vector<std::string>{"one two ", "three "}));

    // The string works both ways: it goes in holding the end marker and comes back holding the
    // text that was not shown. Asking for it also means that a cut is no error, so the message
    // stays empty.
    std::string continuation = "..";
    error.clear();
    layout = Layout("one two three four", 90.0f, 40.0f, &continuation, &error);
    EXPECT_TRUE(layout->IsTruncated());
    EXPECT_EQ(error, "");
    EXPECT_EQ(continuation, "four") << "the marker fits after 'three '";
    // The marker's characters get entries of their own after those of the two lines.
    EXPECT_EQ(layout->GetGlyphs().size(), 8u + 6u + 2u);

    continuation = "...";
    // Here the second line, "threefour", already fills all 90. The three dots need 30, so "our"
    // makes way and is handed back in front of the "x" that did not fit.
    layout = Layout("one two threefourx", 90.0f, 40.0f, &continuation);
    EXPECT_EQ(continuation, "ourx") << "the marker takes the room of the last three characters";
    // After "threef" the dots stand at 60, 70 and 80, so the last one ends exactly at the box's
    // edge.
    EXPECT_EQ(layout->GetGlyphs().back().rect.x, 80.0f);

    continuation = "...";
    layout = Layout("short", 90.0f, 40.0f, &continuation);
    EXPECT_FALSE(layout->IsTruncated());
    EXPECT_EQ(continuation, "") << "emptied when everything fits";

    // Zero and negative heights count as a low box too: the first line is laid out in any case, so
    // a caller gets some text instead of an empty layout.
    for (const float height : {5.0f, 0.0f, -20.0f}) {
        layout = Layout("one two three four", 90.0f, height);
        EXPECT_TRUE(layout->IsTruncated()) << height;
        EXPECT_EQ(Lines(*layout, "one two three four"), std::vector<std::string>{"one two "})
            << "a box lower than a line still shows one: " << height;
    }
}

TEST_F(TextLayoutTest, ProblemsAreReportedInTheErrorText)
{
    struct Case
    {
        const char* text;
        const char* error;
        size_t glyphs;
    };
    // Each problem still leaves an entry, so that counting along the text stays in step: a bad tag
    // takes one, and so does an invalid byte. The bytes E4 B8 80 are the single character 19968,
    // and the literal is split because "\x80b" would be read as one longer hex escape. Invalid
    // bytes are not reported, so the last case expects an empty error.
    const Case cases[] = {
        {"a\xE4\xB8\x80"
         "b",
         "Missing character 19968 fake", 3},
        {"{bogus x}ab", "Unknown markup tag 'bogus'", 3},
        {"ab{color 1, 0", "Unterminated markup tag", 3},
        {"{color red}a", "Bad markup colour 'red'", 2},
        {"{image nothing_here}a", "Missing image nothing_here", 2},
        {"a\xFF\xC3", "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const FontLayoutPtr layout = Layout(c.text, 500.0f, 100.0f, nullptr, &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(layout->GetGlyphs().size(), c.glyphs);
        // The count taken from the text alone must agree with the layout even when the markup is
        // broken.
        EXPECT_EQ(CountMarkupGlyphs(c.text), c.glyphs);
    }
    // The fake font has U+FFFD, so invalid bytes and missing characters draw as it.
    const FontLayoutPtr layout = Layout("\xE4\xB8\x80", 500.0f, 100.0f);
    EXPECT_EQ(layout->GetGlyphs()[0].kind, FontLayoutGlyph::kCharacter);
    EXPECT_EQ(layout->GetWidth(), 10.0f);
}

// Visible limits are counted in entries, so CountMarkupGlyphs has to give the number of entries a
// layout will have without building one.
TEST_F(TextLayoutTest, MarkupGlyphCountsMatchTheTypewriter)
{
    struct Case
    {
        const char* text;
        size_t count;
    };
    // A tag counts as one whatever its length, and so do a space and a line break. The first case
    // is two tags and two letters, 4. Characters count by code point, so the two-byte letters of
    // the fourth case are one each, making 3.
    const Case cases[] = {
        {"{color 1, 0, 0, 1}ab{color reset}", 4}, {"a b\n", 4}, {"{image x}", 1}, {"\xC3\xA9t\xC3\xA9", 3},
        {"{indicator menu_accept} go", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountMarkupGlyphs(c.text), c.count);
        EXPECT_EQ(Layout(c.text, 500.0f, 100.0f)->GetGlyphs().size(), c.count);
    }
}

// The base scale is tried first, then up to the given number of smaller ones in equal steps down
// to the minimum, stopping at the first that fits. If none fits, the result at the last scale
// tried is returned, still truncated.
TEST_F(TextLayoutTest, ShrinkToFitTriesScalesFromTheBaseTowardsTheMinimum)
{
    struct Case
    {
        int attempts;
        float base;
        float minimum;
        float expectedScale;
        bool truncated;
    };
    // 20 characters need 200 px on one line of a 100 x 20 box: a scale of 0.5 or less fits.
    const Case cases[] = {
        {4, 1.0f, 0.5f, 0.5f, false},  {4, 1.0f, 0.6f, 0.6f, true},  {0, 1.0f, 0.5f, 1.0f, true},
        {2, 0.5f, 0.25f, 0.5f, false}, {8, 1.0f, 0.2f, 0.5f, false},
    };
    const std::string text = "abcdefghijabcdefghij";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts);
        std::string error;
        const FontLayoutPtr layout =
            LayoutTextShrinkToFit(c.attempts, m_assets, *m_font, text, fpRect(0.0f, 0.0f, 100.0f, 20.0f),
                                  kTopLeft, 0, nullptr, c.base, c.minimum, &error);
        EXPECT_FLOAT_EQ(layout->GetScale(), c.expectedScale);
        EXPECT_EQ(layout->IsTruncated(), c.truncated);
        // Messages from larger scales that did not fit must not remain once a smaller one does.
        EXPECT_EQ(error.empty(), !c.truncated);
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextAndItsLinesInTheBox)
{
    struct Case
    {
        int alignment;
        fpVector2 origin;
        float secondLineX; // relative to the origin
    };
    // "abcd ef" in a 50 wide box: "abcd " (40) over "ef" (20), a block of 40 x 40 in a 100 x 80 box.
    const Case cases[] = {
        {0, {30.0f, 20.0f}, 10.0f}, {1, {30.0f, 0.0f}, 10.0f}, {3, {60.0f, 20.0f}, 20.0f},
        {4, {60.0f, 40.0f}, 20.0f}, {6, {0.0f, 40.0f}, 0.0f},  {8, {0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // Wrapping uses a 50 wide box and Align then places the finished block in a wider one,
        // which shows that aligning moves the text without breaking it anew.
        FontLayoutPtr layout =
            LayoutText(m_assets, *m_font, "abcd ef", fpRect(0.0f, 0.0f, 50.0f, 80.0f), c.alignment);
        FontLayout::Align(*layout, fpRect(0.0f, 0.0f, 100.0f, 80.0f));
        EXPECT_EQ(layout->GetOrigin(), c.origin);
        EXPECT_EQ(layout->GetWidth(), 40.0f);
        EXPECT_EQ(layout->GetHeight(), 40.0f);
        // Entry 5 is the "e": four letters and the space come before it.
        EXPECT_EQ(layout->GetGlyphs()[5].rect.x, c.secondLineX);
    }
}

TEST_F(TextLayoutTest, ImagesAdvanceByTheirScaledWidthAndSitOnTheLinesMiddle)
{
    test::TempFolder bundle;
    test::WriteImage(bundle.Path() / "Bundle/Icons/star.png", test::SolidImage(16, 8, {255, 255, 255, 255}));
    bundle.Write(
        "Bundle/Definitions/textitems.xml",
        "<TextItemDefinitions><TextItem><Name>big_star</Name><Image>Icons/star</Image><Scale>2</Scale>"
        "<CenterOffsetY>3</CenterOffsetY><Tintable>true</Tintable></TextItem></TextItemDefinitions>");
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    // Rows live for the whole run; no other test names this one.
    const_cast<DefinitionTable<TextItemDefinition>&>(TextItemDefinition::GetTable())
        .LoadFiles("Definitions/textitems.xml");
    // Created after FileHandler::Init, so that it works with the bundle written above.
    AssetHandler assets;
    struct Case
    {
        const char* text;
        fpRect rect;
        bool tinted;
    };
    // The "a" takes 10, so the image starts at x 10. The plain star is 8 high on a line whose
    // middle is at 10, giving y = 10 - 4 = 6. As big_star it is doubled to 32 x 16, giving y = 10
    // - 8 = 2, and its centre offset of 3 moves it down to 5.
    const Case cases[] = {
        {"a{image Icons/star}b", {10.0f, 6.0f, 16.0f, 8.0f}, false},
        {"a{image big_star}b", {10.0f, 5.0f, 32.0f, 16.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const FontLayoutPtr layout = LayoutText(assets, *m_font, c.text, fpRect(0.0f, 0.0f, 500.0f, 100.0f),
                                                kTopLeft, 0, nullptr, &error);
        EXPECT_EQ(error, "");
        const FontLayoutGlyph& image = layout->GetGlyphs()[1];
        EXPECT_EQ(image.kind, FontLayoutGlyph::kImage);
        EXPECT_EQ(image.rect, c.rect);
        EXPECT_EQ(image.tinted, c.tinted);
        EXPECT_EQ(layout->GetGlyphs()[2].rect.x, c.rect.Right());
    }
}

TEST_F(TextLayoutTest, OneLineLayoutsDoNotWrap)
{
    const FontLayoutPtr layout =
        LayoutTextLine(m_assets, *m_font, "a long line of text", fpRect(0.0f, 0.0f, 50.0f, 10.0f), kTopLeft);
    EXPECT_EQ(layout->GetWidth(), 190.0f);
    EXPECT_EQ(layout->GetHeight(), 20.0f);
    EXPECT_FALSE(layout->IsTruncated());
}

class FixedIndicator : public IIndicator
{
public:
    explicit FixedIndicator(float height) : m_height(height) {}
    void DrawGlyphs(QuadBatch&) override { drawnAt.push_back(m_position); }
    fpRect GetGlyphBounds() const override
    {
        return {m_position.x - m_height, m_position.y - m_height / 2.0f, 2.0f * m_height, m_height};
    }
    void SetPosition(const fpVector2& position) override { m_position = position; }
    void SetColor(uint32_t color) override { colors.push_back(color); }

    std::vector<fpVector2> drawnAt;
    std::vector<uint32_t> colors;

private:
    float m_height;
    fpVector2 m_position;
};

TEST_F(TextLayoutTest, IndicatorsTakeTheirGlyphBoundsAndAreDrawnThere)
{
    std::shared_ptr<FixedIndicator> made;
    std::vector<std::pair<std::string, int32_t>> requests;
    // The lambda keeps references to this test's local variables, so the factory must be cleared
    // before they go out of scope. That happens right after the layout, ahead of the assertions
    // that may leave the test early.
    SetTextIndicatorFactory([&](const std::string& action, int32_t size) {
        requests.emplace_back(action, size);
        made = std::make_shared<FixedIndicator>(static_cast<float>(size));
        return made;
    });
    const FontLayoutPtr layout = LayoutTextLine(m_assets, *m_font, "a{indicator menu_accept}b",
                                                fpRect(100.0f, 50.0f, 500.0f, 100.0f), kTopLeft);
    SetTextIndicatorFactory({});
    ASSERT_EQ(requests.size(), 1u);
    // The requested size is the font's line height, 20, which makes the indicator's box 40 wide.
    EXPECT_EQ(requests[0], (std::pair<std::string, int32_t>("menu_accept", 20)));
    EXPECT_EQ(layout->GetWidth(), 10.0f + 40.0f + 10.0f);
    EXPECT_EQ(layout->GetGlyphs()[2].rect.x, 50.0f);

    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch batch(64);
    batch.Begin(1, fpMatrix4::Identity());
    FontLayout::DrawAt(*layout, batch, 0x80808080u);
    batch.End();
    ASSERT_EQ(made->drawnAt.size(), 1u);
    // The line starts at 100, 50 and the "a" takes 10, so the box begins at 110, 50. Its position
    // must therefore have been set to the centre, 130, 60.
    EXPECT_EQ(made->GetGlyphBounds(), fpRect(110.0f, 50.0f, 40.0f, 20.0f)) << "its box sits in the line";
    EXPECT_EQ(made->colors, std::vector<uint32_t>{0x80808080u});
}

TEST_F(TextLayoutTest, DrawingStopsAtTheVisibleLimitAndTintsByTheMarkupColour)
{
    RecordingDevice device;
    ScopedGraphicsDevice installed(device);
    QuadBatch batch(64);
    // Five entries: a, the tag, b, the space and c. The tag draws nothing and the fake font's
    // space does draw a quad, so an unlimited draw gives 4.
    FontLayoutPtr layout = LayoutTextLine(m_assets, *m_font, "a{color 1, 0, 0, 0.5}b c", fpRect(), kTopLeft);
    for (const int32_t visible : {-1, 2, 3, 0}) {
        SCOPED_TRACE(visible);
        layout->SetVisibleCharacters(visible);
        // Clears the quads of the previous pass, so that each limit is counted on its own.
        device.ClearRecords();
        batch.Begin(1, fpMatrix4::Identity());
        FontLayout::Draw(*layout, batch, 0xFFFFFFFFu, fpVector2(5.0f, 7.0f));
        batch.End();
        const auto quads = test::RecordedQuads(device);
        // A limit of 2 is used up by the "a" and the tag, leaving one quad; 3 adds the "b". A
        // negative limit means no limit, whereas 0 hides everything.
        const size_t expected = visible < 0 ? 4u : visible == 3 ? 2u : visible == 2 ? 1u : 0u;
        ASSERT_EQ(quads.size(), expected);
        if (expected >= 2) {
            EXPECT_EQ(quads[0].position, fpVector2(5.0f, 7.0f));
            EXPECT_EQ(quads[0].color, 0xFFFFFFFFu);
            EXPECT_EQ(quads[1].position, fpVector2(15.0f, 7.0f));
            // The lowest byte is red and the highest is alpha. Half of 255 is 127.5, cut to 7F,
            // and premultiplying brings the full red down to the same 7F.
            EXPECT_EQ(quads[1].color, 0x7F00007Fu) << "red at half alpha, premultiplied";
        }
    }
}

TEST_F(TextLayoutTest, MeasuringSkipsTagsAndTakesTheWidestLine)
{
    // The lines measure 30, 60 and 10 once the tag is skipped.
    EXPECT_EQ(m_font->MeasureTextWidth("ab{color 1,1,1,1}c\nabcdef\nx"), 60.0f);
    EXPECT_EQ(m_font->MeasureTextWidth(""), 0.0f);
}

} // namespace
} // namespace vek
