/*
 * Draws the space map of a campaign after sixty updates and judges the picture by counting pixels.
 * The fixture builds the space game over the crew fixture's session, enters the territory and then
 * the map, so the test has only to update and draw. Each colour check looks at one pixel's bytes,
 * and the counter runs it over a rectangle of the frame.
 */
#include "engine/foundation/math/Random.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/ui/menus/Menu.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceGame.h"
#include "game/space/SpaceMapAsset.h"
#include "game/space/SpaceWorld.h"

#include "../../menus/crew/gl/CrewGLFixture.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace vek {
namespace {

constexpr uint32_t kBlack = 0xFF000000u;

bool IsRibbon(const uint8_t* p)
{
    // The ribbons' cyan-blue light added to black.
    return p[2] > 10 && p[1] > p[0] && p[2] > p[0] + 5;
}
// The player ship's hull art.
bool IsHull(const uint8_t* p)
{
    // The bytes widen to int before the subtraction, so a darker pixel gives a negative difference
    // that std::abs turns into a distance. Red, for one, passes from 185 to 231.
    return std::abs(p[0] - 0xd0) < 24 && std::abs(p[1] - 0xd8) < 24 && std::abs(p[2] - 0xe0) < 24;
}
// The briefing bubble's frame.
bool IsBubble(const uint8_t* p)
{
    return std::abs(p[0] - 40) <= 4 && std::abs(p[1] - 60) <= 4 && std::abs(p[2] - 90) <= 4;
}

// The right and bottom edges are left out, so the frame's width and height can be passed as they
// are.
int Count(const RgbaImage& frame, int left, int top, int right, int bottom,
          const std::function<bool(const uint8_t*)>& is)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += is(frame.At(x, y)) ? 1 : 0;
    return count;
}

class SpaceGameGL : public test::CrewGLFixture
{
protected:
    void SetUp() override
    {
        CrewGLFixture::SetUp();
        Random::InitGlobal(7);
        RegisterAssetType<SpaceMapAsset>("SpaceMap");
        m_persistent->Territory = "outer_rim";
        for (const auto& quest : m_persistent->Quests.GetAvailableQuests())
            quest->Presentation = 2;
        m_space = std::make_unique<SpaceGame>(m_components, *m_session);
        m_space->InitGraphics();
        m_space->EnterTerritory();
        m_session->EnterSpaceMap();
    }
    void TearDown() override
    {
        // The space game was built over the components and the session, so it goes before the base
        // fixture tears down.
        m_space.reset();
        Random::ShutdownGlobal();
        CrewGLFixture::TearDown();
    }

    std::unique_ptr<SpaceGame> m_space;
};

// The map of a new campaign after a second: the ribbons from the home dock, the ship at the view's
// centre and the home dock's briefing beside it.
TEST_F(SpaceGameGL, TheMapShowsItsRibbonsTheShipAndTheBriefing)
{
    for (int i = 0; i < 60; ++i) {
        m_assets.UploadPending();
        m_space->Update(kFrame);
    }
    // The loop uploads before each update, so whatever the last update left pending is uploaded
    // here.
    m_assets.UploadPending();
    const RgbaImage frame = DrawFrame(kBlack, [this](DrawContext& context) {
        context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
        m_space->Draw(context);
        context.quadBatch->End();
    });
    const std::filesystem::path folder =
        std::filesystem::path(VEK_BUNDLE_DIR).parent_path().parent_path() / "test-home/screens";
    std::filesystem::create_directories(folder);
    // Written before the counts are checked, so a run that fails them still leaves its picture.
    EXPECT_TRUE(WritePng((folder / "space_game.png").string(), frame));
    EXPECT_GT(Count(frame, 0, 0, test::kHalfWidth, test::kHalfHeight, IsRibbon), 200) << "the ribbons";
    EXPECT_GT(Count(frame, test::kHalfWidth / 2 - 60, test::kHalfHeight / 2 - 60, test::kHalfWidth / 2 + 60,
                    test::kHalfHeight / 2 + 60, IsHull),
              20)
        << "the ship";
    EXPECT_GT(Count(frame, 0, 0, test::kHalfWidth, test::kHalfHeight, IsBubble), 200) << "the briefing";
}

} // namespace
} // namespace vek
