/*
 * Checks how lines of credits text become rows of columns, and where each text sits in its cell.
 * Lines may begin with options: $f picks the font, $c the column count, $a the alignment and $p
 * the platform. Most tests go through Load, which lays the lines out and reduces the rows to glyph
 * counts and to positions in font lines, so that expectations do not depend on the font's pixel
 * size. The alignment test uses the layout directly, because it needs the texts' origins.
 */
#include "game/menus/extras/CreditsLayout.h"

#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/TextLayout.h"

#include "../../../support/FrontEndFixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kWidth = 1200.0f;
constexpr float kHeight = 1180.0f;

// A row as the tests compare it: each text by its glyph count ("A" 1, "BB" 2, "CCC" 3, an empty text 0),
// top and height in lines of the font.
struct Row
{
    int32_t columns;
    std::vector<size_t> texts;
    float top;
    float height;

    // Tops and heights come from a division by the line height, so they are compared with a small
    // tolerance.
    friend bool operator==(const Row& a, const Row& b)
    {
        return a.columns == b.columns && a.texts == b.texts && std::fabs(a.top - b.top) < 1e-3f &&
               std::fabs(a.height - b.height) < 1e-3f;
    }
};

// GoogleTest finds this by its name and argument types and prints a row readably when a comparison
// fails.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << "{" << row.columns << " columns, texts";
    for (const size_t text : row.texts)
        *out << " " << text;
    *out << ", top " << row.top << ", height " << row.height << "}";
}

class CreditsLayoutTest : public test::FrontEndFixture
{
protected:
    // Cells are not aligned here, as the rows' tops and heights are read without it. The division
    // assumes text in "body_medium", the font that LineHeight measures.
    std::vector<Row> Load(const std::vector<std::string>& lines, float width = kWidth)
    {
        CreditsLayout layout(m_assets, &m_fonts, width, kHeight);
        layout.LoadCredits(lines);
        const float line = LineHeight();
        std::vector<Row> rows;
        for (const CreditsRow& row : layout.GetRows()) {
            Row seen{row.columns, {}, row.top / line, row.height / line};
            for (const FontLayoutPtr& text : row.texts)
                seen.texts.push_back(text->GetGlyphs().size());
            rows.push_back(seen);
        }
        return rows;
    }
    // One line of "body_medium": the taller of a laid-out line and the font's line height.
    float LineHeight()
    {
        const auto font = m_fonts.GetFont("body_medium");
        const FontLayoutPtr one = LayoutText(m_assets, *font, "A", fpRect(0.0f, 0.0f, kWidth, kHeight), 0);
        return std::max(one->GetHeight(), static_cast<float>(font->GetLineHeight()));
    }
};

TEST_F(CreditsLayoutTest, LinesBecomeRowsOfColumns)
{
    const std::string font = "$f body_medium ";
    const struct
    {
        const char* name;
        std::vector<std::string> lines;
        // For example {2, {3}, 1, 1} is a row of two columns with just "CCC" in it, one line down
        // and one line tall. Without a $c option a row has one column.
        std::vector<Row> rows;
    } cases[] = {
        {"two columns fill a row, then start another",
         {font + "$c 2 A", "BB", "CCC"},
         {{2, {1, 2}, 0, 1}, {2, {3}, 1, 1}}},
        {"a line of options alone is an empty block taking the first cell",
         {font + "$c 2", "A", "BB"},
         {{2, {0, 1}, 0, 1}, {2, {2}, 1, 1}}},
        {"a new column count closes the row",
         {font + "$c 2 A", "$c 3 BB", "$c 3 CCC"},
         {{2, {1}, 0, 1}, {3, {2, 3}, 1, 1}}},
        {"the same count again keeps the row", {font + "$c 2 A", "$c 2 BB"}, {{2, {1, 2}, 0, 1}}},
        {"another platform drops its lines, its own included, until any",
         {font + "A", "$p handheld BB", "CCC", "$p any", "A"},
         {{1, {1}, 0, 1}, {1, {0}, 1, 1}, {1, {1}, 2, 1}}},
        {"a dollar and a letter alone are text", {font + "$a"}, {{1, {2}, 0, 1}}},
        {"a tail of three characters is text", {font + "$c "}, {{1, {3}, 0, 1}}},
        {"lines before the first font are dropped", {"A", font + "BB"}, {{1, {2}, 0, 1}}},
        {"an unknown font drops its lines",
         {"$f no_such_font A", font + "BB", "$f nope CCC"},
         {{1, {2}, 0, 1}}},
        {"a column count that is no integer changes nothing",
         {font + "$c 2 A", "$c two BB", "$c 2x CCC"},
         {{2, {1, 2}, 0, 1}, {2, {3}, 1, 1}}},
        {"a count past the 64-bit range is no integer",
         {font + "$c 99999999999999999999 A"},
         {{1, {1}, 0, 1}}},
        {"counts are held to 1..8",
         {font + "$c 999 A", "$c -3 BB", "$c 0 CCC", "A"},
         {{8, {1}, 0, 1}, {1, {2}, 1, 1}, {1, {3}, 2, 1}, {1, {1}, 3, 1}}},
        {"an unknown letter is skipped", {font + "$z zz $c 2 A", "BB"}, {{2, {1, 2}, 0, 1}}},
        {"an empty line takes a line",
         {font + "A", "", "BB"},
         {{1, {1}, 0, 1}, {1, {0}, 1, 1}, {1, {2}, 2, 1}}},
    };
    // The row fields mirror the options: "$c 999" is held to 8 and "$c -3" to 1, whereas "$c two"
    // is ignored and leaves the earlier count of 2 in force. An options-only line such as "$p any"
    // still yields a text of 0 glyphs.
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.lines), c.rows) << c.name;
}

TEST_F(CreditsLayoutTest, AWrappedTextMakesItsRowAsTallAsItsLines)
{
    // About 120 glyphs in a cell of 284 units: several lines.
    std::string words;
    // The cell is 1200 / 4 = 300 units wide, less 8 on either side.
    for (int i = 0; i < 30; ++i)
        words += "word ";
    const std::vector<Row> rows = Load({"$f body_medium $c 4 A", words, "BB"});
    // Three texts fit in the four columns, so the long one shares its row with the two short ones.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows[0].height, 3.0f) << "the tallest text sets the row's height";
    EXPECT_EQ(std::round(rows[0].height), rows[0].height) << "whole lines";
}

TEST_F(CreditsLayoutTest, EachTextSitsInItsCellByItsAlignment)
{
    CreditsLayout layout(m_assets, &m_fonts, kWidth, kHeight);
    // "A" and "BB" fill the second row to the left and right; "CCC" starts the third in cell 0, at
    // the bottom. The count of 2 carries over to the lines that do not repeat it.
    layout.LoadCredits({"$f body_medium A", "$c 2 $a w A", "$a e BB", "$a s CCC"});
    // Must come before the origins are read below.
    layout.AlignCells();
    const auto& rows = layout.GetRows();
    ASSERT_EQ(rows.size(), 3u);
    const FontLayout& left = *rows[1].texts[0];
    const FontLayout& right = *rows[1].texts[1];
    const FontLayout& bottom = *rows[2].texts[0];
    EXPECT_FLOAT_EQ(left.GetOrigin().x, 8.0f) << "cell 0 from x 8";
    EXPECT_FLOAT_EQ(right.GetOrigin().x + right.GetWidth(), 600.0f + 592.0f) << "cell 1 ends 8 short of 1200";
    // "w" and "e" set the horizontal side only, so the text stays centred vertically in its row.
    EXPECT_NEAR(left.GetOrigin().y + left.GetHeight() / 2.0f, rows[1].top + rows[1].height / 2.0f, 0.5f);
    EXPECT_NEAR(bottom.GetOrigin().y + bottom.GetHeight(), rows[2].top + rows[2].height, 0.5f);
    EXPECT_NEAR(bottom.GetOrigin().x + bottom.GetWidth() / 2.0f, 300.0f, 0.5f) << "cell 0 of two, centred";
}

TEST_F(CreditsLayoutTest, ManyColumnsInANarrowAreaStillLayOut)
{
    // Eight columns in 100 units are 12.5 each, less than the 16 that the two margins take, so the
    // width left for text would be negative. The row must still have a finite height of at least a
    // line.
    const std::vector<Row> rows = Load({"$f body_medium $c 8 ABC", "A"}, 100.0f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(std::isfinite(rows[0].height));
    EXPECT_GE(rows[0].height, 1.0f);
}

TEST_F(CreditsLayoutTest, AnUnknownFontIsLoggedOnce)
{
    Load({"$f no_such_font A", "$f no_such_font BB", "$f body_medium CCC"});
    const std::vector<std::string> lines = m_log.Lines();
    // Two lines name the missing font, yet it is reported once.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("no_such_font") != std::string::npos; }),
        1);
}

} // namespace
} // namespace vek
