/*
 * Checks how bitmap fonts get from text to a usable Font: ParseFontFile reads the font
 * description, Font::Load adds the page images, and ParseFontList reads the list that gives fonts
 * their names. The two parsers fail in different ways. A bad font file throws AssetLoadError at
 * the first problem, while a bad list line is skipped and its message is added to a vector, so the
 * remaining lines still count. The parser tests work on strings alone; the loading test writes
 * real files to a temporary folder and points FileHandler at it.
 */
#include "engine/graphics/text/FontFile.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/text/FontList.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

constexpr std::string_view kHeader = "info face=\"Test\" size=10 padding=1,1,1,1\n"
                                     "common lineHeight=12 base=9 scaleW=64 scaleH=32 pages=1\n"
                                     "page id=0 file=\"t_0.png\"\n";

// Gives the parser's message, or an empty string when the text is accepted. The return copies the
// text out of the exception before the exception is destroyed.
std::string Problem(const std::string& text)
{
    try {
        ParseFontFile("t.fnt", text);
    } catch (const AssetLoadError& error) {
        return error.what();
    }
    return "";
}

TEST(FontFile, ReadsGlyphsKerningsAndPagesWhateverTheLineEnds)
{
    // Mixes what a reader must tolerate: a UTF-8 byte order mark, both kinds of line end, a quoted
    // value with a space, an unknown attribute and an unknown tag. The kerning line names glyph 66
    // before its char line appears, so pairs can only be checked once all glyphs are read.
    const FontFileData data = ParseFontFile(
        "t.fnt",
        std::string("\xEF\xBB\xBF") + std::string(kHeader) +
            "char id=65 x=2 y=3 width=7 height=8 xoffset=-1 yoffset=2 xadvance=8 page=0\r\n"
            "kerning first=65 second=66 amount=-2\n"
            "char id=66 x=10 y=3 width=6 height=8 xoffset=0 yoffset=2 xadvance=7 page=0 extra=\"x y\"\n"
            "unknowntag a=1\n");
    EXPECT_EQ(data.lineHeight, 12);
    EXPECT_EQ(data.base, 9);
    EXPECT_EQ(data.pageFiles, std::vector<std::string>{"t_0.png"});
    ASSERT_EQ(data.glyphs.size(), 2u);
    const FontGlyphRecord& a = data.glyphs.at(65);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(a.y, 3);
    EXPECT_EQ(a.width, 7);
    EXPECT_EQ(a.xoffset, -1);
    EXPECT_EQ(a.xadvance, 8);
    EXPECT_EQ(data.kernings.at(KerningKey(65, 66)), -2);
}

TEST(FontFile, BadFilesAreRefusedWithTheirLineAndProblem)
{
    // Offsets and advance are left out on purpose: the final check of this test accepts the line,
    // so they are optional.
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=4 page=0\n";
    struct Case
    {
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {"page id=0 file=\"a.png\"\n", "t.fnt:1: page before common line"},
        {"info face=\"x\"\n", "t.fnt:1: missing common line"},
        {"common lineHeight=12 scaleW=64 scaleH=32 pages=0\n", "t.fnt:1: pages=0"},
        {"common lineHeight=12 scaleW=64 scaleH=32 pages=17\n", "t.fnt:1: pages exceeds limit 16"},
        {"common lineHeight=x12 scaleW=64 scaleH=32 pages=1\n", "t.fnt:1: bad value 'x12' for lineHeight"},
        {"common lineHeight=0 scaleW=64 scaleH=32 pages=1\n", "t.fnt:1: lineHeight 0 not in 1..1024"},
        {"common lineHeight=12 scaleW=5000 scaleH=32 pages=1\n", "t.fnt:1: scaleW 5000 not in 1..4096"},
        {"common lineHeight=12 scaleW=64 scaleH=32 pages=2\npage id=0 file=\"a.png\"\n" + glyph,
         "t.fnt:3: page id 1 missing"},
        {std::string(kHeader) + "page id=2 file=\"b.png\"\n", "t.fnt:4: page id 2 >= pages"},
        {std::string(kHeader) + "page id=0 file=\"b.png\"\n", "t.fnt:4: page id 0 declared twice"},
        {"common lineHeight=12 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"../x.png\"\n",
         "t.fnt:2: bad page file '../x.png'"},
        {std::string(kHeader) + "char id=65 x=60 y=2 width=15 height=16 page=0\n",
         "t.fnt:4: char 65 rect 60,2,15,16 outside page 64x32"},
        {std::string(kHeader) + "char id=65 x=-1 y=0 width=1 height=1 page=0\n",
         "t.fnt:4: char 65 rect -1,0,1,1 outside page 64x32"},
        {std::string(kHeader) + glyph + glyph, "t.fnt:5: duplicate char 65"},
        {std::string(kHeader) + "char id=1114112 page=0\n", "t.fnt:4: char id 1114112 not in 0..1114111"},
        {std::string(kHeader) + "char id=66 page=1\n", "t.fnt:4: char 66 page 1 not in 0..0"},
        {std::string(kHeader), "t.fnt:3: no char lines"},
        {std::string(kHeader) + "chars count=65537\n", "t.fnt:4: chars exceeds limit 65536"},
        {std::string(kHeader) + "kernings count=65537\n", "t.fnt:4: kerning pairs exceeds limit 65536"},
        {std::string(kHeader) + "kerning first=65 second=90 amount=1\n" + glyph,
         "t.fnt:4: kerning 65,90 names no glyph"},
        {std::string(kHeader) + "char id=65 x=1 y=1 width=2 height=99999999999 page=0\n",
         "t.fnt:4: bad value '99999999999' for height"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Problem(c.text), c.problem);
    }
    // The unchanged header and glyph load without error, so each refusal above comes from the part
    // its case altered.
    EXPECT_EQ(Problem(std::string(kHeader) + glyph), "");
}

TEST(FontFile, AFontLoadsItsPagesThroughTheTextureCacheAndRefusesBadOnes)
{
    test::TempFolder bundle;
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=4 xadvance=5 page=0\n";
    bundle.Write("Bundle/Fonts/good.fnt", std::string(kHeader) + glyph);
    test::WriteImage(bundle.Path() / "Bundle/Fonts/t_0.png", test::SolidImage(64, 32, {255, 255, 255, 128}));
    // The last nine characters of the header are t_0.png, the quote and the line break, so
    // replacing three of them from there changes just the start of the page name. The image
    // x_0.png is not written, which makes this the missing-page case.
    bundle.Write("Bundle/Fonts/nopage.fnt",
                 std::string(kHeader).replace(kHeader.size() - 9, 3, "x_0") + glyph);
    bundle.Write("Bundle/Fonts/small.fnt",
                 std::string(kHeader).replace(kHeader.size() - 9, 3, "s_0") + glyph);
    // The description promises a 64x32 page, but this image is 32x32.
    test::WriteImage(bundle.Path() / "Bundle/Fonts/s_0.png", test::SolidImage(32, 32, {255, 255, 255, 255}));
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    // "listed" is found through this entry, whereas the other names lead straight to
    // Fonts/<name>.fnt.
    RegisterFontFile("listed", "Fonts/good.fnt");
    struct Case
    {
        const char* name;
        const char* problem;
    };
    const Case cases[] = {
        {"listed", ""},
        {"good", ""},
        {"nopage", "Fonts/nopage.fnt:3: page 'x_0.png' missing"},
        {"small", "Fonts/small.fnt:3: page 's_0.png': image is 32x32, expected 64x32"},
        {"absent", "Fonts/absent.fnt: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new handler and font for each case keep pages loaded by one case from helping the
        // next.
        AssetHandler assets;
        Font font;
        std::string problem;
        try {
            font.Load(c.name, assets);
        } catch (const AssetLoadError& error) {
            problem = error.what();
        }
        EXPECT_EQ(problem, c.problem);
        if (problem.empty()) {
            EXPECT_EQ(font.GetLineHeight(), 12);
            EXPECT_EQ(font.GetFontName(), c.name);
            EXPECT_FALSE(font.GetPage(0).IsEmpty());
            // Two glyphs with an advance of 5 each, and no kerning pair between them.
            EXPECT_EQ(font.MeasureTextWidth("AA"), 10.0f);
        }
    }
    // The registered name lives outside the test's own objects, so it has to be removed before
    // other tests look up fonts.
    ClearFontDirectory();
}

TEST(FontList, ReadsNamesFilesAndSourcesAndSkipsBadLines)
{
    std::vector<std::string> errors;
    const std::vector<FontListEntry> entries =
        ParseFontList("fonts.txt",
                      "# a comment\n\n"
                      "debug_small   mono_16.fnt   # DejaVu Sans Mono 16\r\n"
                      "X-1 x.fnt\n"
                      "lonely\n"
                      "debug_small other.fnt\n"
                      "alias\tmono_16.fnt\n"
                      "up ../secret.fnt\n",
                      errors);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "debug_small");
    EXPECT_EQ(entries[0].file, "mono_16.fnt");
    EXPECT_EQ(entries[0].source, "DejaVu Sans Mono 16");
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[1].name, "alias");
    EXPECT_EQ(errors, (std::vector<std::string>{"fonts.txt:4: bad font name 'X-1'",
                                                "fonts.txt:5: expected '<name> <file>'",
                                                "fonts.txt:6: duplicate font name 'debug_small'",
                                                "fonts.txt:8: bad font file '../secret.fnt'"}));
}

TEST(FontList, KeepsAtMostTheLimitOfFonts)
{
    std::string text;
    for (size_t i = 0; i <= kFontListMaxFonts; ++i)
        text += "f" + std::to_string(i) + " a.fnt\n";
    std::vector<std::string> errors;
    EXPECT_EQ(ParseFontList("fonts.txt", text, errors).size(), kFontListMaxFonts);
    EXPECT_EQ(errors, std::vector<std::string>{"fonts.txt:257: fonts exceeds limit 256"});
}

} // namespace
} // namespace vek
