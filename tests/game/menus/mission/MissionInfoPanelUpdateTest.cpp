/*
 * Drives the mission info panel one fixed frame at a time and checks when its bubble fades, which
 * map node it describes and where it stands. The tests set up the ship, camera and world state,
 * send pointer positions through HandleInput and then advance Update, so hover and time are
 * controlled separately. Fade, shown node, hovered node and last corner are the observed results.
 * A second fixture derives from the first and moves the home dock around the screen to test the
 * choice of corner and the clamping.
 */
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/System.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"

#include "MissionFixture.h"

namespace vek::test {
namespace {

// Time-based checks count frames of this length: half a second is 30 frames and a full second 60.
constexpr float kDt = 1.0f / 60.0f;
constexpr int32_t kMouseAndKeyboard = 1;

class MissionInfoPanelUpdateTest : public MissionFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the screen is built on its world. The device in use
        // is remembered before it is switched, so that TearDown can put it back for later tests.
        MissionFixture::SetUp();
        m_device = System::GetInputDevice();
        UseDevice(kMouseAndKeyboard);
        m_screen = MakeScreen();
    }
    void TearDown() override
    {
        // The screen goes before the base fixture tears down the session and world that it was
        // made with.
        m_screen.reset();
        UseDevice(m_device);
        MissionFixture::TearDown();
    }

    static void UseDevice(int32_t device)
    {
        // The device is switched by delivering an input that carries it, with nothing else set.
        UserInput input;
        input.device = device;
        System::OnInput(input);
    }

    MissionInfoPanel& Panel() { return m_screen->GetPanel(); }
    void Frames(int count)
    {
        // Only the panel is updated, by count equal steps, so elapsed time is exactly count / 60
        // seconds.
        for (int i = 0; i < count; ++i)
            Panel().Update(kDt);
    }
    // The pointer moves to the map point (the camera shows map units as they are).
    void PointAt(const fpVector2& point)
    {
        // Carries a position and no button. Hover is evaluated in this call, so no frame has to
        // run before GetHoveredNode is read.
        UserInput input;
        input.device = kMouseAndKeyboard;
        input.pointer.position = point;
        Panel().HandleInput(input);
    }
    void Hover(int32_t node)
    {
        // The first position a pointer reports is no move.
        PointAt({-5000.0f, -5000.0f});
        PointAt(Node(node).position + fpVector2(10.0f, 0.0f));
    }
    void ShipAway()
    {
        // 500 units is far beyond the 75 within which the current node's bubble shows, so the next
        // frame starts to hide it.
        m_world->GetPlayerShip()->position = Node(kHomeDock).position + fpVector2(500.0f, 0.0f);
    }
    fpVector2 BubbleAt()
    {
        return {Bubble(*m_screen).GetScreenRect().x, Bubble(*m_screen).GetScreenRect().y};
    }

    int32_t m_device = 0;
    std::unique_ptr<MissionDescriptionScreen> m_screen;
};

TEST_F(MissionInfoPanelUpdateTest, FadesInAndOutThroughTheBubblesSegments)
{
    MenuItem& bubble = Bubble(*m_screen);
    Frames(1);
    EXPECT_NEAR(Panel().GetFade(), kDt, 1e-6f);
    EXPECT_EQ(bubble.GetAnimationName(), "intro");
    EXPECT_FALSE(bubble.hidden);
    // Together with the first frame this makes 12 steps, 12 / 60 = 0.2 s, after which the fade
    // stands at its upper limit.
    Frames(11);
    EXPECT_FLOAT_EQ(Panel().GetFade(), MissionInfoPanel::kFadeTime);
    Frames(3);
    EXPECT_EQ(bubble.GetAnimationName(), "idle") << "once fully in and the intro has played";
    ShipAway();
    Frames(1);
    EXPECT_EQ(bubble.GetAnimationName(), "outro");
    EXPECT_NEAR(Panel().GetFade(), MissionInfoPanel::kFadeTime - kDt, 1e-6f);
    // With the frame above these are 13 steps down, one more than the 12 of the fade-in. The exact
    // zero shows that the fade stops there and does not go negative.
    Frames(12);
    EXPECT_EQ(Panel().GetFade(), 0.0f);
    EXPECT_TRUE(bubble.hidden);
}

TEST_F(MissionInfoPanelUpdateTest, PanningDropsTheBubbleAtOnce)
{
    // Twenty frames bring the bubble fully in, so a zero after the single frame below can't be an
    // ordinary fade step.
    Frames(20);
    ShipAway();
    m_world->panState = 1;
    Frames(1);
    EXPECT_EQ(Panel().GetFade(), 0.0f);
    EXPECT_TRUE(Bubble(*m_screen).hidden);
}

TEST_F(MissionInfoPanelUpdateTest, NeverShowsWhileTheWorldIsBusy)
{
    m_session->talkShowing = true;
    // Thirty frames are more than twice what a full fade-in takes, so a fade still at zero means
    // that it never began.
    Frames(30);
    EXPECT_EQ(Panel().GetFade(), 0.0f);
    m_session->talkShowing = false;
    Frames(1);
    EXPECT_GT(Panel().GetFade(), 0.0f);
}

TEST_F(MissionInfoPanelUpdateTest, ShowsOnceTheShipRestsWithin75Units)
{
    // 74 and 76 bracket the limit from both sides; the exact distance of 75 is left open.
    const struct
    {
        float distance;
        bool shown;
    } cases[] = {{0.0f, true}, {74.0f, true}, {76.0f, false}, {300.0f, false}};
    for (const auto& c : cases) {
        // A new screen starts each case with no fade. Otherwise the bubble of a near case could
        // still be fading out in the far case that follows.
        m_screen = MakeScreen();
        m_world->GetPlayerShip()->position = Node(kHomeDock).position + fpVector2(0.0f, c.distance);
        Frames(5);
        EXPECT_EQ(Panel().GetFade() > 0.0f, c.shown) << c.distance;
    }
}

TEST_F(MissionInfoPanelUpdateTest, AnEmptyTitleHidesTheBubble)
{
    StandAt(kAsteroidField);
    // SetUp made its screen at another node, so a new one is made after the ship has been put at
    // the asteroid field.
    m_screen = MakeScreen();
    Frames(20);
    EXPECT_EQ(Panel().GetFade(), 0.0f);
    EXPECT_TRUE(Bubble(*m_screen).hidden);
}

TEST_F(MissionInfoPanelUpdateTest, AHoveredNodeShowsAfterHalfASecondAndTheCurrentOneReturns)
{
    // The exit gives the accept entry a text of its own, which the check further down uses to see
    // that hovering leaves the entry alone. The screen is made again to start from that state.
    MakeExit("home_dock");
    m_screen = MakeScreen();
    Hover(kDerelict);
    EXPECT_EQ(Panel().GetHoveredNode(), kDerelict);
    // The current node's bubble stays for half a second, then fades out before the hovered one is shown.
    Frames(29);
    // 29 frames are 0.483 s, just short of the half second, so the old bubble is still up and at
    // full fade.
    EXPECT_EQ(Panel().GetShownNode(), kHomeDock);
    EXPECT_FLOAT_EQ(Panel().GetFade(), MissionInfoPanel::kFadeTime);
    // 49 frames in all are 0.817 s: half a second of waiting, at most 0.2 s of fading out, and the
    // rest for the hovered node's bubble to begin fading in.
    Frames(20);
    EXPECT_EQ(Panel().GetShownNode(), kDerelict);
    EXPECT_GT(Panel().GetFade(), 0.0f);
    EXPECT_EQ(Title(*m_screen), "Unknown signal") << "the gate is still closed";
    EXPECT_EQ(AcceptText(*m_screen), "menu_mission_description_accept_exit")
        << "a node that is not the current one leaves the entry";

    PointAt({-3000.0f, -3000.0f});
    EXPECT_EQ(Panel().GetHoveredNode(), -1);
    // 58 frames are 0.967 s and the 6 after them make 1.067 s, so the two checks lie on either
    // side of one second.
    Frames(58);
    EXPECT_EQ(Panel().GetShownNode(), kDerelict) << "within a second of leaving";
    Frames(6);
    EXPECT_EQ(Panel().GetShownNode(), kHomeDock);
}

TEST_F(MissionInfoPanelUpdateTest, HoverWaitsWhileTheShipFliesOrTheCameraPans)
{
    m_world->GetPlayerShip()->moving = true;
    Hover(kDerelict);
    EXPECT_EQ(Panel().GetHoveredNode(), -1);
    m_world->GetPlayerShip()->moving = false;
    m_world->panState = 1;
    Hover(kDerelict);
    EXPECT_EQ(Panel().GetHoveredNode(), -1);
    m_world->panState = 0;
    // A further move is needed once the camera rests, since no frame runs in this test and hover
    // is only looked up on input.
    PointAt(Node(kDerelict).position + fpVector2(0.0f, 20.0f));
    EXPECT_EQ(Panel().GetHoveredNode(), kDerelict) << "the move that waited counts";
}

TEST_F(MissionInfoPanelUpdateTest, TheCurrentNodeChangingRefreshesOnceTheBubbleIsGone)
{
    Frames(20);
    StandAt(kPirateDen);
    // The ship is placed away from the dock so that the old bubble fades out; the panel takes up
    // the new current node only after that. The 15 frames that follow outlast the 12 of a full
    // fade.
    m_world->GetPlayerShip()->position = Node(kHomeDock).position + fpVector2(500.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Panel().GetShownNode(), kHomeDock) << "no refresh while the bubble shows";
    Frames(14);
    EXPECT_EQ(Panel().GetShownNode(), kPirateDen);
}

// The frame and its pointer stand 100 units off the node: right and below x + 100 and y + 100, left
// x - (w + 100), above y - (h + 100).
class MissionInfoPanelPlacementTest : public MissionInfoPanelUpdateTest
{
protected:
    // Briefs an encounter that prefers the corner, with the node at the point, and runs one frame.
    void ShowAt(const fpVector2& point, ScreenCorner preferred)
    {
        // The node is moved before StandAt, so the ship is put at a node that already has its new
        // place.
        Node(kHomeDock).position = point;
        StandAt(kHomeDock);
        auto encounter = std::make_shared<EncounterDefinition>();
        encounter->localizedNameId = const_string_ref("location_derelict");
        encounter->sharedLocationName = const_string_ref("test_location");
        encounter->spaceMapLabelCorner = preferred;
        // The encounter is handed over directly, so the preferred corner comes from this
        // definition and not from the node's own data. The frame after it is the one that places
        // the bubble.
        Panel().Refresh(encounter);
        Frames(1);
    }
    fpVector2 Expected(const fpVector2& node, int corner) const
    {
        // Bit 0 of the corner means left of the node and bit 1 above it, so 3 is above left. A
        // node at (960, 540) with corner 0 gives (1060, 640).
        const fpRect frame = Bubble(*m_screen).FindChildByName("frame_border")->GetRect();
        return {(corner & 1) != 0 ? node.x - (frame.width + 100.0f) : node.x + 100.0f,
                (corner & 2) != 0 ? node.y - (frame.height + 100.0f) : node.y + 100.0f};
    }
    // These options are shared by everything that reads MenuOptions, so a test that changes one
    // has to put the old value back.
    static MenuDefinition& Options() { return const_cast<MenuDefinition&>(MenuOptions()); }
};

TEST_F(MissionInfoPanelPlacementTest, ChoosesTheCornerByThePreferredOneAndTheScreensEdges)
{
    // Chosen afresh on the first frame of a free camera's refresh, and never clamped.
    m_world->freeCamera = true;
    ShowAt({960, 540}, ScreenCorner::BottomRight);
    // At y 540 the bubble fits below while 640 + h is at most 1080 and above while 440 - h is not
    // negative; a height under 300 meets both.
    ASSERT_LT(Bubble(*m_screen).FindChildByName("frame_border")->GetRect().height, 300.0f)
        << "the cases below assume a bubble of one short line";
    const struct
    {
        fpVector2 node;
        ScreenCorner preferred;
        // The corner after the edges had their say. For the node at (960, 150) the top edge of a
        // bubble above would be 50 - h, off the screen, so TopRight turns into 0, below right.
        int corner;
    } cases[] = {
        {{960, 540}, ScreenCorner::BottomRight, 0},  {{960, 540}, ScreenCorner::BottomLeft, 1},
        {{960, 540}, ScreenCorner::TopRight, 2},     {{960, 540}, ScreenCorner::TopLeft, 3},
        {{1700, 540}, ScreenCorner::BottomRight, 1}, {{1700, 540}, ScreenCorner::TopRight, 3},
        {{100, 540}, ScreenCorner::BottomLeft, 0},   {{100, 540}, ScreenCorner::TopLeft, 2},
        {{960, 950}, ScreenCorner::BottomRight, 2},  {{960, 950}, ScreenCorner::BottomLeft, 3},
        {{960, 150}, ScreenCorner::TopRight, 0},     {{960, 150}, ScreenCorner::TopLeft, 1},
        {{1700, 950}, ScreenCorner::BottomRight, 3}, {{100, 150}, ScreenCorner::TopLeft, 0},
    };
    for (const auto& c : cases) {
        ShowAt(c.node, c.preferred);
        EXPECT_EQ(Panel().GetLastCorner(), c.corner)
            << c.node.x << "," << c.node.y << " p" << int(c.preferred);
        const fpVector2 expected = Expected(c.node, c.corner);
        EXPECT_NEAR(BubbleAt().x, expected.x, 1e-3f) << c.node.x << "," << c.node.y;
        EXPECT_NEAR(BubbleAt().y, expected.y, 1e-3f) << c.node.x << "," << c.node.y;
    }
}

TEST_F(MissionInfoPanelPlacementTest, KeepsTheCornerWhilePanningAndChoosesAfterwards)
{
    ShowAt({960, 540}, ScreenCorner::BottomRight);
    // Node and ship move together, so the ship still rests at its node. At x 1700 the bubble no
    // longer fits on the right, which asks for corner 1.
    Node(kHomeDock).position = {1700, 540};
    m_world->GetPlayerShip()->position = {1700, 540};
    m_world->panState = 2;
    Frames(1);
    EXPECT_EQ(Panel().GetLastCorner(), 0) << "kept while the camera moves";
    m_world->panState = 0;
    Frames(1);
    EXPECT_EQ(Panel().GetLastCorner(), 1) << "chosen on the first frame after the camera stopped";
}

TEST_F(MissionInfoPanelPlacementTest, ClampsTheCurrentNodesBubbleToTheScreen)
{
    ShowAt({960, 950}, ScreenCorner::BottomRight);
    const float h = Bubble(*m_screen).FindChildByName("frame_border")->GetRect().height;
    EXPECT_EQ(Panel().GetLastCorner(), 0) << "the first frame keeps the preferred corner";
    // Below the node the bubble would start at 950 + 100 = 1050 and run past the lower edge, so it
    // is pushed up until it ends at 1080.
    EXPECT_NEAR(BubbleAt().y, 1080.0f - h, 1e-3f);
}

TEST_F(MissionInfoPanelPlacementTest, ALockedPositionTakesThePreferredCornerUnclamped)
{
    const bool locked = Options().SpaceMapBriefingLockedPosition;
    Options().SpaceMapBriefingLockedPosition = true;
    // A free camera would otherwise pick corner 3 for this node and preference, as in the table
    // above, so corner 0 shows that the lock wins. The position is simply 1700 + 100 and 950 +
    // 100.
    m_world->freeCamera = true;
    ShowAt({1700, 950}, ScreenCorner::BottomRight);
    Options().SpaceMapBriefingLockedPosition = locked;
    EXPECT_EQ(Panel().GetLastCorner(), 0);
    EXPECT_NEAR(BubbleAt().x, 1800.0f, 1e-3f);
    EXPECT_NEAR(BubbleAt().y, 1050.0f, 1e-3f);
}

} // namespace
} // namespace vek::test
