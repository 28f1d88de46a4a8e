/*
 * Draws a DynamicBackdrop into a recording device and checks the quads, matrices and blend modes
 * that come out. Make builds the backdrop, SetBackdrop picks its definition by name, Update moves
 * its effects on and Frame records one drawn frame. The sample's layers differ in blend mode, so
 * Quads tells them apart by that alone: opaque for the starfield, additive for the nebula, alpha
 * for the dust. The setting is read while a backdrop is in use, so tests switch it between frames
 * without building a new one.
 */
#include "game/visual/DynamicBackdrop.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/visual/RigidCharacterFactory.h"

#include "../../support/RecordedShapes.h"
#include "VisualizerFixture.h"

#include <memory>

namespace vek {
namespace {

// The sample "default" backdrop: a tiled 256 x 256 starfield ("opaque"), a 1024 x 512 nebula ("additive"),
// a static picture and drifting dust; seen on a 1136 x 640 screen.
class DynamicBackdropTest : public test::VisualizerFixture
{
public:
    void SetUp() override
    {
        VisualizerFixture::SetUp();
        Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1136.0f, 640.0f), 1136.0f, 640.0f)});
        m_characters = std::make_unique<RigidCharacterFactory>(m_assets);
    }
    void TearDown() override
    {
        // The factory was built on the fixture's assets, so it goes before the base tears them
        // down.
        m_characters.reset();
        VisualizerFixture::TearDown();
    }

    std::unique_ptr<DynamicBackdrop> Make(bool forced = false)
    {
        return std::make_unique<DynamicBackdrop>(m_assets, *m_characters, forced);
    }
    void SetSetting(bool on) { SettingsHandler::Instance()->Set(DynamicBackdrop::kSetting, Variant(on)); }

    // The draws of one frame of the backdrop.
    std::vector<RecordingDevice::RecordedDraw> Frame(DynamicBackdrop& backdrop)
    {
        // A new device for each frame, so the returned draws hold nothing from earlier ones. It
        // must be installed before the pending uploads run and stay so until the drawing is done.
        RecordingDevice device;
        ScopedGraphicsDevice installed(device);
        m_assets.UploadPending();
        QuadBatch quads(256);
        DrawContext context;
        context.quadBatch = &quads;
        backdrop.SetViewRect(context.GetScreen().visibleRect);
        backdrop.Draw(context);
        // Kept for the test that checks which camera Draw leaves behind in the batch it borrowed.
        m_cameraAfter = quads.GetCamera();
        return device.GetDraws();
    }
    // Keeps the order of drawing, which the tiling test relies on to work out a quad's row and
    // column.
    static std::vector<test::RecordedQuad> Quads(const std::vector<RecordingDevice::RecordedDraw>& draws,
                                                 int32_t blendMode)
    {
        std::vector<test::RecordedQuad> quads;
        for (const auto& draw : draws)
            if (draw.command.blendMode == blendMode)
                for (const test::RecordedQuad& quad : test::QuadsOf(draw))
                    quads.push_back(quad);
        return quads;
    }

    std::unique_ptr<RigidCharacterFactory> m_characters;
    Camera m_cameraAfter;
};

TEST_F(DynamicBackdropTest, TheLayersAreTiledAndCoveredEachInItsOwnBlendMode)
{
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    const auto draws = Frame(*backdrop);

    const auto tiles = Quads(draws, kBlendOpaque);
    // 640 / 256 = 2.5 gives 3 rows and 1136 / 256 = 4.4 gives 5 columns; the last ones run over
    // the screen's edge.
    ASSERT_EQ(tiles.size(), 15u) << "ceil(640 / 256) rows of ceil(1136 / 256) tiles";
    for (size_t n = 0; n < tiles.size(); ++n) {
        // The tiles come row by row, so the integer division must happen before the cast: n = 7 is
        // row 1, column 2, at (512, 256).
        const auto i = static_cast<float>(n / 5), j = static_cast<float>(n % 5);
        EXPECT_FLOAT_EQ(tiles[n].position.x, j * 256.0f) << n;
        EXPECT_FLOAT_EQ(tiles[n].position.y, i * 256.0f) << n;
        EXPECT_FLOAT_EQ(tiles[n].size.x, 256.0f) << n;
    }

    const auto cover = Quads(draws, kBlendAdditive);
    ASSERT_EQ(cover.size(), 1u);
    // max(1136 / 1024, 640 / 512) = 1.25 about the centre (568, 320).
    EXPECT_FLOAT_EQ(cover[0].size.x, 1280.0f);
    EXPECT_FLOAT_EQ(cover[0].size.y, 640.0f);
    // The picture is 144 wider than the screen, so 72 hang over on either side and its left edge
    // is at -72.
    EXPECT_FLOAT_EQ(cover[0].position.x, 568.0f - 640.0f);
    EXPECT_FLOAT_EQ(cover[0].position.y, 0.0f);

    // One run per blend mode, in the layers' order.
    std::vector<int32_t> runs;
    // Collapses neighbouring draws of one mode into one run. Only the first two runs are checked,
    // so whatever is drawn after the nebula does not matter.
    for (const auto& draw : draws)
        if (runs.empty() || runs.back() != draw.command.blendMode)
            runs.push_back(draw.command.blendMode);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_EQ(runs[0], kBlendOpaque);
    EXPECT_EQ(runs[1], kBlendAdditive);
}

TEST_F(DynamicBackdropTest, ThePictureAtItsDepthFillsTheViewAndTheScreenCameraComesBack)
{
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    const auto draws = Frame(*backdrop);
    const auto tiles = Quads(draws, kBlendOpaque);
    ASSERT_FALSE(tiles.empty());
    const auto& draw = draws.front();
    const float depth = MenuDefinition::GetDefault()->BackdropDepth;
    // The view's corners, at the backdrop's depth, land on the corners of clip space (y up).
    const struct
    {
        fpVector2 point;
        fpVector2 clip;
    } corners[] = {{{0.0f, 0.0f}, {-1.0f, 1.0f}}, {{1136.0f, 640.0f}, {1.0f, -1.0f}}};
    for (const auto& corner : corners) {
        const fpMatrix4& m = draw.command.uniforms.mvp;
        const float x = corner.point.x, y = corner.point.y;
        // Multiplies (x, y, depth, 1) by the column-major matrix by hand, so m[12] and m[13] are
        // the translation. The division by cw below then gives clip space from -1 to 1; a cw of 0
        // or less would mean a point behind the camera.
        const float cx = x * m.m[0] + y * m.m[4] + depth * m.m[8] + m.m[12];
        const float cy = x * m.m[1] + y * m.m[5] + depth * m.m[9] + m.m[13];
        const float cw = x * m.m[3] + y * m.m[7] + depth * m.m[11] + m.m[15];
        ASSERT_GT(cw, 0.0f);
        EXPECT_NEAR(cx / cw, corner.clip.x, 1e-4f) << x;
        EXPECT_NEAR(cy / cw, corner.clip.y, 1e-4f) << y;
    }
    // Draw sets a camera of its own for the depth; the batch must get the plain screen camera
    // back, or what is drawn after the backdrop would be misplaced.
    const Camera screen =
        Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1024.0f, 1024.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m_cameraAfter.projection.m[i], screen.projection.m[i]) << i;
}

TEST_F(DynamicBackdropTest, WithTheSettingOffOnlyTheStaticPictureShowsAndNothingMoves)
{
    SetSetting(false);
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    const auto draws = Frame(*backdrop);
    std::vector<test::RecordedQuad> quads;
    // Gathers all blend modes, since the picture has to be the only quad in the whole frame.
    for (const auto& draw : draws)
        for (const test::RecordedQuad& quad : test::QuadsOf(draw))
            quads.push_back(quad);
    ASSERT_EQ(quads.size(), 1u);
    // Cover takes the larger scale, max(1136 / 64, 640 / 64) = 17.75, for both axes, so the height
    // is 1136 as well and runs over the screen.
    EXPECT_FLOAT_EQ(quads[0].size.x, 1136.0f) << "the 64 x 64 picture scaled to cover";
    EXPECT_FLOAT_EQ(quads[0].size.y, 1136.0f);
    // Six seconds, the same time that does produce dust when the setting is on; had it counted,
    // dust would show in the next frame.
    for (int i = 0; i < 60; ++i)
        backdrop->Update(0.1f);
    SetSetting(true);
    EXPECT_TRUE(Quads(Frame(*backdrop), kBlendAlpha).empty()) << "no dust was emitted while off";
}

TEST_F(DynamicBackdropTest, TurningTheSettingOnShowsTheLayersAtOnceAndOffShowsThePicture)
{
    SetSetting(false);
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    SetSetting(true);
    EXPECT_EQ(Quads(Frame(*backdrop), kBlendOpaque).size(), 15u);
    SetSetting(false);
    const auto draws = Frame(*backdrop);
    // The one opaque quad is now the static picture, where the starfield had 15.
    EXPECT_EQ(Quads(draws, kBlendOpaque).size(), 1u);
    EXPECT_TRUE(Quads(draws, kBlendAdditive).empty());
}

TEST_F(DynamicBackdropTest, AForcedBackdropIgnoresTheSetting)
{
    SetSetting(false);
    auto backdrop = Make(true);
    backdrop->SetBackdrop("default");
    EXPECT_EQ(Quads(Frame(*backdrop), kBlendOpaque).size(), 15u);
}

TEST_F(DynamicBackdropTest, TheDustRunsPinnedToThePictureAndTheSameNameKeepsIt)
{
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    Frame(*backdrop);
    for (int i = 0; i < 60; ++i)
        backdrop->Update(0.1f);
    const auto dust = Quads(Frame(*backdrop), kBlendAlpha);
    ASSERT_FALSE(dust.empty()) << "the dust has been emitted";
    // No Update runs between the two frames, so an equal count means the effect went on as it was;
    // a restarted one would have no dust yet, as the next backdrop shows.
    backdrop->SetBackdrop("default");
    EXPECT_EQ(Quads(Frame(*backdrop), kBlendAlpha).size(), dust.size()) << "the running effect is kept";
    backdrop->SetBackdrop("nebula");
    EXPECT_TRUE(Quads(Frame(*backdrop), kBlendAlpha).empty()) << "another backdrop starts its effects anew";
}

TEST_F(DynamicBackdropTest, AnUnknownNameDrawsNothing)
{
    auto backdrop = Make();
    backdrop->SetBackdrop("default");
    // The layers set just before must go too, and the name is kept even though nothing was found
    // for it.
    backdrop->SetBackdrop("no_such_backdrop");
    EXPECT_TRUE(Frame(*backdrop).empty());
    EXPECT_EQ(backdrop->GetBackdropName(), "no_such_backdrop");
}

} // namespace
} // namespace vek
