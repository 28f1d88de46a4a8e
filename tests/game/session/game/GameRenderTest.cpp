/*
 * Renders the game into a recording device and reads the drawn quads back, so the overlays over
 * the battle can be checked by colour, place and order. A test writes the session or world fields
 * directly, calls Fills for one render, and compares what comes back. Fills drops the earlier
 * records first, so one test can change state and render again without counting old quads. The
 * fills come back in draw order, which is what the tests of layering rely on.
 */
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/ui/menus/BlurScreen.h"
#include "game/hud/UserInterface.h"
#include "game/script/Sequence.h"
#include "game/session/game/WorldDebugDraw.h"
#include "game/visual/Visualizer.h"
#include "game/world/World.h"

#include "../../../support/MenuFlagOverride.h"
#include "../../../support/RecordedShapes.h"
#include "../GameFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vek {
namespace {

// What the game draws over the battle, read back from the recorded draws.
class GameRenderTest : public test::GameFixture
{
protected:
    // The blur screen has to outlive the game: it is created before Make builds the game and
    // destroyed only after the base fixture has torn down.
    void SetUp() override
    {
        GameFixture::SetUp();
        BlurScreen::Create();
        Make();
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        BlurScreen::Destroy();
    }

    std::vector<test::RecordedQuad> Fills(int32_t screen = 0)
    {
        m_device.ClearRecords();
        DrawContext context;
        context.screenIndex = screen;
        context.quadBatch = &m_quads;
        context.primitiveBatch = &m_primitives;
        game->Render(context);
        return test::RecordedFills(m_device);
    }

    RecordingDevice m_device;
    // Members are built in this order and destroyed in reverse, so the device is installed before
    // the batches are made and stays so until they are gone.
    ScopedGraphicsDevice m_installed{m_device};
    QuadBatch m_quads{256};
    PrimitiveBatch m_primitives;
};

// A full-screen fill of the straight colour, packed premultiplied in alpha blending, within a step of 255.
void ExpectScreenFill(const test::RecordedQuad& fill, const Color4& colour)
{
    EXPECT_EQ(fill.position, fpVector2(0.0f, 0.0f));
    EXPECT_EQ(fill.size, fpVector2(1920.0f, 1080.0f));
    EXPECT_EQ(fill.blendMode, kBlendAlpha);
    // Straight {0.9, 0.5, 0.5, 0.25} is expected as about 57, 32, 32 and 64: each colour channel
    // is multiplied by alpha before scaling to 255.
    const float expected[4] = {colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a};
    // Red sits in the lowest byte and alpha in the highest. The tolerance of 1 accepts either
    // rounding or truncation in the packing.
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(float((fill.color >> (8 * channel)) & 0xFF), expected[channel] * 255.0f, 1.0f)
            << "channel " << channel;
}

// Alpha follows the progress all the way. The colour holds until half time and then falls linearly
// to black: at 0.75 half of the second part is left, so 0.9 becomes 0.45.
TEST_F(GameRenderTest, TheColourFadeGoesHalfRedThenToBlack)
{
    struct Case
    {
        float progress;
        Color4 colour;
    };
    GameSession& session = game->GetSession();
    session.colourFadeState = GameSession::kColourFadeDefeat;
    session.colourFadeDuration = 2.0f;
    for (const Case& c : {Case{0.0f, {0.9f, 0.5f, 0.5f, 0.0f}}, Case{0.25f, {0.9f, 0.5f, 0.5f, 0.25f}},
                          Case{0.5f, {0.9f, 0.5f, 0.5f, 0.5f}}, Case{0.75f, {0.45f, 0.25f, 0.25f, 0.75f}},
                          Case{1.0f, {0.0f, 0.0f, 0.0f, 1.0f}}}) {
        SCOPED_TRACE(c.progress);
        // The session counts down, so progress 0.25 of a 2 s fade means 1.5 s remaining.
        session.colourFadeRemaining = 2.0f * (1.0f - c.progress);
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), 1u);
        ExpectScreenFill(fills[0], c.colour);
    }
    // The last case had no time remaining and still drew solid black, so it is the state, not the
    // timer, that ends the fade.
    session.colourFadeState = GameSession::kColourFadeNone;
    EXPECT_TRUE(Fills().empty()) << "no fade while idle";
}

// The overlay of the first unfinished sequence, by its kind and how far it has run.
TEST_F(GameRenderTest, SequenceOverlaysFollowTheFirstUnfinishedSequence)
{
    struct Case
    {
        const char* name;
        const char* kind;
        float elapsed;
        bool overlay;
        Color4 colour;
    };
    const std::vector<Case> cases = {
        {"new game plus whitening", "newGamePlus", 3.0f, true, {1.0f, 1.0f, 1.0f, 0.5f}},
        {"new game plus white", "newGamePlus", 8.0f, true, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"new game plus darkening", "newGamePlus", 9.0f, true, {0.5f, 0.5f, 0.5f, 1.0f}},
        {"new game plus past its time", "newGamePlus", 12.0f, true, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"end game", "endGame", 2.5f, true, {0.0f, 0.0f, 0.0f, 0.25f}},
        {"another kind", "conversation", 5.0f, false, {}},
    };
    World& world = game->GetWorld();
    const auto finished = std::make_shared<Sequence>("endGame");
    finished->Done = true;
    finished->Duration = 1.0f;
    finished->Elapsed = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sequence = std::make_shared<Sequence>(c.kind);
        sequence->Duration = 10.0f;
        sequence->Elapsed = c.elapsed;
        // The sequence under test stands between a finished and a fresh "endGame". In the
        // "conversation" case nothing may be drawn, which shows that the search stops at the first
        // unfinished sequence and does not go on to one that has an overlay.
        world.Sequences = {finished, sequence, std::make_shared<Sequence>("endGame")};
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), c.overlay ? 1u : 0u);
        if (c.overlay)
            ExpectScreenFill(fills[0], c.colour);
    }
}

TEST_F(GameRenderTest, TheFlashAndTheRestartFadeComeLast)
{
    GameSession& session = game->GetSession();
    World& world = game->GetWorld();
    session.colourFadeState = GameSession::kColourFadeLeave;
    session.colourFadeDuration = 2.0f;
    // 1.5 of 2 s remaining is progress 0.25, hence the red at alpha 0.25 as the first fill.
    session.colourFadeRemaining = 1.5f;
    world.FlashTime = 0.1f;
    world.FlashColor = Color4(1.0f, 1.0f, 0.0f, 0.5f);
    session.restartFadeDuration = 0.3f;
    // A quarter of the 0.3 s remains, so the black has reached alpha 1 - 0.25 = 0.75.
    session.restartFadeRemaining = 0.075f;
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 3u);
    ExpectScreenFill(fills[0], {0.9f, 0.5f, 0.5f, 0.25f});
    // The flash is drawn in its own colour; the 0.1 s it has left does not scale its alpha of 0.5.
    ExpectScreenFill(fills[1], world.FlashColor);
    ExpectScreenFill(fills[2], {0.0f, 0.0f, 0.0f, 0.75f});

    // Each overlay has its own switch: the state, the flash time and the restart duration. The
    // remaining times of both fades are left above zero on purpose and must not draw anything by
    // themselves.
    session.colourFadeState = GameSession::kColourFadeNone;
    world.FlashTime = 0.0f;
    session.restartFadeDuration = 0.0f;
    EXPECT_TRUE(Fills().empty());
}

// The letterbox's two bars (2.0 framed on 1920 x 1080: 60 high) among the fills.
size_t LetterboxBars(const std::vector<test::RecordedQuad>& fills)
{
    // An aspect of 2.0 on a width of 1920 gives a picture 960 high, which leaves 120 to share: 60
    // at the top and 60 from 1020 down.
    return size_t(std::count_if(fills.begin(), fills.end(), [](const test::RecordedQuad& fill) {
        return fill.size == fpVector2(1920.0f, 60.0f) &&
               (fill.position == fpVector2(0.0f, 0.0f) || fill.position == fpVector2(0.0f, 1020.0f));
    }));
}

TEST_F(GameRenderTest, TheOverlayPassWaitsForMenuScreensAndACutsceneDrawsAlone)
{
    // The HUD's darkening behind its modal menus.
    const auto blurs = [](const std::vector<test::RecordedQuad>& fills) {
        return std::count_if(fills.begin(), fills.end(),
                             [](const test::RecordedQuad& fill) { return fill.color == 0xdc000000u; });
    };
    // Frozen long enough for the bars to be in, so that the overlay pass shows.
    ChangeTracker& freeze = game->GetWorld().InputLock;
    freeze.Set(0, 2);
    freeze.Tick();
    freeze.Tick();
    game->GetVisualizer().Update(UpdateInfo{1.0f, 0.0, false});
    EXPECT_EQ(LetterboxBars(Fills()), 2u);
    game->GetUserInterface().OpenLootMenu(nullptr, nullptr);
    const std::vector<test::RecordedQuad> overLoot = Fills();
    EXPECT_EQ(blurs(overLoot), 1) << "the HUD draws over the battle";
    EXPECT_EQ(LetterboxBars(overLoot), 2u);
    {
        // The loot menu stays open; only the flag changes, and with it the same menu counts as a
        // screen that hides the battle. The override ends with this block, before the cutscene
        // part.
        const test::MenuFlagOverride opaque(&MenuDefinition::LoadoutInventoryOpaque, true);
        EXPECT_EQ(LetterboxBars(Fills()), 0u) << "a menu screen covers the battle";
    }

    game->GetSession().restartFadeDuration = 0.3f;
    // The loot menu and the frozen input are still in force, so the absence of both their fills is
    // the cutscene's doing.
    game->PlayCutscene("Intro");
    const std::vector<test::RecordedQuad> cutscene = Fills();
    EXPECT_EQ(LetterboxBars(cutscene), 0u);
    EXPECT_EQ(blurs(cutscene), 0) << "only the cutscene draws";
}

TEST_F(GameRenderTest, TheWorldDebugShapesShowOnTheFirstScreenOnly)
{
    // Both screens have the same rectangle, so the screen index is the only difference between the
    // two renders.
    Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f),
                        Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
    CreateWorldDebugDraw(nullptr, nullptr);
    // Releases the shared debug drawing on every way out, including the early return of a failed
    // ASSERT.
    struct Release
    {
        ~Release() { ReleaseWorldDebugDraw(); }
    } release;
    GetWorldDebugDraw()->AddFill(fpRect(100.0f, 50.0f, 20.0f, 10.0f), 0xFF0000FFu, 0.05f);
    EXPECT_EQ(Fills(1).size(), 0u);
    const auto fills = Fills(0);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].position, fpVector2(100.0f, 50.0f));

    // The shapes age by the scaled frame time: half of 0.1 s leaves it for one more update.
    game->GetSession().timeScale = 0.5f;
    // The fill lives 0.05 s. With the time scale of 0.5 this frame takes 0.05 from it and it still
    // shows; the two frames after that bring it below zero.
    Frame(100.0, 0.1f);
    EXPECT_EQ(Fills(0).size(), 1u);
    Frame(100.1, 0.1f);
    Frame(100.2, 0.1f);
    EXPECT_EQ(Fills(0).size(), 0u);
}

} // namespace
} // namespace vek
