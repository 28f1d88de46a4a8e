/*
 * Drives the two per-frame watchers over the world's queue of sequences, one for the end game and
 * one for new game plus. Tests queue entries, run frames and read an entry's State, which records
 * how far it has come. New game plus goes from 0 to 1 with the popup, to 2 with the difficulty
 * menu, to 3 with the player's answer and to 4 once the fade time is over; the end game goes from
 * 0 to 1 at its duration.
 */
#include "game/session/campaign/CampaignWatchers.h"

#include "../CampaignFixture.h"
#include "engine/runtime/popups/PopupStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CampaignWatchersTest : public test::CampaignTest
{
protected:
    void TearDown() override
    {
        // The popup stack is not part of the fixture's world, so a popup left open would still be
        // there for the next test.
        CloseAllPopups();
        CampaignTest::TearDown();
    }

    static void CloseAllPopups()
    {
        while (HasPopup())
            RemovePopup(GetPopupStack().front());
    }

    // The reference stays good when later entries are queued: the vector holds shared pointers,
    // and growing it does not move the sequences.
    Sequence& Queue(const char* kind, float duration)
    {
        world.Sequences.push_back(std::make_shared<Sequence>(kind));
        world.Sequences.back()->Duration = duration;
        return *world.Sequences.back();
    }

    void Frame()
    {
        UpdateEndGameSequence(world, host, kFrame);
        UpdateNewGamePlusSequence(world, host, kFrame);
    }
};

TEST_F(CampaignWatchersTest, TheEndGameEntryLeadsToTheFinaleOnceAtItsDuration)
{
    Sequence& endGame = Queue("endGame", 0.5f);
    session.locationText = "Bridge";
    int finaleFrame = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        const float before = endGame.Elapsed;
        Frame();
        if (finaleFrame == 0 && endGame.State == 1)
            finaleFrame = frame;
        EXPECT_EQ(endGame.State, endGame.Elapsed >= endGame.Duration ? 1 : 0) << frame;
        // Elapsed stops in the frames after the finale, and the single Finale in the log shows
        // that they do not start it again.
        if (finaleFrame != 0 && finaleFrame != frame)
            EXPECT_EQ(endGame.Elapsed, before) << frame;
    }
    // 0.5 seconds at 60 frames a second is 30 frames; rounding in the sum may cost one more.
    EXPECT_GE(finaleFrame, 30);
    EXPECT_LE(finaleFrame, 31);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"RequestSave 3", "Finale"}));
    EXPECT_EQ(session.locationText, "");
    const SettingsHandler& settings = *SettingsHandler::Instance();
    EXPECT_EQ(settings.GetString("Cutscene.Name"), "Finale");
    EXPECT_EQ(settings.GetInt("Cutscene.SystemState"), 4);
    EXPECT_EQ(settings.GetInt("Menus.EndGame"), 1);
    EXPECT_FALSE(endGame.Done);
}

TEST_F(CampaignWatchersTest, TheNewGamePlusEntryRunsFromPopupToRestart)
{
    Sequence& entry = Queue("newGamePlus", 2.0f);
    Frame();
    EXPECT_EQ(entry.State, 1);
    ASSERT_TRUE(HasPopup());
    EXPECT_EQ(GetPopupStack().size(), 1u);

    // The difficulty menu waits until the popup is gone.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(entry.State, 1);
    EXPECT_TRUE(host.calls.empty());
    CloseAllPopups();
    Frame();
    EXPECT_EQ(entry.State, 2);
    EXPECT_EQ(host.calls, std::vector<std::string>{"OpenDifficultyMenu"});

    // Two seconds of frames, as long as the entry's duration, pass without an answer: Elapsed
    // stays 0, so waiting in the menu does not shorten the fade.
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    EXPECT_EQ(entry.State, 2);
    EXPECT_EQ(entry.Elapsed, 0.0f);
    ASSERT_TRUE(host.difficultyChosen);
    host.difficultyChosen();
    EXPECT_EQ(entry.State, 3);

    // The duration plus one second of frames, then one more frame for the restart itself.
    int fadeFrames = 0;
    while (entry.State == 3 && fadeFrames < 1000) {
        Frame();
        ++fadeFrames;
        EXPECT_EQ(entry.State, entry.Elapsed >= 3.0f ? 4 : 3) << fadeFrames;
    }
    EXPECT_GE(fadeFrames, 180);
    EXPECT_LE(fadeFrames, 181);
    EXPECT_FALSE(Record().NewGamePlus);
    // Cleared so that the check below proves that the restart frame sets it.
    Record().NewCampaignPending = false;
    Frame();
    EXPECT_TRUE(Record().TutorialSkipped);
    EXPECT_TRUE(Record().NewCampaignPending);
    EXPECT_TRUE(Record().NewGamePlus);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OpenDifficultyMenu", "RestartGame"}));
}

// Only the first unfinished entry is watched: a second new-game-plus entry, or one behind another kind,
// waits until the entries before it are done.
TEST_F(CampaignWatchersTest, ALaterEntryWaitsForTheFirstUnfinishedOne)
{
    Sequence& talk = Queue("conversation", 1.0f);
    Sequence& first = Queue("newGamePlus", 1.0f);
    Sequence& second = Queue("newGamePlus", 1.0f);
    // With a duration of 0 it fires in the first frame in which it heads the queue.
    Sequence& endGame = Queue("endGame", 0.0f);
    Frame();
    EXPECT_EQ(first.State, 0);
    EXPECT_FALSE(HasPopup());

    talk.Done = true;
    Frame();
    EXPECT_EQ(first.State, 1);
    EXPECT_EQ(second.State, 0);
    CloseAllPopups();
    Frame();
    EXPECT_EQ(first.State, 2);
    EXPECT_EQ(second.State, 0);

    first.Done = true;
    OnNewGamePlusDifficultyChosen(world); // now the second entry's answer
    // The answer takes the entry from 0 straight to 3; the popup and menu steps need not come
    // first.
    EXPECT_EQ(second.State, 3);
    second.Done = true;
    Frame();
    EXPECT_EQ(endGame.State, 1);
}

TEST_F(CampaignWatchersTest, TheDifficultyAnswerReachesOnlyANewGamePlusEntry)
{
    Sequence& endGame = Queue("endGame", 10.0f);
    OnNewGamePlusDifficultyChosen(world);
    EXPECT_EQ(endGame.State, 0);
    endGame.Done = true;
    // With no unfinished entry left, the answer has nothing to act on and must simply return.
    OnNewGamePlusDifficultyChosen(world);
    EXPECT_EQ(world.FirstUnfinishedSequence(), nullptr);
}

} // namespace
} // namespace vek
