/*
 * Follows a small sprite tree from XML and PNG files to pixels on the screen. The reader resolves
 * image names through the texture handler, the pending textures are uploaded, and the sprite is
 * updated once and then drawn into a batch. Probes just inside and outside the expected edges
 * check how positions, pivots and scales combine down the tree.
 */
#include "GLTestContext.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/device/Framebuffer.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/graphics/textures/TextureHandler.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using test::GLTestContext;
using test::PixelNear;

TEST(SpriteGL, ATreeDrawsEachImageWhereItsKeysAndParentsPlaceIt)
{
    test::TempFolder bundle;
    test::LogCapture log;
    test::WriteImage(bundle.Path() / "Bundle/art/red.png", test::SolidImage(8, 8, {255, 0, 0, 255}));
    test::WriteImage(bundle.Path() / "Bundle/art/green.png", test::SolidImage(4, 4, {0, 255, 0, 128}));
    // Must come before the sprite set is read, because reading it looks up the two images in this
    // bundle.
    FileHandler::Init(bundle / "Bundle", bundle / "user");
    TextureHandler textures;
    // The root is at 4,4 and the body at 4,4 inside it, so the body starts at 8,8 and its 8 texels
    // doubled end at 24. ImageScale enlarges the body's picture alone: the badge's 32,36 is not
    // doubled.
    const SpriteSetData set =
        ReadSpriteSet(R"(<SpriteSet><Sprite Name="tree" Frames="2">
        <Key Frame="0" X="4" Y="4"/>
        <Node Name="body" Image="art/red" ImageScale="2,2"><Key Frame="0" X="4" Y="4"/>
          <Node Name="badge" Image="art/green" Pivot="2,2"><Key Frame="0" X="32" Y="36" ScaleX="2" ScaleY="2"/></Node>
        </Node>
        <Node Name="later" Image="art/red" ShowFrames="1"><Key Frame="0" X="50" Y="0"/></Node>
      </Sprite></SpriteSet>)",
                      "gl", [&](const std::string& name) { return textures.GetTexture(name); });
    // The draw below needs the textures on the GPU, and the reader has only requested them.
    textures.UploadPending();

    Screen::SetScreens({Screen(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize))});
    BindDefaultFramebuffer(Screen::Get(0));
    ClearFramebuffer(nullptr, true, ColorBlack(), false);
    QuadBatch batch(16);
    batch.GetCamera() =
        Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1.0f, 1.0f);
    const SpritePtr sprite(new Sprite(set.sprites[0], nullptr, nullptr));
    // A step of zero seconds poses the tree at frame 0, before the frame at which "later" would
    // show.
    sprite->Update(0.0f);
    batch.Begin(kBlendAlpha, fpMatrix4::Identity());
    sprite->Draw(batch);
    batch.End();
    const RgbaImage frame = CaptureFrame(iVector2(GLTestContext::kWindowSize, GLTestContext::kWindowSize));
    Screen::SetScreens({});

    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t black[4] = {0, 0, 0, 255};
    // Half-transparent green, premultiplied at load, over black.
    const uint8_t green[4] = {0, 128, 0, 255};
    EXPECT_TRUE(PixelNear(frame, 8, 8, red));
    EXPECT_TRUE(PixelNear(frame, 23, 23, red));
    EXPECT_TRUE(PixelNear(frame, 25, 25, black)) << "the body ends at 8 + 16";
    // The badge's pivot sits at 8 + 32, 8 + 36, its 4 texels doubled either way.
    EXPECT_TRUE(PixelNear(frame, 37, 41, green));
    EXPECT_TRUE(PixelNear(frame, 43, 47, green));
    EXPECT_TRUE(PixelNear(frame, 35, 39, black));
    // Shown, that node would cover x 54 to 62 and y 4 to 12, which includes this probe.
    EXPECT_TRUE(PixelNear(frame, 56, 6, black)) << "a node outside its frames draws nothing";
}

} // namespace
} // namespace vek
