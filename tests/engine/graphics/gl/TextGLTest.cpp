#include "engine/foundation/PackedColor.h"
#include "engine/graphics/BlendMode.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DynamicTexture.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/FontFile.h"
#include "engine/graphics/Framebuffer.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/RgbaImage.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/TextLayout.h"
#include "engine/runtime/AssetHandler.h"

#include "../../../support/TempFolder.h"
#include "GLTestContext.h"

#include <png.h>

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::GLTestContext;

// The bundle's baked debug font with its page uploaded, premultiplied as the texture cache does.
std::shared_ptr<Font> LoadBakedFont(RgbaImage& page)
{
    const std::string folder = std::string(VEK_BUNDLE_DIR) + "/Fonts/";
    FontFileData data = ParseFontFile("mono_16.fnt", test::ReadFileText(folder + "mono_16.fnt"));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, (folder + data.pageFiles[0]).c_str()))
        return nullptr;
    image.format = PNG_FORMAT_RGBA;
    page.size = iVector2(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    page.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, page.pixels.data(), 0, nullptr))
        return nullptr;
    for (size_t i = 0; i < page.pixels.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c)
            page.pixels[i + c] = static_cast<uint8_t>((page.pixels[i + c] * page.pixels[i + 3] + 127) / 255);
    }
    const Texture texture =
        DynamicTexture::Create(kTextureFormatRgba8, page.size, false, 0, page.pixels.data());
    return std::make_shared<Font>("debug_small", std::move(data), std::vector<Texture>{texture});
}

TEST(TextGL, ALineOfTextPutsEachGlyphsCoverageWhereTheLayoutPlacedIt)
{
    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    RgbaImage page;
    const std::shared_ptr<Font> font = LoadBakedFont(page);
    ASSERT_NE(font, nullptr);

    AssetHandler assets;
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
    for (const size_t index : {size_t{0}, size_t{2}}) {
        const FontLayoutGlyph& glyph = layout->GetGlyphs()[index];
        ASSERT_EQ(glyph.kind, FontLayoutGlyph::kCharacter);
        for (int y = 0; y < static_cast<int>(glyph.rect.height); ++y) {
            for (int x = 0; x < static_cast<int>(glyph.rect.width); ++x) {
                const uint8_t coverage = page.At(static_cast<int32_t>(glyph.texel.x) + x,
                                                 static_cast<int32_t>(glyph.texel.y) + y)[3];
                const uint8_t expected[4] = {coverage, index == 0 ? coverage : uint8_t{0},
                                             index == 0 ? coverage : uint8_t{0}, 255};
                const int px = static_cast<int>(layout->GetOrigin().x + glyph.rect.x) + x;
                const int py = static_cast<int>(layout->GetOrigin().y + glyph.rect.y) + y;
                ASSERT_TRUE(test::PixelNear(frame, px, py, expected))
                    << "glyph " << index << " at " << x << "," << y;
                probed += coverage > 128 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(probed, 20) << "the glyphs have solid pixels";
    const uint8_t black[4] = {0, 0, 0, 255};
    EXPECT_TRUE(test::PixelNear(frame, 60, 60, black));
    Screen::SetScreens({});
}

} // namespace
} // namespace vek
