/*
 * Draws one frame of a small ship on a recording device and reads back what went into the light
 * target. The tests share a pattern: add entities, step the frame, render, then compare the
 * recorded draws or the restored state. Order matters throughout, since lights have to add up in
 * colour before the alpha is cleared and the fog written into it. The last test steps a frame
 * without rendering and checks the tile rectangle worked out from the view.
 */
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/world/entities/Effect.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/ConeLight.h"
#include "../../../support/GridTileMap.h"
#include "PassFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class LightMapPassTest : public test::PassFixture
{
protected:
    // A 6 x 4 ship, its left half explored, with a light layer holding one cone at (240, 60).
    TileMap& AddShip()
    {
        // The tiles are layer 0 and the lights layer 1. After the move map is null, so the signal
        // and the caller use the reference AddEntity returned.
        auto map = test::GridTileMap({"ooo...", "ooo...", "ooo...", "ooo..."});
        map->layers.push_back(test::ConeLightLayer(fpVector2(240, 60)));
        world->AssignEntityId(*map);
        TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(map)));
        world->TileMapBuilt.Emit(ship);
        return ship;
    }

    static fpMatrix4 Mvp(const Camera& camera)
    {
        // Model-view comes first because points are row vectors here, with the translation in
        // elements 12 to 14.
        return MultiplyMatrix4(camera.modelView, camera.projection);
    }
};

TEST_F(LightMapPassTest, LightsAddUpOverTheMarginOnBlackThenTheFogTakesTheAlphaOverTheView)
{
    AddShip();
    Frame(0.0f);
    visualizer->Render(context);

    const RenderTarget& target = *GetVisualizerRenderTarget();
    ASSERT_FALSE(device.GetClears().empty());
    EXPECT_EQ(device.GetClears()[0].framebuffer, target.GetFramebuffer());
    EXPECT_EQ(device.GetClears()[0].packedColor, 0xFF000000u) << "opaque black";

    const std::vector<const RecordingDevice::RecordedDraw*> draws = LightTargetDraws();
    ASSERT_EQ(draws.size(), 3u) << "the cone, the alpha clear and the fog; no particle run without particles";
    const fpRect margin = visualizer->GetMarginRect();
    EXPECT_EQ(draws[0]->command.blendMode, kBlendAdditive);
    // Lights are projected over the margin rectangle, while the fog below uses the view rectangle;
    // swapping them would shift one against the other.
    EXPECT_EQ(draws[0]->command.uniforms.mvp,
              Mvp(Camera::CreateOrtho(fpMatrix4::Identity(), margin, true, -1000.0f, 1000.0f)));
    EXPECT_EQ(draws[0]->command.vertexCount, 4);
    const auto cone = draws[0]->GetVertices<CommonBatchVertexFormat>();
    EXPECT_FLOAT_EQ(cone[0].x, 240.0f) << "the decal at its place on the ship";

    EXPECT_EQ(draws[1]->command.blendMode, kBlendMultiplicative);
    EXPECT_EQ(draws[1]->command.program, ShaderProgramType::Primitive);
    // The projection spans 0 to 1 both ways, so a unit square covers the target whatever the view
    // is.
    EXPECT_EQ(draws[1]->command.uniforms.mvp,
              Mvp(Camera::CreateOrtho(fpMatrix4::Identity(), fpRect(0, 0, 1, 1), true, -1024.0f, 1024.0f)));

    EXPECT_EQ(draws[2]->command.blendMode, kBlendMaxAlpha);
    EXPECT_EQ(
        draws[2]->command.uniforms.mvp,
        Mvp(Camera::CreateOrtho(fpMatrix4::Identity(), visualizer->GetViewRect(), true, -1000.0f, 1000.0f)));
    // Rows of six cells in view: columns 3 to 5 unexplored, column 3 beside the explored half.
    EXPECT_EQ(draws[2]->command.vertexCount, 4 * 4 * 3) << "one quad per unexplored cell";
    // A dropped quad would make the vertex counts above fall short of what was submitted.
    EXPECT_EQ(visualizer->GetDroppedQuads(), 0);
}

TEST_F(LightMapPassTest, LightParticlesGetARunOfTheirOwnAfterTheSpritesAndTrails)
{
    AddShip();
    auto definition = std::make_shared<EffectDefinition>();
    definition->particleEffects.push_back(
        {const_string_ref("spacegame_node_glow"), EffectParticle::kInFront, EffectParticle::kIsLight});
    auto effect = std::make_unique<Effect>(definition, Random::GetGlobal());
    effect->Body.SetPosition(fpVector2(600, 300));
    world->AssignEntityId(*effect);
    world->AddEntity(std::move(effect));
    // A step of half a second, not zero, gives the effect time to put out particles before the
    // render.
    Frame(0.5f);
    visualizer->Render(context);

    // Comparing the whole list checks order and count together: cone, particles, alpha clear, fog.
    std::vector<int32_t> modes;
    for (const RecordingDevice::RecordedDraw* draw : LightTargetDraws())
        modes.push_back(draw->command.blendMode);
    EXPECT_EQ(modes, (std::vector<int32_t>{kBlendAdditive, kBlendAdditivePremultiplied, kBlendMultiplicative,
                                           kBlendMaxAlpha}));
}

TEST_F(LightMapPassTest, TheFrameGetsItsCamerasAndFramebufferBack)
{
    AddShip();
    Frame(0.0f);
    // A copy, so it keeps the old matrices if the render changes the batch's camera.
    const Camera before = quads.GetCamera();
    visualizer->Render(context);
    EXPECT_EQ(Mvp(quads.GetCamera()), Mvp(before));
    EXPECT_EQ(device.GetBoundFramebuffer(), 0u);
}

TEST_F(LightMapPassTest, TheLayerTileRectOfTheViewKeepsAMarginAndIsCutToTheLayer)
{
    TileMap& ship = AddShip();
    // Cells are 120 x 60. The view spans x 130 to 370, columns 1 to 3, and y 70 to 170, rows 1 and
    // 2. It is set before Frame so that the frame works with it.
    world->Camera.visibleRect = fpRect(130, 70, 240, 100);
    Frame(0.0f);
    const TileMapLayer& layer = *ship.layers[0];
    const iRect cut = visualizer->GetLayerTileRect(layer, fpVector2(), true, 1);
    EXPECT_EQ(cut.x, 0);
    EXPECT_EQ(cut.y, 0);
    EXPECT_EQ(cut.x + cut.width, 5) << "columns 1 to 3 under the view, one more each side";
    EXPECT_EQ(cut.y + cut.height, 4) << "rows 1 and 2, cut to the layer's four";
    // With the ship 120 to the right, the view covers 10 to 250 in the ship's own x, columns 0 to
    // 2, so the end is 3.
    const iRect free = visualizer->GetLayerTileRect(layer, fpVector2(120, 0), false, 0);
    EXPECT_EQ(free.x, 0) << "moved with the ship";
    EXPECT_EQ(free.x + free.width, 3);
}

} // namespace
} // namespace vek
