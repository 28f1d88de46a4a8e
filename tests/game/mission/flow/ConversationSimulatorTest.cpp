/*
 * Plays sample conversations through the conversation simulator and checks which lines appear, who
 * is taken to speak them, and when a conversation starts, waits or ends. A start puts a
 * SequenceConversation among the world's sequences; frames fill in its speaker, style and focus,
 * while Advance and Skip carry it to its end. The tests read it back as the first unfinished
 * sequence, so clearing world->Sequences is how they get rid of one between steps.
 */
#include "game/mission/flow/ConversationSimulator.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/script/sequences/SequenceConversation.h"

#include "game/world/tilemap/TileMap.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/GridTileMap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vek::test {
namespace {

class ConversationDriver : public BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    ConversationSimulator& Driver() const { return simulator->GetConversationSimulator(); }
    SequenceConversation* Playing() const
    {
        // Only the first unfinished sequence is looked at, so a conversation behind another kind
        // gives null. The type name is compared first because static_cast makes no check of its
        // own.
        Sequence* first = world->FirstUnfinishedSequence();
        return first && first->GetTypeName() == "conversation" ? static_cast<SequenceConversation*>(first)
                                                               : nullptr;
    }
    // The text ids of the lines shown, advancing with the given responses.
    std::vector<std::string> Play(const std::vector<int32_t>& responses)
    {
        std::vector<std::string> shown;
        for (const int32_t response : responses) {
            const SequenceConversation* conversation = Playing();
            // Stops when the conversation has ended, so a caller may pass more responses than
            // there are lines.
            if (!conversation)
                break;
            shown.push_back(conversation->Dialogs[conversation->EntryIndex]
                                ->GetLines()[conversation->LineIndex]
                                .text.str());
            // Comes after the line was recorded: the response at index i answers the line shown at
            // index i.
            Driver().Advance(response);
        }
        return shown;
    }
};

TEST_F(ConversationDriver, LinesPlayInOrderAResponseJumpsAndAnAbsentSpeakersDialogIsLeftOut)
{
    SpawnActor("ava", fpVector2(64.0f, 64.0f));
    SpawnActor("bosun", fpVector2(128.0f, 64.0f));
    struct Case
    {
        int32_t bosunsResponse;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {0, {"talk_boarding_ava", "talk_boarding_bosun", "talk_boarding_ship", "talk_boarding_ship"}},
        {1,
         {"talk_boarding_ava", "talk_boarding_bosun", "talk_boarding_wait", "talk_boarding_ship",
          "talk_boarding_ship"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bosunsResponse);
        world->Sequences.clear();
        ASSERT_TRUE(Driver().Start("crew_boarding", false));
        ASSERT_NE(Playing(), nullptr);
        EXPECT_EQ(Playing()->Dialogs.size(), 2u) << "nova's dialog is left out";
        // Eight is more than the longest case's five lines, so the conversation always runs out
        // before the responses do. Index 1 answers the second line, the bosun's: with 0 the talk
        // goes straight on to the ship, with 1 "talk_boarding_wait" comes in between.
        std::vector<int32_t> responses(8, 0);
        responses[1] = c.bosunsResponse;
        EXPECT_EQ(Play(responses), c.lines);
        EXPECT_EQ(Playing(), nullptr) << "done after the last line";
    }
}

TEST_F(ConversationDriver, AFrameFollowsTheSpeakerAndARemoteLineKeepsTheCamerasFocus)
{
    const Actor& ava = SpawnActor("ava", fpVector2(64.0f, 64.0f));
    SpawnActor("bosun", fpVector2(128.0f, 64.0f));
    ASSERT_TRUE(Driver().Start("crew_boarding", false));
    Frame();
    SequenceConversation* conversation = Playing();
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->SpeakerId, ava.Id);
    EXPECT_FALSE(ava.Faction.empty());
    EXPECT_EQ(conversation->FactionName, ava.Faction.str()) << "the line is styled by the speaker's side";
    EXPECT_TRUE(conversation->PointerAllowed);
    // The focus is the middle of the speaker's body, so a box starting at x 50 and 20 wide gives
    // 60. The camera's target takes it over in the same frame.
    const fpRect box = ava.Body.GetBounds();
    EXPECT_FLOAT_EQ(conversation->FocusPoint.x, box.x + box.width / 2.0f);
    EXPECT_FLOAT_EQ(world->CameraState.Target.x, conversation->FocusPoint.x);

    // Jumps straight to the ship's line instead of playing up to it.
    conversation->LineIndex = 3;
    // Moves the camera off the first speaker, so a focus left over from that line would not match.
    world->Camera.position = fpVector2(5.0f, 6.0f);
    Frame();
    EXPECT_EQ(conversation->SpeakerId, 0u) << "the ship speaks remotely";
    EXPECT_EQ(conversation->FactionName, "");
    EXPECT_FLOAT_EQ(conversation->FocusPoint.x, world->Camera.position.x);
    EXPECT_FLOAT_EQ(conversation->FocusPoint.y, world->Camera.position.y);
}

TEST_F(ConversationDriver, SkipAndALoadedConversationEndTheSequence)
{
    SpawnActor("ava", fpVector2(64.0f, 64.0f));
    SpawnActor("bosun", fpVector2(128.0f, 64.0f));
    ASSERT_TRUE(Driver().Start("crew_boarding", false));
    SequenceConversation* conversation = Playing();
    ASSERT_NE(conversation, nullptr);
    Driver().Skip();
    EXPECT_TRUE(conversation->Done);
    EXPECT_TRUE(conversation->Finished);

    // A conversation without dialogs, as it is after a load. The frame must end it rather than
    // look up a current line, of which there is none.
    auto loaded = std::make_shared<SequenceConversation>();
    world->Sequences = {loaded};
    Frame();
    EXPECT_TRUE(loaded->Done) << "its dialogs were not saved";
}

TEST_F(ConversationDriver, OnlyDialogsWhoseSpeakersCanTalkArePickedUpToTheMaximum)
{
    struct Case
    {
        const char* conversation;
        // One prefix for each dialog expected. "taunt_" is left open because either of two taunts
        // may be picked. The loop compares with rfind from position 0, which matches only at the
        // beginning of the text.
        std::vector<std::string> firstLines;
    };
    // Nobody aboard: only remote lines can be spoken.
    const std::vector<Case> cases = {
        {"pirate_hail", {"taunt_"}}, // the boss's dialog left out, one of two remote taunts
        {"crew_boarding", {"talk_boarding_ship"}},
        {"bar_talk", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversation);
        const auto definition = ConversationDefinition::GetTable().Find(c.conversation);
        ASSERT_TRUE(definition);
        const auto dialogs = PickDialogs(*definition, *world);
        ASSERT_EQ(dialogs.size(), c.firstLines.size());
        for (size_t i = 0; i < dialogs.size(); ++i)
            EXPECT_EQ(dialogs[i]->GetLines()[0].text.str().rfind(c.firstLines[i], 0), 0u);
        // Start must fail exactly when no dialog can be spoken, so an empty conversation never
        // becomes a sequence.
        EXPECT_EQ(Driver().Start(c.conversation, false), !c.firstLines.empty());
        world->Sequences.clear();
    }
    EXPECT_FALSE(Driver().Start("no_such_conversation", false));
    EXPECT_EQ(Playing(), nullptr);
}

TEST_F(ConversationDriver, APendingConversationStartsOnceWhenNothingElseIsQueued)
{
    SpawnActor("ava", fpVector2(64.0f, 64.0f));
    SpawnActor("bosun", fpVector2(128.0f, 64.0f));
    persistent->PendingConversation = "crew_boarding";
    Frame();
    ASSERT_NE(Playing(), nullptr);
    // The name is cleared as the conversation starts; if it stayed, the frames after the skip
    // would start it again.
    EXPECT_EQ(persistent->PendingConversation, "");
    Driver().Skip();
    Frame();
    Frame();
    EXPECT_EQ(Playing(), nullptr) << "not started again";
}

TEST_F(ConversationDriver, AConversationHeldForTheDockingStartsOnceTheShipsHaveDocked)
{
    SpawnActor("ava", fpVector2(64.0f, 64.0f));
    SpawnActor("bosun", fpVector2(128.0f, 64.0f));
    auto made = GridTileMap(std::vector<std::string>(3, std::string(4, '.')));
    world->AssignEntityId(*made);
    // The pointer has been moved into the world, so the ship is reached through the reference that
    // AddEntity returns.
    auto& ship = static_cast<TileMap&>(world->AddEntity(std::move(made)));
    ship.dockingState = DockingState::DockingIn;
    // Updates this simulator alone. A whole frame would run the others too, while here the docking
    // state must change only when the test sets it.
    const auto update = [this] { Driver().Update(UpdateInfo{1.0f / 60.0f, 0.0, false}, 1.0f); };

    // True means accepted, not playing yet. An unknown name is refused at once, even when it would
    // have to wait.
    EXPECT_TRUE(Driver().Start("crew_boarding", true));
    EXPECT_FALSE(Driver().Start("no_such_conversation", true));
    update();
    EXPECT_EQ(Playing(), nullptr) << "held while the ship docks in";

    ASSERT_TRUE(Driver().Start("pirate_hail", false)) << "without the flag it does not wait";
    // Ends the conversation that did not wait. The held one is not lost by this and starts below.
    world->Sequences.clear();

    ship.dockingState = DockingState::Docked;
    update();
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(Playing()->Label, "crew_boarding");
    world->Sequences.clear();
    update();
    EXPECT_EQ(Playing(), nullptr) << "started once";
}

} // namespace
} // namespace vek::test
