/*
 * Tests font baking from the source face to measured text, the packing of glyph rectangles onto
 * pages, and the font command's refusal of an unusable source. The baking test writes a real font
 * into a temporary folder and parses it back, so the baker's output and the engine's reader are
 * checked together. The packing test needs no font and works on made-up sizes.
 */
#include "FontBaker.h"
#include "FontCommand.h"
#include "GlyphPacker.h"

#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontFile.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vek {
namespace {

// The folder belongs to the caller and must outlive the call only for the files; the returned data
// is parsed from text already read.
FontFileData BakeSans22(const test::TempFolder& folder, const std::string& text)
{
    assetgen::FontBakeRequest request;
    request.sourceFile = std::string(assetgen::kDejaVuFolder) + "/DejaVuSans.ttf";
    request.pixelSize = 22;
    request.outputFolder = folder.Path().string();
    request.stem = "sans_22";
    assetgen::AddCodePoints(text, request.codePoints);
    // U+FFFD is the Unicode replacement character, added on top of the letters in the text.
    request.codePoints.insert(0xFFFD);
    assetgen::BakeFont(request);
    EXPECT_TRUE(std::filesystem::exists(folder / "sans_22_0.png"));
    return ParseFontFile("sans_22.fnt", test::ReadFileText(folder / "sans_22.fnt"));
}

TEST(FontBaker, ABakedFontMeasuresHelloAsItsAdvancesPlusKerning)
{
    test::TempFolder folder;
    // The text holds every letter measured below: those of "Hello", where one l is enough, and the
    // pair "AV".
    const FontFileData data = BakeSans22(folder, "HeloAVTo");
    // These exact numbers belong to this face at 22 pixels and change with either.
    EXPECT_EQ(data.lineHeight, 26);
    EXPECT_EQ(data.base, 21);
    EXPECT_FALSE(data.kernings.empty()) << "DejaVu Sans kerns pairs such as 'AV'";
    const Font font("sans", data, {Texture()});
    int32_t expected = 0;
    const std::string hello = "Hello";
    for (size_t i = 0; i < hello.size(); ++i) {
        expected += data.glyphs.at(static_cast<uint32_t>(hello[i])).xadvance;
        // Kerning lies between two letters, so the first adds none and "Hello" gets four pairs for
        // five advances.
        if (i > 0)
            expected += font.GetKerning(static_cast<uint32_t>(hello[i - 1]), static_cast<uint32_t>(hello[i]));
    }
    EXPECT_EQ(font.MeasureTextWidth(hello), static_cast<float>(expected));
    EXPECT_GT(expected, 40);
    EXPECT_EQ(font.MeasureTextWidth("AV"),
              static_cast<float>(data.glyphs.at('A').xadvance + data.glyphs.at('V').xadvance +
                                 font.GetKerning('A', 'V')));
    EXPECT_LT(font.GetKerning('A', 'V'), 0);
}

TEST(FontBaker, ShelvesKeepRectanglesApartAndInsideTheirPage)
{
    std::vector<assetgen::PackedSize> sizes;
    // Widths run from 5 to 21 and heights from 7 to 29; i = 20 gives 8 by 27. Together they cover
    // far more than one page of 128 by 128, which forces a second.
    for (int32_t i = 0; i < 300; ++i)
        sizes.push_back({5 + i % 17, 7 + i % 23});
    // An empty size must be accepted by the packer, but it has no area to collide, so the loops
    // skip it.
    sizes.push_back({0, 0});
    const auto places = assetgen::PackShelves(sizes, 128, 2);
    EXPECT_GT(assetgen::CountPages(places), 1);
    for (size_t a = 0; a < sizes.size(); ++a) {
        if (sizes[a].width == 0)
            continue;
        EXPECT_GE(places[a].x, 2);
        EXPECT_LE(places[a].x + sizes[a].width, 128);
        EXPECT_LE(places[a].y + sizes[a].height, 128);
        for (size_t b = a + 1; b < sizes.size(); ++b) {
            if (places[b].page != places[a].page || sizes[b].width == 0)
                continue;
            // The gap of 2 must hold on at least one axis: a rectangle at x = 2 and 5 wide lets
            // its neighbour start at 9.
            const bool apart = places[a].x + sizes[a].width + 2 <= places[b].x ||
                               places[b].x + sizes[b].width + 2 <= places[a].x ||
                               places[a].y + sizes[a].height + 2 <= places[b].y ||
                               places[b].y + sizes[b].height + 2 <= places[a].y;
            ASSERT_TRUE(apart) << a << " and " << b;
        }
    }
}

TEST(FontBaker, TheFontCommandRefusesASourceItCannotBakeFrom)
{
    test::TempFolder bundle;
    // The part after # names the source to bake from, and the error quotes it.
    bundle.Write("Fonts/fonts.txt", "body sans.fnt # Comic Whatever 12\n");
    try {
        assetgen::RunFontCommand(bundle.Path().string(), assetgen::kDejaVuFolder);
        // Without this, a command that returned normally would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "fonts.txt:1: cannot bake from 'Comic Whatever 12' (expected a DejaVu face and a size)");
    }
}

} // namespace
} // namespace vek
