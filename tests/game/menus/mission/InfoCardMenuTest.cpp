/*
 * Drives the info card menu step by step: a test shows a set, feeds it made-up presses and fixed
 * frames, and reads the outcome from the card's child widgets, the bar's buttons and the list of
 * recorded cues. The first three tests call a menu the fixture owns. The last one goes through the
 * sequence queue and the HUD instead, so it checks the HUD's own card state. The cue list builds
 * up over a test, so expected counts are running totals.
 */
#include "game/menus/mission/InfoCardMenu.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/mission/InfoCardMenuSub.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceInfoCards.h"

#include "../../hud/HudFixture.h"

#include <algorithm>

namespace vek {
namespace {

// The sample sets: "tutorial_aiming" of three slides (its "panel_hint" on the second and third), and
// "story_derelict" of one.
class InfoCardMenuTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The menu takes a pointer to the base fixture's context, so it is made after the base
        // set-up and released before the base tear-down.
        m_cards = std::make_unique<InfoCardMenu>(&m_menuContext);
    }
    void TearDown() override
    {
        m_cards.reset();
        HudFixture::TearDown();
    }
    // Each call starts from a fresh input, so no earlier action is still pressed. No frame runs
    // here: what a test reads next is the immediate effect of the press.
    void Press(const char* action, uint32_t flags = kActionPressed)
    {
        UserInput input;
        input.GetAction(action).flags = flags;
        cards().HandleInput(input);
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            cards().Update(UpdateInfo{test::kHudFrame, 0.0, false});
    }
    // Needs a shown card, since GetCard() is null before the first set and again after closing.
    // The same holds for Hidden().
    std::string Counter() const
    {
        return cards().GetCard()->FindChild<Label>("label_slidenumber")->GetDisplayText();
    }
    bool Hidden(const char* part) const { return cards().GetCard()->FindChild<MenuItem>(part)->hidden; }
    size_t Count(const char* cue) const
    {
        return static_cast<size_t>(std::ranges::count(cues.cues, std::string(cue)));
    }
    std::string NextText() const { return cards().GetButtons().GetNextButton()->GetTextId(); }
    bool PrevFrozen() const { return cards().GetButtons().GetPrevButton()->frozen; }

    std::unique_ptr<InfoCardMenu> m_cards;
    InfoCardMenu& cards() const { return *m_cards; }
};

TEST_F(InfoCardMenuTest, ASetOfOneSlideShowsDoneAndAcceptClosesIt)
{
    cards().ShowCards("story_derelict");
    ASSERT_TRUE(cards().visible);
    EXPECT_EQ(Count("info_open"), 1u);
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_TRUE(Hidden("slidearrow_previous"));
    EXPECT_TRUE(Hidden("slidearrow_next"));
    EXPECT_TRUE(PrevFrozen());
    EXPECT_EQ(NextText(), "done");
    Run(30);
    Press("menu_accept");
    // Accept only starts the closing: the cue is there at once, while the card goes away during
    // the frames that follow.
    EXPECT_EQ(Count("info_close"), 1u);
    EXPECT_TRUE(cards().visible) << "until the outro has played";
    Run(30);
    EXPECT_FALSE(cards().visible);
    EXPECT_EQ(cards().GetCard(), nullptr);
}

// "menu_right" pages on up to the last slide; "menu_cancel" pages back but not before the first; a part
// shows on its own slides only.
TEST_F(InfoCardMenuTest, TheSlidesPageWithinTheSet)
{
    cards().ShowCards("tutorial_aiming");
    Run(30);
    // One press and the full state expected after it. A null action checks the set as first shown.
    struct Step
    {
        const char* action;
        const char* counter;
        size_t nextCues;
        bool hintShown, prevArrowHidden, nextArrowHidden, prevFrozen;
        const char* nextText;
    };
    // nextCues shows which presses really turned a page. Cancel on 1/3 leaves it at 0 and right on
    // 3/3 leaves it at 2, while paging back counts too, taking it to 3 and then 4.
    const Step steps[] = {
        {nullptr, "1/3", 0, false, true, false, true, "next"},
        {"menu_cancel", "1/3", 0, false, true, false, true, "next"},
        {"menu_right", "2/3", 1, true, false, false, false, "next"},
        {"menu_right", "3/3", 2, true, false, true, false, "done"},
        {"menu_right", "3/3", 2, true, false, true, false, "done"},
        {"menu_cancel", "2/3", 3, true, false, false, false, "next"},
        {"menu_left", "1/3", 4, false, true, false, true, "next"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action ? step.action : "shown");
        if (step.action)
            Press(step.action);
        EXPECT_EQ(Counter(), step.counter);
        EXPECT_EQ(Count("info_next"), step.nextCues);
        EXPECT_EQ(!Hidden("panel_hint"), step.hintShown);
        EXPECT_EQ(Hidden("slidearrow_previous"), step.prevArrowHidden);
        EXPECT_EQ(Hidden("slidearrow_next"), step.nextArrowHidden);
        EXPECT_EQ(PrevFrozen(), step.prevFrozen);
        EXPECT_EQ(NextText(), step.nextText);
    }
    EXPECT_TRUE(cards().visible);
    // The table ends on 1/3, so two presses reach 3/3, where accept closes.
    Press("menu_right");
    Press("menu_right");
    Press("menu_accept");
    EXPECT_EQ(Count("info_close"), 1u) << "accept on the last slide closes";
}

// An unknown set leaves what is shown; a new set replaces the shown one from its first slide.
TEST_F(InfoCardMenuTest, AnUnknownSetChangesNothingAndANewOneReplaces)
{
    cards().ShowCards("no_such_cards");
    EXPECT_FALSE(cards().visible);
    EXPECT_EQ(cards().GetCard(), nullptr);
    cards().ShowCards("tutorial_aiming");
    // Paging to the second slide first lets "2/3" tell an untouched set from one restarted at
    // "1/3".
    Press("menu_right");
    cards().ShowCards("no_such_cards");
    EXPECT_TRUE(cards().visible);
    EXPECT_EQ(Counter(), "2/3");
    cards().ShowCards("story_derelict");
    EXPECT_EQ(Counter(), "1/1");
    // No frame has run since the replacement, so the old card must be gone by the time ShowCards
    // returns.
    EXPECT_EQ(cards().GetChildren().size(), 2u) << "the place and one card";
}

// The queue's card step shows its set through the HUD once and holds the queue until the cards have closed;
// a set the menu does not know lets it go on at once.
TEST_F(InfoCardMenuTest, TheCardStepShowsItsSetOnceAndWaitsForItToClose)
{
    SequenceSimulator sequences(*simulator, *world);
    const auto step = std::make_shared<SequenceInfoCards>();
    step->CardSet = "story_derelict";
    world->Sequences.push_back(step);
    const UpdateInfo frame{test::kHudFrame, 0.0, false};
    sequences.Update(frame);
    EXPECT_TRUE(ui->IsInfoCardOpen());
    Frames(30);
    // The second update finds the cards still open: the step must neither finish nor show its set
    // again.
    sequences.Update(frame);
    EXPECT_FALSE(step->Done);
    EXPECT_EQ(Count("info_open"), 1u) << "shown once";

    UserInput accept;
    accept.GetAction("menu_accept").flags = kActionPressed;
    ui->HandleInput(accept);
    Frames(30);
    EXPECT_FALSE(ui->IsInfoCardOpen());
    // The step learns of the closing only when the queue is next updated, and that one update also
    // removes it.
    sequences.Update(frame);
    EXPECT_TRUE(world->Sequences.empty()) << "done, and out of the queue";

    const auto unknown = std::make_shared<SequenceInfoCards>();
    unknown->CardSet = "no_such_cards";
    world->Sequences.push_back(unknown);
    sequences.Update(frame);
    // The test's own pointer keeps the step readable even once the queue has let it go.
    EXPECT_TRUE(unknown->Done);
}

} // namespace
} // namespace vek
