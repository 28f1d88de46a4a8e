#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/textures/PngWriter.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../engine/graphics/gl/GLTestContext.h"
#include "../../../support/FrameFolder.h"
#include "../../../support/ScreenFrame.h"
#include "../VisualSpaceMapFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vek {
namespace {

using test::PixelNear;

// A quarter of the layout: four map units a pixel while the camera shows 1920 x 1080.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
constexpr uint32_t kClear = 0xFF000000u;
constexpr uint8_t kBlack[4] = {0, 0, 0, 255};
// The sample art's solid colours.
constexpr uint8_t kFriendly[4] = {0x40, 0xc0, 0xa0, 255};
constexpr uint8_t kHostile[4] = {0xe0, 0x40, 0x40, 255};
constexpr uint8_t kChallenge[4] = {0xc0, 0x40, 0xe0, 255};
constexpr uint8_t kHull[4] = {0xd0, 0xd8, 0xe0, 255};

// The pixel a map point at the depth lands on: the view's 1920 x 1080 seen from 1920 away.
fpVector2 ScreenPixel(const fpVector2& point, float depth)
{
    const float k = 1920.0f / (1920.0f + depth);
    return fpVector2((960.0f + (point.x - 960.0f) * k) / 4.0f, (540.0f + (point.y - 540.0f) * k) / 4.0f);
}

bool IsRibbon(const uint8_t* pixel)
{
    // The ribbon's cyan-blue light added to black, however faint.
    return pixel[2] > 10 && pixel[1] > pixel[0] && pixel[2] > pixel[0] + 5;
}

class VisualSpaceMapGL : public test::VisualSpaceMapFixture
{
protected:
    void SetUp() override
    {
        VisualSpaceMapFixture::SetUp();
        Screen::SetScreens({Screen(iVector2(kWidth, kHeight))});
        ScreenResolution::Apply(0.0f);
        m_assets.UploadPending();
    }

    RgbaImage Draw()
    {
        m_assets.UploadPending();
        return test::DrawTargetFrame(kClear, [this](DrawContext& context) { visual->Draw(context); });
    }
    static void Keep(const RgbaImage& image, const std::string& name)
    {
        std::filesystem::create_directories(test::FrameFolder());
        EXPECT_TRUE(WritePng((test::FrameFolder() / name).string(), image));
    }
    // Of the pixel steps from a to b, the share where a ribbon pixel lies within 2 pixels across the way.
    static float LitFraction(const RgbaImage& image, const fpVector2& a, const fpVector2& b)
    {
        const fpVector2 way = b - a;
        const int steps = int(std::max(std::fabs(way.x), std::fabs(way.y)));
        const bool acrossIsY = std::fabs(way.x) > std::fabs(way.y);
        int lit = 0;
        for (int step = 0; step <= steps; ++step) {
            const fpVector2 at = a + way * (float(step) / float(steps));
            bool found = false;
            for (int d = -2; d <= 2; ++d)
                found = found || IsRibbon(acrossIsY ? image.At(int(at.x), int(at.y) + d)
                                                    : image.At(int(at.x) + d, int(at.y)));
            lit += found ? 1 : 0;
        }
        return float(lit) / float(steps + 1);
    }
    // The mean column of the pixels of that colour in the rows, or -1 without any.
    static float MeanColumn(const RgbaImage& image, const uint8_t (&color)[4], int top, int bottom)
    {
        double sum = 0.0;
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (PixelNear(image, x, y, color, 6)) {
                    sum += x;
                    ++count;
                }
        return count ? float(sum / count) : -1.0f;
    }
};

TEST_F(VisualSpaceMapGL, RibbonsGlowBetweenRevealedNodesAndNotTowardsAnUnrevealedOne)
{
    UseMap({{1, {480, 540}, ""}, {2, {1440, 540}, ""}, {3, {480, 1000}, ""}}, {{1, 2}, {1, 3}});
    Node(3).revealed = false;
    Frames(3);
    const RgbaImage image = Draw();
    Keep(image, "space_map_ribbons.png");

    // The ribbon's art is dotted along its length: a good share of its middle third shows it, somewhere
    // across its 20 units. The edge towards the unrevealed node shows nothing from end to end.
    const fpVector2 first = ScreenPixel({480, 540}, VisualSpaceMap::kLineDepth);
    const fpVector2 second = ScreenPixel({1440, 540}, VisualSpaceMap::kLineDepth);
    const fpVector2 hidden = ScreenPixel({480, 1000}, VisualSpaceMap::kLineDepth);
    EXPECT_GT(LitFraction(image, first + (second - first) / 3.0f, second - (second - first) / 3.0f), 0.3f);
    EXPECT_EQ(LitFraction(image, first + fpVector2(0, 8), hidden - fpVector2(0, 8)), 0.0f);
}

TEST_F(VisualSpaceMapGL, EachMarkerShowsItsColourAtItsNodesScreenPoint)
{
    struct Case
    {
        int32_t id;
        fpVector2 position;
        const char* encounter;
        const uint8_t (&color)[4];
    } cases[] = {
        {1, {400, 300}, "", kFriendly},
        {2, {1500, 300}, "test_bare_raid", kHostile},
        {3, {960, 800}, "test_bare_challenge", kChallenge},
    };
    std::vector<test::MapNodeSpec> nodes;
    for (const Case& c : cases)
        nodes.push_back({c.id, c.position, c.encounter});
    UseMap(nodes, {});
    Frames(3);
    const RgbaImage image = Draw();
    Keep(image, "space_map_markers.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const fpVector2 at = ScreenPixel(c.position, VisualSpaceMapNode::kDefaultDepth);
        EXPECT_TRUE(PixelNear(image, int(at.x), int(at.y), c.color, 6));
    }
}

TEST_F(VisualSpaceMapGL, AFigureFurtherAwayIsDrawnNearerTheViewsCentre)
{
    // No node near, so only the ship is drawn there.
    UseMap({{1, {200, 900}, ""}}, {});
    SpaceActor& ship = world->AddActor("player_ship", fpVector2(1500, 300));
    Frames(3);
    std::shared_ptr<RigidCharacter> character = visual->GetActorVisuals().at(ship.id).character;
    ASSERT_TRUE(character);

    character->depth = 0.0f;
    const RgbaImage near = Draw();
    character->depth = 120.0f;
    const RgbaImage far = Draw();
    Keep(far, "space_map_depth.png");

    const fpVector2 atNear = ScreenPixel(ship.position, 0.0f);
    const fpVector2 atFar = ScreenPixel(ship.position, 120.0f);
    const int top = int(atNear.y) - 6, bottom = int(atNear.y) + 6;
    const float nearColumn = MeanColumn(near, kHull, top, bottom);
    const float farColumn = MeanColumn(far, kHull, top, bottom);
    EXPECT_NEAR(nearColumn, atNear.x, 1.0f);
    EXPECT_NEAR(farColumn, atFar.x, 1.0f);
    EXPECT_LT(farColumn, nearColumn - 5.0f) << "the view's centre is to the left";
}

} // namespace
} // namespace vek
