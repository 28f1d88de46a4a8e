/*
 * Sends key presses and taps to a mission description screen and checks which ones reach the
 * owner's callbacks. HandleInput returns true when the screen keeps an input and false when it is
 * left for whatever lies below. The session's talk flag and the world's camera targets both hold
 * input back.
 */
#include "engine/runtime/input/UserInput.h"
#include "game/session/game/GameSession.h"

#include "MissionFixture.h"

namespace vek::test {
namespace {

class MissionDescriptionInputTest : public MissionFixture
{
protected:
    void SetUp() override
    {
        MissionFixture::SetUp();
        // The home dock has no visible accept entry unless it is an exit, and the screen briefs
        // its node when made, so the exit comes first.
        MakeExit("home_dock");
        m_screen = MakeScreen();
        m_screen->onAccept = [this] { ++m_accepted; };
        m_screen->onCancel = [this] { ++m_cancelled; };
        Run(*m_screen, 20);
    }
    void TearDown() override
    {
        m_screen.reset();
        MissionFixture::TearDown();
    }

    std::unique_ptr<MissionDescriptionScreen> m_screen;
    int m_accepted = 0;
    int m_cancelled = 0;
};

TEST_F(MissionDescriptionInputTest, TheBarsButtonsReachTheOwner)
{
    UserInput accept = Pressed("menu_accept");
    EXPECT_TRUE(m_screen->HandleInput(accept));
    EXPECT_EQ(m_accepted, 1);
    UserInput cancel = Pressed("menu_cancel");
    m_screen->HandleInput(cancel);
    EXPECT_EQ(m_cancelled, 1);
}

TEST_F(MissionDescriptionInputTest, InputWaitsWhileTalkingOrTouring)
{
    m_session->talkShowing = true;
    UserInput accept = Pressed("menu_accept");
    EXPECT_FALSE(m_screen->HandleInput(accept));
    m_session->talkShowing = false;
    // A waiting camera target is what counts as touring.
    m_world->cameraTargets.push_back({0.0f, 0.0f});
    UserInput cancel = Pressed("menu_cancel");
    EXPECT_FALSE(m_screen->HandleInput(cancel));
    EXPECT_EQ(m_accepted + m_cancelled, 0);
}

TEST_F(MissionDescriptionInputTest, ATapOnTheBarStaysThereAndOneOnTheMapPassesOn)
{
    const fpRect bar = m_screen->GetBar()->GetScreenRect();
    // Starts 20 units in from the bar's right end and 10 below its top.
    UserInput inBar = TapAt(fpRect(bar.x + bar.width - 20.0f, bar.y + 10.0f, 4.0f, 4.0f));
    EXPECT_TRUE(m_screen->HandleInput(inBar));
    UserInput onMap = TapAt(fpRect(900.0f, 500.0f, 4.0f, 4.0f));
    EXPECT_FALSE(m_screen->HandleInput(onMap)) << "the map below takes it";
}

TEST_F(MissionDescriptionInputTest, TheBarHidesWhileTalking)
{
    m_session->talkShowing = true;
    // The bar follows the talk flag only when the screen is updated.
    Run(*m_screen, 1);
    EXPECT_TRUE(m_screen->GetBar()->hidden);
    m_session->talkShowing = false;
    Run(*m_screen, 1);
    EXPECT_FALSE(m_screen->GetBar()->hidden);
}

} // namespace
} // namespace vek::test
