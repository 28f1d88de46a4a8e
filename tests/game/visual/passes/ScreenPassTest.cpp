/*
 * Runs whole frames against a recording device and checks what the overlay step draws and leaves
 * behind: the light overlay's camera and slot offsets, the captions and the world texts. Tests
 * first set up the world, then call DrawFrame, and only then read the device's draws or the
 * visualizer's state. Quad counts are compared between two frames, so that whatever else the frame
 * draws cancels out.
 */
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/presentation/WorldTextDefinition.h"
#include "game/world/entities/WorldText.h"
#include "game/world/tilemap/TileMap.h"

#include "../../../support/GridTileMap.h"
#include "PassFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class ScreenPassTest : public test::PassFixture
{
protected:
    // Puts a small ship into the world, which takes ownership; the returned reference is to the
    // world's object. The id is assigned before the ship is added, because the visualizer's record
    // is later looked up by it.
    TileMap& AddShip(const fpVector2& at)
    {
        auto map = test::GridTileMap({"...", "___"});
        map->currentPosition = at;
        world->AssignEntityId(*map);
        TileMap& ship = static_cast<TileMap&>(world->AddEntity(std::move(map)));
        // Emitted only once the ship is in the world, so listeners are handed the object that
        // stays there.
        world->TileMapBuilt.Emit(ship);
        return ship;
    }
    void DrawFrame()
    {
        Frame(0.0f);
        visualizer->Render(context);
        // Drops what Render recorded, so the draws read afterwards come from RenderOverlay alone.
        device.ClearRecords();
        visualizer->RenderOverlay(context);
    }
    // A glyph or an icon adds four vertices here, which is the factor 4 in the tests that compare
    // two counts.
    int32_t QuadVertices() const
    {
        int32_t count = 0;
        for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
            if (draw.command.program == ShaderProgramType::Quad)
                count += draw.command.vertexCount;
        return count;
    }
    // Takes a point at depth zero to normalized device coordinates. The matrices follow the
    // row-vector order, model-view first and the translation in m[12] to m[15]; the terms in m[8]
    // to m[11] drop out because z is 0.
    static fpVector2 Project(const Camera& camera, const fpVector2& point)
    {
        const fpMatrix4 mvp = MultiplyMatrix4(camera.modelView, camera.projection);
        const float x = point.x * mvp.m[0] + point.y * mvp.m[4] + mvp.m[12];
        const float y = point.x * mvp.m[1] + point.y * mvp.m[5] + mvp.m[13];
        const float w = point.x * mvp.m[3] + point.y * mvp.m[7] + mvp.m[15];
        return fpVector2(x / w, y / w);
    }
};

TEST_F(ScreenPassTest, OnTheSpaceMapOnlyTheBackdropAndTheSpeedTrailAreDrawn)
{
    // The ship gives the world something to gather, so an empty draw list means that the step was
    // skipped.
    AddShip(fpVector2());
    session->EnterSpaceMap();
    DrawFrame();
    for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
        EXPECT_NE(draw.command.program, ShaderProgramType::LightOverlay);
    EXPECT_EQ(visualizer->GetDrawList().size(), 0u) << "nor was the world gathered";
}

TEST_F(ScreenPassTest, TheWorldCameraShowsTheViewAtDepthZeroYDownAndTheLightMapSpansTheMargin)
{
    // The far corner of this view is (100 + 1920, 50 + 1080), the (2020, 1130) projected below.
    world->Camera.visibleRect = fpRect(100, 50, 1920, 1080);
    AddShip(fpVector2());
    DrawFrame();
    const LightOverlayBatch& light = *visualizer->GetLightBatch();
    const Camera& camera = light.GetCamera();
    const fpVector2 topLeft = Project(camera, fpVector2(100, 50));
    const fpVector2 bottomRight = Project(camera, fpVector2(2020, 1130));
    EXPECT_NEAR(topLeft.x, -1.0f, 1e-4f);
    EXPECT_NEAR(topLeft.y, 1.0f, 1e-4f) << "the view's top at the screen's top";
    EXPECT_NEAR(bottomRight.x, 1.0f, 1e-4f);
    EXPECT_NEAR(bottomRight.y, -1.0f, 1e-4f);

    // What the program does: model-view position, then the texture-coordinate matrix.
    const fpRect margin = visualizer->GetMarginRect();
    const fpMatrix4 texGen = light.GetEffect().GetTexGen();
    for (const fpVector2 world :
         {fpVector2(margin.x, margin.y), fpVector2(margin.Right(), margin.Bottom())}) {
        const fpVector3 view = TransformPoint(camera.modelView, fpVector3(world.x, world.y, 0.0f));
        const fpVector3 uv = TransformPoint(texGen, fpVector3(view.x, view.y, 0.0f));
        // The comparison with margin.x is exact because the loop's points are built from the same
        // values: the first corner must give 0 and the second 1.
        EXPECT_NEAR(uv.x, world.x == margin.x ? 0.0f : 1.0f, 1e-4f);
        EXPECT_NEAR(uv.y, world.y == margin.y ? 0.0f : 1.0f, 1e-4f) << "top row at the margin's top";
    }
}

TEST_F(ScreenPassTest, TheSlotOffsetsHoldEachShipsDrawPositionAndMoveWithIt)
{
    TileMap& first = AddShip(fpVector2(100, 200));
    TileMap& second = AddShip(fpVector2(3000, 50));
    DrawFrame();
    const auto slotOffset = [&](const TileMap& map) {
        const int32_t slot = visualizer->FindTileMapVisual(map.Id)->slot;
        const auto& offsets = visualizer->GetLightBatch()->GetEffect().GetOffsets();
        // A slot takes four floats, x and y first: slot 1 is read from indices 4 and 5.
        return fpVector2(offsets[size_t(4 * slot)], offsets[size_t(4 * slot + 1)]);
    };
    EXPECT_EQ(slotOffset(first), fpVector2(100, 200));
    EXPECT_EQ(slotOffset(second), fpVector2(3000, 50));
    // A copy, not a reference, so the next frame cannot change it. Moving a ship must change its
    // offset but not its number of spans.
    const auto spans = visualizer->FindTileMapVisual(second.Id)->layers[0].spans;
    second.currentPosition = fpVector2(2500, 80);
    DrawFrame();
    EXPECT_EQ(slotOffset(second), fpVector2(2500, 80));
    EXPECT_EQ(slotOffset(first), fpVector2(100, 200));
    ASSERT_EQ(visualizer->FindTileMapVisual(second.Id)->layers[0].spans.size(), spans.size());
}

TEST_F(ScreenPassTest, CaptionsAreOpaqueWithoutAFadeAndTheGlyphCountIsWrittenOncePerLayout)
{
    world->Captions.Top = "Top";
    world->Captions.Bottom = "Bottom line";
    world->Captions.RevealedCharacters = 3;
    DrawFrame();
    // Drawing writes this count. It covers the whole string even though only three characters are
    // revealed.
    const int32_t glyphs = world->Captions.BottomGlyphCount;
    EXPECT_EQ(glyphs, 11) << "the characters of the bottom line, its space too";
    bool opaque = false;
    for (const RecordingDevice::RecordedDraw& draw : device.GetDraws())
        for (const CommonBatchVertexFormat& vertex : draw.GetVertices<CommonBatchVertexFormat>())
            opaque = opaque || vertex.color == 0xFFFFFFFFu;
    EXPECT_TRUE(opaque);

    // No layout can give -1, so the value survives only if the next frame doesn't lay the line out
    // again.
    world->Captions.BottomGlyphCount = -1;
    DrawFrame();
    EXPECT_EQ(world->Captions.BottomGlyphCount, -1) << "the same string keeps its layout";
    world->Captions.Bottom = "Other";
    DrawFrame();
    EXPECT_EQ(world->Captions.BottomGlyphCount, 5) << "a changed string is laid out again";
}

TEST_F(ScreenPassTest, RevealingCharactersLengthensTheBottomCaption)
{
    world->Captions.Bottom = "Bottom line";
    world->Captions.RevealedCharacters = 2;
    DrawFrame();
    const int32_t two = QuadVertices();
    world->Captions.RevealedCharacters = 5;
    DrawFrame();
    // Going from two to five revealed characters adds three quads, 12 vertices.
    EXPECT_EQ(QuadVertices(), two + 3 * 4);
}

TEST_F(ScreenPassTest, ADelayedWorldTextDrawsNeitherIconNorText)
{
    auto definition = std::make_shared<WorldTextDefinition>();
    definition->Font = const_string_ref("ingame_small");
    auto made = std::make_unique<WorldText>(definition, Random::GetGlobal());
    made->text = "12";
    made->iconName = "Icons/Symbols/aim_blocked";
    world->AssignEntityId(*made);
    WorldText& text = static_cast<WorldText&>(world->AddEntity(std::move(made)));
    // The text is drawn once without a delay to get the count that the delayed frame is measured
    // against.
    DrawFrame();
    const int32_t shown = QuadVertices();
    text.delay = 1.0f;
    DrawFrame();
    EXPECT_EQ(QuadVertices(), shown - 3 * 4) << "two glyphs and the icon fewer";
}

} // namespace
} // namespace vek
