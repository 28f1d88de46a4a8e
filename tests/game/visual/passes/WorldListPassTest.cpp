/*
 * Checks the order and state of the draws that put the world on the screen: tiles and characters
 * through the light program, smoke through the colour overlay, then the darkness from the light
 * target. DrawFrame fills the light target, drops those records and records the overlay.
 * ScreenPrograms boils the records down to a sequence of programs, which shows where one batch had
 * to end for another to start. The remaining tests look into single draws for blend modes,
 * textures and matrices.
 */
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/view/MatrixMath.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/visual/FringeSet.h"
#include "game/world/entities/Effect.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "PassFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class WorldListPassTest : public test::PassFixture
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base class's one of the same name, so the base has to be called
        // by hand. The fringe type is registered once for the suite, before a test loads a tile
        // set.
        PassFixture::SetUpTestSuite();
        RegisterAssetType<FringeSet>("FringeSet");
    }

    // Drawn with the sample tile set; a second layer behind the foreground when asked.
    TileMap& AddShip(bool twoLayers)
    {
        // Both layers share one tile set.
        auto tileset = std::make_shared<Tileset>("Tilesets/drifter.xml");
        auto map = test::GridTileMap({"......", "......", "______"}, tileset);
        if (twoLayers)
            map->layers.push_back(test::GridLayer({"######", "######", "######"}, tileset));
        world->AssignEntityId(*map);
        TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(ship);
        // Textures that the tile set and the signal asked for are uploaded now, before the first
        // frame draws with them.
        m_assets.UploadPending();
        return ship;
    }
    void DrawFrame(float dt)
    {
        Frame(dt);
        visualizer->Render(context);
        // Leaves just the overlay's draws for the tests to read.
        device.ClearRecords();
        visualizer->RenderOverlay(context);
    }
    // The programs of the screen's draws after the backdrop, a run of one program once.
    std::vector<ShaderProgramType> ScreenPrograms() const
    {
        std::vector<ShaderProgramType> programs;
        // Turns true at the first light draw and stays so, which skips the backdrop. Backdrop
        // quads, two light draws and a quad thus give LightOverlay, Quad.
        bool world = false;
        for (const RecordingDevice::RecordedDraw& draw : device.GetDraws()) {
            world = world || draw.command.program == ShaderProgramType::LightOverlay;
            if (world && (programs.empty() || programs.back() != draw.command.program))
                programs.push_back(draw.command.program);
        }
        return programs;
    }
};

TEST_F(WorldListPassTest, TilesAndCharactersFlowIntoOneLightRunAndTheDarknessComesLast)
{
    AddShip(false);
    DrawFrame(0.0f);
    const std::vector<ShaderProgramType> programs = ScreenPrograms();
    // At least two, so the indexing below is valid; further programs may follow the darkness.
    ASSERT_GE(programs.size(), 2u);
    EXPECT_EQ(programs[0], ShaderProgramType::LightOverlay);
    EXPECT_EQ(programs[1], ShaderProgramType::Quad) << "the darkness";

    // Found by its texture, the light target's own, since other draws may use the same quad
    // program.
    const RecordingDevice::RecordedDraw* darkness = nullptr;
    for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
        if (draw.command.textures[0] == GetVisualizerRenderTarget()->GetTexture().GetGLName())
            darkness = &draw;
    ASSERT_NE(darkness, nullptr);
    EXPECT_EQ(darkness->command.blendMode, kBlendAlpha);
    const auto corners = darkness->GetVertices<CommonBatchVertexFormat>();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[0].color, 0xFF000000u) << "black, so the target's alpha darkens";
    // Corner 3 is the right bottom one, so it shows the quad's full extent in x and v.
    EXPECT_FLOAT_EQ(corners[3].x, visualizer->GetViewRect().Right());
    EXPECT_FLOAT_EQ(corners[3].v, 1.0f) << "the whole target over the view";
    EXPECT_EQ(visualizer->GetDroppedQuads(), 0);
}

TEST_F(WorldListPassTest, ASmokeEffectBetweenTwoLayersSplitsTheLightRuns)
{
    AddShip(true);
    auto definition = std::make_shared<EffectDefinition>();
    definition->particleEffects.push_back(
        {const_string_ref("spacegame_node_glow"), EffectParticle::kBehind, EffectParticle::kUseSmokeOverlay});
    auto effect = std::make_unique<Effect>(definition, Random::GetGlobal());
    effect->Body.SetPosition(fpVector2(300, 100));
    world->AssignEntityId(*effect);
    world->AddEntity(std::move(effect));
    DrawFrame(0.5f);

    std::vector<ShaderProgramType> programs = ScreenPrograms();
    // Repeats were already merged before this, so two light entries now side by side prove that
    // the smoke stood between them.
    std::erase(programs, ShaderProgramType::ColorOverlay);
    EXPECT_EQ(programs,
              (std::vector<ShaderProgramType>{ShaderProgramType::LightOverlay,
                                              ShaderProgramType::LightOverlay, ShaderProgramType::Quad}))
        << "the back layer, the smoke's own batch, the foreground, the darkness";
    // Erasing the smoke above would also hide its absence, so its presence is checked on its own.
    bool smokeDrawn = false;
    for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
        if (draw.command.program == ShaderProgramType::ColorOverlay) {
            smokeDrawn = true;
            EXPECT_EQ(draw.command.blendMode, kBlendPremultiplied);
        }
    EXPECT_TRUE(smokeDrawn);
}

TEST_F(WorldListPassTest, TheSmokeDriftsDownTenPixelsASecondOverTheWorld)
{
    AddShip(false);
    auto definition = std::make_shared<EffectDefinition>();
    definition->particleEffects.push_back(
        {const_string_ref("spacegame_node_glow"), EffectParticle::kBehind, EffectParticle::kUseSmokeOverlay});
    auto effect = std::make_unique<Effect>(definition, Random::GetGlobal());
    effect->Body.SetPosition(fpVector2(300, 100));
    world->AssignEntityId(*effect);
    world->AddEntity(std::move(effect));
    const Texture smoke = m_assets.FindTexture("Textures/IngameMisc/laser_smoke");
    // The expected shifts below are read from the page's inverse size, so it must exist.
    ASSERT_TRUE(smoke.physical);
    // Where the program samples the smoke for a world point.
    const auto smokeAt = [&](const fpVector2& point) {
        for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
            if (draw.command.program == ShaderProgramType::ColorOverlay) {
                const fpVector3 view =
                    TransformPoint(draw.command.uniforms.model, fpVector3(point.x, point.y, 0.0f));
                const fpVector3 uv =
                    TransformPoint(draw.command.uniforms.overlayGen, fpVector3(view.x, view.y, 0));
                return fpVector2(uv.x, uv.y);
            }
        ADD_FAILURE() << "no smoke drawn";
        return fpVector2();
    };
    DrawFrame(0.5f);
    const fpVector2 before = smokeAt(fpVector2(300, 100));
    // Ten pixels to the right in the world move the sample by ten texels: one texel per pixel.
    EXPECT_EQ(smokeAt(fpVector2(310, 100)).x - before.x, 10.0f * smoke.physical->inverseWidth)
        << "fixed to the world, not to the screen";
    // One second passes, and the same world point is sampled ten texels further in v. The
    // tolerance allows for float rounding.
    DrawFrame(1.0f);
    const fpVector2 after = smokeAt(fpVector2(300, 100));
    EXPECT_NEAR(after.y - before.y, 10.0f * smoke.physical->inverseHeight, 1e-5f);
    // The sway's size is not pinned down, just that u changed.
    EXPECT_NE(after.x, before.x) << "and sways";
}

TEST_F(WorldListPassTest, TheLightBatchDrawsWithTheLightTargetAndTheLookup)
{
    AddShip(false);
    DrawFrame(0.0f);
    for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
        if (draw.command.program == ShaderProgramType::LightOverlay) {
            // Texture 1 is the target filled by Render earlier in the same frame, and texture 2
            // the environment gradient. This is checked on every light draw, as each carries its
            // own bindings.
            EXPECT_EQ(draw.command.textures[1], GetVisualizerRenderTarget()->GetTexture().GetGLName());
            EXPECT_EQ(draw.command.textures[2], GetEnvironmentGradientTexture().GetGLName());
            EXPECT_EQ(draw.command.blendMode, kBlendAlpha);
        }
}

} // namespace
} // namespace vek
