/*
 * Drives the HUD's talk box step by step with a prepared conversation and made-up input, then
 * reads back the label's typing state, the widgets' visibility and colours, and the requests the
 * box sends out. The world and the tests share one conversation object, so a test steers the box
 * by changing that object, the camera or the acting crew member between steps. Input goes straight
 * to the box and time passes only through its updates, so the steps before a press decide which
 * state it meets. Requests to advance or skip end in recorders, so a test that needs another line
 * sets the index itself.
 */
#include "game/hud/TalkUI.h"
#include "engine/foundation/math/Random.h"
#include "engine/ui/widgets/ComplexLabel.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/presentation/ConversationDefinition.h"
#include "game/script/sequences/SequenceConversation.h"
#include "game/world/entities/Actor.h"

#include "game/definitions/presentation/MenuDefinition.h"

#include "../../support/MenuFlagOverride.h"
#include "../../support/WalkTiles.h"
#include "HudFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek::test {
namespace {

class TalkBox : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        talk = ui->GetTalkUI();
        // A fatal assertion in SetUp keeps GoogleTest from running the test body, so the tests use
        // these pointers without checking them again.
        ASSERT_NE(talk, nullptr);
        dialogLabel = talk->FindChild<ComplexLabel>("complexlabel_dialog");
        readMore = talk->FindChildByName("panel_readmore").get();
        nameTag = talk->FindChild<Label>("label_nametag");
        ASSERT_NE(dialogLabel, nullptr);
        ASSERT_NE(readMore, nullptr);
        ASSERT_NE(nameTag, nullptr);
        const auto definition = ConversationDefinition::GetTable().Find("crew_boarding");
        ASSERT_TRUE(definition);
        conversation = std::make_shared<SequenceConversation>();
        conversation->Dialogs = {definition->GetDialog(0)};
        conversation->EntryIndex = 0;
        conversation->LineIndex = 0;
        // The world holds the same shared object as the fixture, so later edits to the
        // conversation reach the box without registering it again.
        world->Sequences = {conversation};
        // Stands in for the conversation's own handling: it accepts each response and records it,
        // which lets a test tell "revealed more text" (nothing recorded) from "asked for the next
        // line".
        talk->onAdvance = [this](int32_t response) {
            advances.push_back(response);
            return true;
        };
        talk->onSkip = [this] { ++skips; };
    }

    void Step(float dt = kHudFrame) { talk->Update(UpdateInfo{dt, 0.0, false}); }
    void Press(const char* action)
    {
        // A fresh input per press means no other action or pointer flag is set, and nothing stays
        // held into the next call.
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        talk->HandleInput(input);
    }
    void Tap()
    {
        UserInput input;
        input.pointer.tap = true;
        talk->HandleInput(input);
    }
    // Runs the box until the label stops typing.
    void TypeOut()
    {
        // The bound of 2000 steps makes a label that never stops typing fail the caller's next
        // check instead of hanging. The loop ends on a cut page as well as on a finished line.
        for (int i = 0; i < 2000 && dialogLabel->typingState == ComplexLabel::kTyping; ++i)
            Step();
    }

    // Borrowed pointers into the HUD's widget tree, taken once in SetUp; rebuilding the HUD in a
    // test would call for looking them up again.
    TalkUI* talk = nullptr;
    ComplexLabel* dialogLabel = nullptr;
    MenuItem* readMore = nullptr;
    Label* nameTag = nullptr;
    std::shared_ptr<SequenceConversation> conversation;
    std::vector<int32_t> advances;
    int skips = 0;
};

TEST_F(TalkBox, TheLineWaitsUntilTheCameraIsWithinFortyOfTheFocus)
{
    struct Case
    {
        float distance;
        bool shows;
    };
    // The limit itself counts as near enough: 41 holds the line back, 40 lets it show.
    for (const Case c : {Case{41.0f, false}, Case{40.0f, true}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.distance);
        // The cases share one box, so each starts from a reset; otherwise a line shown by the case
        // before could carry over.
        talk->Reset();
        world->Camera.position = fpVector2(100.0f, 100.0f);
        conversation->FocusPoint = fpVector2(100.0f, 100.0f + c.distance);
        // The first step hands the line to the label and the second lets it type.
        Step();
        Step();
        EXPECT_EQ(talk->shown, c.shows);
        EXPECT_EQ(talk->IsTyping(), c.shows);
        EXPECT_EQ(dialogLabel->GetDisplayText().empty(), !c.shows);
        EXPECT_GT(talk->GetShowValue(), 0.0f) << "appearing either way";
    }
}

TEST_F(TalkBox, TheLineWaitsWhileTheCurrentActorStillWalks)
{
    Random random(7);
    auto made = std::make_unique<Actor>(ActorDefinition::GetTable().Find("crew_gunner"), random);
    // The id has to be assigned before the actor moves into the world, because the turn list below
    // refers to the actor by that id.
    world->AssignEntityId(*made);
    Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
    world->TurnActorIds = {actor.Id};
    world->SelectedTurnActor = 0;
    // A walk path that still holds a tile is what counts as walking here; clearing it below ends
    // the wait without moving the actor.
    test::SetWalkTiles(actor, {iVector2(1, 1)});
    Step();
    Step();
    EXPECT_FALSE(talk->shown);
    EXPECT_TRUE(dialogLabel->GetDisplayText().empty());
    actor.WalkPath.Clear();
    Step();
    Step();
    EXPECT_TRUE(talk->shown);
    EXPECT_TRUE(talk->IsTyping()) << "as soon as it stands";
}

TEST_F(TalkBox, ContinuingRevealsThePageThenTheRestAfterTheEllipsisThenAdvances)
{
    Step();
    Press("menu_accept");
    EXPECT_TRUE(advances.empty()) << "the line is handed over, not typed yet: it will show whole";
    // The early accept asked for the whole line at once. Taking that request back lets the line
    // type out, so the next accept can be tested against a label in mid-typing.
    conversation->CompleteTyping = false;
    Step();
    Step();
    ASSERT_TRUE(talk->IsTyping());
    EXPECT_EQ(nameTag->GetDisplayText(), "Ava");
    Press("menu_accept");
    ASSERT_EQ(dialogLabel->typingState, ComplexLabel::kPageFinished) << "the long line is cut";
    EXPECT_FALSE(talk->IsTyping());
    EXPECT_FALSE(readMore->hidden) << "more of the line waits";
    EXPECT_TRUE(advances.empty());

    Press("menu_accept");
    EXPECT_TRUE(talk->IsTyping());
    EXPECT_TRUE(readMore->hidden);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with the ellipsis".
    EXPECT_EQ(dialogLabel->GetDisplayText().rfind("…", 0), 0u) << "the rest starts with the ellipsis";
    TypeOut();
    // How many pages the line fills depends on the label's layout, so the loop accepts its way
    // through however many there are, up to ten.
    for (int page = 0; page < 10 && dialogLabel->typingState == ComplexLabel::kPageFinished; ++page) {
        Press("menu_accept");
        TypeOut();
    }
    ASSERT_EQ(dialogLabel->typingState, ComplexLabel::kFinished);
    EXPECT_FALSE(readMore->hidden) << "a next line waits";
    EXPECT_TRUE(advances.empty());

    Press("menu_accept");
    // A plain continue reports response 0, and exactly once, although several accepts came before
    // it.
    EXPECT_EQ(advances, std::vector<int32_t>{0});
}

TEST_F(TalkBox, AcceptBeforeTheBoxIsReadyShowsTheNextLineWhole)
{
    Step();
    Step();
    // The conversation moves on to a speaker the camera has not reached yet.
    conversation->LineIndex = 1;
    // 500 units is far beyond the 40 at which a line may show, so the box has to wait with the new
    // line.
    conversation->FocusPoint = world->Camera.position + fpVector2(500.0f, 0.0f);
    Step();
    ASSERT_FALSE(talk->shown);
    Press("menu_accept");
    // The box has nothing to reveal yet, so the accept is kept on the conversation as a flag. The
    // box clears it once the line has been shown whole, so it affects one line only.
    EXPECT_TRUE(conversation->CompleteTyping);
    conversation->FocusPoint = world->Camera.position;
    Step();
    Step();
    EXPECT_EQ(dialogLabel->typingState, ComplexLabel::kFinished);
    EXPECT_EQ(dialogLabel->GetDisplayText(), "Copy that. Covering the door.");
    EXPECT_FALSE(conversation->CompleteTyping) << "honoured";
}

TEST_F(TalkBox, TheLastLineLeavesNoMarkerAndARemoteLineKeepsTheDefaultStyle)
{
    conversation->LineIndex = 3;
    // For a line that is not remote this faction gives white text; the dark 0.21, 0.14 expected
    // below shows that the remote line ignores it.
    conversation->FactionName = "pirates";
    Step();
    TypeOut();
    EXPECT_EQ(dialogLabel->typingState, ComplexLabel::kFinished);
    EXPECT_TRUE(readMore->hidden) << "nothing follows";
    EXPECT_TRUE(nameTag->hidden) << "the ship has no persona";
    EXPECT_FALSE(talk->GetBackground().IsEmpty()) << "the remote background";
    EXPECT_TRUE(talk->GetPointer().IsEmpty()) << "a remote line points at nobody";
    const Color4 text = dialogLabel->GetLayoutNode()->color;
    EXPECT_NEAR(text.r, 0.21f, 1e-4f);
    EXPECT_NEAR(text.g, 0.14f, 1e-4f);
}

TEST_F(TalkBox, SkipArmsAWindowOfThreeSecondsAndASecondPressInsideItSkips)
{
    struct Case
    {
        float wait;
        int skips;
        float timer;
    };
    // The first press sets the timer to 3. After 1 second 2 are left, so the second press skips;
    // after 3.1 seconds the window has closed, so the second press only arms again and no skip is
    // counted.
    for (const Case c : {Case{1.0f, 1, 2.0f}, Case{3.1f, 0, 3.0f}}) {
        SCOPED_TRACE(c.wait);
        skips = 0;
        talk->Reset();
        Step(0.31f);
        Step();
        Press("skip");
        EXPECT_EQ(skips, 0) << "the first press only arms";
        EXPECT_EQ(talk->skipTimer, 3.0f);
        Step(c.wait);
        Press("skip");
        EXPECT_EQ(skips, c.skips);
    }
}

TEST_F(TalkBox, TheSkipHintPeaksHalfWayThroughItsWindow)
{
    Step();
    Press("skip");
    MenuItem* hint = talk->FindChildByName("indicator_skip").get();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->GetLayoutNode(), nullptr);
    struct Case
    {
        float step;
        float alpha;
    };
    // The steps add up, leaving 1.5, 0.75 and 0 seconds on the timer. The expected values fit 1 -
    // |1 - left / 1.5|^3: with 0.75 left that is 1 - 0.5^3 = 0.875.
    for (const Case c : {Case{1.5f, 1.0f}, Case{0.75f, 0.875f}, Case{0.75f, 0.0f}}) {
        Step(c.step);
        EXPECT_NEAR(hint->GetLayoutNode()->color.a, c.alpha, 1e-3f) << talk->skipTimer;
    }
}

TEST_F(TalkBox, ATapAfterAResetIsSwallowedOnlyForThreeTenthsOfASecond)
{
    // Without a conversation the box reports no input as handled, so swallowing shows only in the
    // pointer flags it clears on the input passed in.
    world->Sequences.clear();
    struct Case
    {
        float wait;
        bool swallowed;
    };
    for (const Case c : {Case{0.0f, true}, Case{0.2f, true}, Case{0.31f, false}}) {
        SCOPED_TRACE(c.wait);
        talk->Reset();
        Step(c.wait);
        UserInput input;
        input.pointer.tap = input.pointer.pressed = true;
        EXPECT_FALSE(talk->HandleInput(input)) << "no line: the box takes nothing";
        EXPECT_EQ(input.pointer.tap, !c.swallowed);
        EXPECT_EQ(input.pointer.pressed, !c.swallowed);
    }
}

TEST_F(TalkBox, ATapContinuesOnlyWhileTheMenusAllowIt)
{
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        const MenuFlagOverride option(&MenuDefinition::TapOnTalkUIToContinue, allowed);
        talk->Reset();
        // Outlasts the three tenths of a second after a reset in which taps are swallowed; a
        // shorter step would make the tap below fail for the wrong reason.
        Step(0.31f);
        Step();
        Step();
        ASSERT_EQ(dialogLabel->typingState, ComplexLabel::kTyping);
        Tap();
        EXPECT_EQ(dialogLabel->typingState, allowed ? ComplexLabel::kPageFinished : ComplexLabel::kTyping);
        // Where the tap was ignored, accept brings the label to the same cut page, so the second
        // tap starts from one state in both passes.
        if (!allowed)
            Press("menu_accept");
        ASSERT_EQ(dialogLabel->typingState, ComplexLabel::kPageFinished) << "accept continues either way";
        Tap();
        EXPECT_EQ(dialogLabel->typingState == ComplexLabel::kPageFinished, !allowed)
            << "on a cut page a tap shows the rest only while allowed";
    }
}

TEST_F(TalkBox, AFactionsOwnStyleStandsOverItsTemplatesAndTheDefaults)
{
    struct Case
    {
        const char* faction;
        Color4 text;
        Color4 name;
    };
    // An empty name and an unknown one must give the same default colours. The two known factions
    // share a name colour but differ in their text colour.
    const Case cases[] = {
        {"", {0.21f, 0.14f, 0.1f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"pirates", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}},
        {"wardens", {0.2f, 0.9f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}},
        {"no_such_faction", {0.21f, 0.14f, 0.1f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    const auto expectColor = [](const Color4& seen, const Color4& wanted) {
        EXPECT_NEAR(seen.r, wanted.r, 1e-4f);
        EXPECT_NEAR(seen.g, wanted.g, 1e-4f);
        EXPECT_NEAR(seen.b, wanted.b, 1e-4f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        // The reset makes the box take up the same line anew, so the next step styles it for the
        // faction set just below.
        talk->Reset();
        conversation->FactionName = c.faction;
        Step();
        ASSERT_TRUE(talk->shown);
        expectColor(dialogLabel->GetLayoutNode()->color, c.text);
        expectColor(nameTag->GetLayoutNode()->color, c.name);
        EXPECT_FALSE(talk->GetBackground().IsEmpty());
    }
}

} // namespace
} // namespace vek::test
