/*
 * Draws one line of marked-up text and compares its glyph pixels with the font page they came
 * from. The font goes through the asset handler, the layout gives glyph rects and page texels, and
 * a batch draws them. The page image is also decoded separately, so the expected values do not
 * depend on the uploaded texture. This works because the text is drawn at one texel per pixel.
 */
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/text/FontDirectory.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/textures/PngDecoder.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/textures/RgbaImage.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"

#include "../../../support/TempFolder.h"
#include "GLTestContext.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::GLTestContext;

// The page's coverage bytes, read apart from the engine to say what each drawn pixel must be.
RgbaImage ReadPage(const std::string& path)
{
    const std::string bytes = test::ReadFileText(path);
    RgbaImage page;
    std::string error;
    // A failed decode is reported here, with the decoder's own error text, and the function still
    // returns the page.
    EXPECT_TRUE(
        PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path, page, error))
        << error;
    return page;
}

TEST(TextGL, ALineOfTextPutsEachGlyphsCoverageWhereTheLayoutPlacedIt)
{
    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    // The bundle's baked debug font, loaded and uploaded the way the engine does it.
    const test::TempFolder user;
    FileHandler::Init(VEK_BUNDLE_DIR, user / "user");
    // The font's name and the engine's asset types are registered before the handler is asked for
    // the font by that name.
    RegisterFontFile("debug_small", "Fonts/mono_16.fnt");
    RegisterEngineAssetTypes();
    AssetHandler assets;
    const std::shared_ptr<Font> font = assets.Get<Font>(const_string_ref("debug_small"));
    ASSERT_NE(font, nullptr);
    assets.UploadPending();
    // The page has a GL name once UploadPending has run; the draw below depends on it.
    ASSERT_NE(font->GetPage(0).GetGLName(), 0u);
    const RgbaImage page = ReadPage(std::string(VEK_BUNDLE_DIR) + "/Fonts/mono_16_0.png");
    // The braces hold a command that turns what follows red. It takes an entry of its own in the
    // glyph list, so 'H' is entry 0 and 'i' is entry 2.
    const FontLayoutPtr layout =
        LayoutTextLine(assets, *font, "H{color 1, 0, 0, 1}i", fpRect(4.0f, 8.0f, 56.0f, 40.0f), 8);
    QuadBatch batch(16);
    batch.GetCamera() =
        Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
    batch.Begin(kBlendPremultiplied, fpMatrix4::Identity());
    FontLayout::DrawAt(*layout, batch, ColorWhite());
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize));

    // Every texel of both glyphs lands on one pixel: its coverage in white for 'H', in red for 'i'.
    int probed = 0;
    // Entry 1 is the colour command and has no coverage to compare.
    for (const size_t index : {size_t{0}, size_t{2}}) {
        const FontLayoutGlyph& glyph = layout->GetGlyphs()[index];
        ASSERT_EQ(glyph.kind, FontLayoutGlyph::kCharacter);
        for (int y = 0; y < static_cast<int>(glyph.rect.height); ++y) {
            for (int x = 0; x < static_cast<int>(glyph.rect.width); ++x) {
                // Coverage is the page's alpha channel, at the glyph's corner in the page plus the
                // offset inside the glyph.
                const uint8_t coverage = page.At(static_cast<int32_t>(glyph.texel.x) + x,
                                                 static_cast<int32_t>(glyph.texel.y) + y)[3];
                // Premultiplied white over black leaves the coverage itself in each colour
                // channel, and red text leaves it in red alone. Alpha stays 255, because coverage
                // c adds c and keeps 255 - c of the background.
                const uint8_t expected[4] = {coverage, index == 0 ? coverage : uint8_t{0},
                                             index == 0 ? coverage : uint8_t{0}, 255};
                // The glyph's rect is relative to the layout's origin, so both are added to reach
                // the screen pixel.
                const int px = static_cast<int>(layout->GetOrigin().x + glyph.rect.x) + x;
                const int py = static_cast<int>(layout->GetOrigin().y + glyph.rect.y) + y;
                ASSERT_TRUE(test::PixelNear(frame, px, py, expected))
                    << "glyph " << index << " at " << x << "," << y;
                // Empty texels match the black background even if nothing was drawn, so
                // well-covered ones are counted to show that the comparison meant something.
                probed += coverage > 128 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(probed, 20) << "the glyphs have solid pixels";
    const uint8_t black[4] = {0, 0, 0, 255};
    // Lies below the layout rect, which ends at row 48, so nothing may be drawn here.
    EXPECT_TRUE(test::PixelNear(frame, 60, 60, black));
    Screen::SetScreens({});
}

} // namespace
} // namespace vek
