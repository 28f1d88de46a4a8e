/*
 * Exercises the loot menu from opening a bag to leaving the screen: the build-up, the shake and
 * flash, the money credited, the rules for closing, skipping, tapping and the movement of the row.
 * Each test opens a list through the shared fixture, sends input, and steps the menu by chosen
 * frame times so that a countdown ends exactly where the test needs it. Checks read the menu's
 * timers and row items, the stored money, and two separate records of sounds, the session's
 * requests and the interface cues.
 */
#include "game/menus/items/LootMenu.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "game/menus/crew/StatusBar.h"

#include "LootMenuFixture.h"

#include <string>
#include <vector>

namespace vek {
namespace {

class LootMenuTest : public test::LootMenuFixture
{
protected:
    const std::string& Status() const { return menu->GetStatusBar()->GetInfoText(); }
    // This entry has two roles: it opens the focused bag, and once everything is opened and seen
    // it turns into "continue".
    const IndicatorBarEntry& OpenEntry() const
    {
        return menu->GetIndicatorBar()->GetEntries().at(LootMenu::kOpenEntry);
    }
    // A tap on the entry's middle, once the row has slid in.
    void Tap(size_t index)
    {
        const fpRect& rect = Items().at(index)->GetScreenRect();
        UserInput input;
        input.pointer.position = fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
        // The press position equals the current one, so the input describes a tap that has not
        // moved and cannot pass for a drag.
        input.pointer.pressPosition = input.pointer.position;
        input.pointer.pressed = input.pointer.released = input.pointer.tap = true;
        menu->HandleInput(input);
    }
};

TEST_F(LootMenuTest, EachRarityKindBuildsUpWithItsCueThenShakesAndFlashesByItsKind)
{
    const struct
    {
        int32_t rarity;
        const char* cue;
        float countdown;
        uint32_t flashColor;
        float shake, flashOn, flashFade;
    } cases[] = {
        {0, "open_loot", 0.5f, 0xFF64FFFFu, 0.3f, 0.03f, 0.2f},
        {1, "open_bag", 0.001f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f},
        {2, "open_rare_loot", 1.0f, 0xFFFF64FFu, 0.6f, 0.03f, 0.5f},
        {3, "open_bag", 0.001f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rarity);
        session->soundRequests.clear();
        // With a single child the bag takes that child's rarity, and after opening, index 0 holds
        // the child in the bag's place.
        Open({Bag({Item("pistol", c.rarity)})});
        EXPECT_TRUE(Press("menu_accept"));
        EXPECT_FLOAT_EQ(menu->GetCountdown(), c.countdown);
        EXPECT_EQ(menu->GetFlashColor(), c.flashColor);
        EXPECT_EQ(Requests(c.cue), 1);
        EXPECT_EQ(Items()[0]->GetOpenEffectName(), c.rarity == 0   ? "open_loot_common"
                                                   : c.rarity == 2 ? "open_loot_rare"
                                                                   : "open_loot_resource");
        // The build-up holds all input.
        EXPECT_FALSE(Press("skip"));
        EXPECT_FALSE(Items()[0]->opened);
        // The extra 0.0001 s makes the countdown run out within this one frame in spite of
        // rounding.
        Run(1, c.countdown + 0.0001f);
        EXPECT_FLOAT_EQ(menu->GetCountdown(), 0.0f);
        EXPECT_TRUE(Items()[0]->opened);
        EXPECT_EQ(Items()[0]->GetLoot().name, "pistol");
        // The frame that ends the countdown only starts the shake and flash, so their timers still
        // hold their full values here.
        EXPECT_FLOAT_EQ(menu->GetShakeTime(), c.shake);
        EXPECT_FLOAT_EQ(menu->GetFlashOnTime(), c.flashOn);
        EXPECT_FLOAT_EQ(menu->GetFlashFadeTime(), c.flashFade);
    }
}

TEST_F(LootMenuTest, DuringTheBuildUpTheScreenDarkensAndAfterItTheFlashFades)
{
    Open({Bag({Item("rail_rifle", 2)})});
    Press("menu_accept");
    EXPECT_EQ(menu->GetScreenTint(), 0u) << "nothing at the very start";
    // A rare bag counts down from 1 s, so one step of 0.5 s lands on the middle of the darkening.
    Run(1, 0.5f);
    // Halfway to opaque black ("LootFlashScreen" is on in the sample menus).
    EXPECT_EQ(menu->GetScreenTint(), LerpColorRgb(0u, 0xFF000000u, 0.5f));
    // 0.5 + 0.5001 s passes the 1 s countdown and starts the flash. The fade lasts 0.5 s, so the
    // steps after it reach 0.05 / 0.5 = 10 %, 0.30 / 0.5 = 60 % and 0.50 / 0.5 = 100 %.
    Run(1, 0.5001f);
    Run(1, 0.05f);
    EXPECT_EQ(menu->GetScreenTint(), 0xFFFF64FFu) << "10 %: the whole pink";
    // At 60 % the alpha is 255 * 0.25 = 63.75, cut to 63 (0x3F). Green 0x64 is 100, and 100 * 63 /
    // 255 = 24.7 is cut to 24 (0x18), while red and blue become 63.
    Run(1, 0.25f);
    // 60 %: alpha 63, the colour scaled with it.
    EXPECT_EQ(menu->GetScreenTint(), 0x3F3F183Fu);
    Run(1, 0.2f);
    EXPECT_EQ(menu->GetScreenTint(), 0u) << "100 %: gone";
}

TEST_F(LootMenuTest, ABagOpensIntoItsChildrenInPlaceAndCreditsAllTheirMoney)
{
    persistent->Money = 100;
    // The credit is the sum over the children: 100 + 10 + 0 + 5 = 115. The bowler stands after the
    // bag to show that the children are inserted before it and not appended to the row.
    Open({Bag({Item("pistol", 0, 10), Item("medkit", 0, 0), Item("gold_bar", 0, 5)}), Item("bowler")});
    ASSERT_EQ(Items().size(), 2u);
    Press("menu_accept");
    // One step of 0.6 s is enough to pass the 0.5 s countdown of a common bag.
    Run(1, 0.6f);
    ASSERT_EQ(Items().size(), 4u);
    const char* names[] = {"pistol", "medkit", "gold_bar", "bowler"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Items()[i]->GetLoot().name, names[i]);
        // This holds for the bowler too: an entry that is no bag counts as open without any
        // action.
        EXPECT_TRUE(Items()[i]->opened);
    }
    EXPECT_EQ(persistent->Money, 115);
    // The row keeps 400 units between places.
    EXPECT_FLOAT_EQ(Items()[3]->GetRect().x - Items()[0]->GetRect().x, 3 * LootScrollArea::kSpacing);
}

TEST_F(LootMenuTest, CreditsStayWithinTheMoneyRange)
{
    persistent->Money = 999990;
    // 999990 + 50 would be 1000040, so the credit has to stop at the upper limit of 999999.
    Open({Bag({Item("pistol", 0, 50)})});
    Press("menu_accept");
    Run(1, 0.6f);
    EXPECT_EQ(persistent->Money, 999999);
}

TEST_F(LootMenuTest, ItCannotBeLeftBeforeEveryEntryIsOpenedAndSeen)
{
    Open({Bag({Item("pistol")}), Item("bowler")});
    EXPECT_EQ(Status(), "") << "no close was tried yet";
    // A refused cancel still returns true: the menu takes the input and answers with a status text
    // instead of closing.
    EXPECT_TRUE(Press("menu_cancel"));
    EXPECT_FALSE(menu->IsClosing());
    EXPECT_EQ(Status(), LocalizationHandler::LineOrKey("loot_blocked_closed"));
    Press("menu_accept");
    Run(1, 0.6f);
    // The text moves on from "closed" to "examine" without a second cancel, so the status follows
    // the state of the row once a close has been tried.
    EXPECT_EQ(Status(), LocalizationHandler::LineOrKey("loot_blocked_examine")) << "the bowler is unseen";
    EXPECT_FALSE(menu->IsAllDone());
    EXPECT_TRUE(OpenEntry().invisible) << "the focused entry is open";
    // The bowler is already open, so focusing it is all that is needed for it to count as seen.
    Focus(1);
    EXPECT_TRUE(menu->IsAllDone());
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(OpenEntry().textId, "continue");
    EXPECT_FALSE(OpenEntry().invisible);
    menu->OnOpenEntry();
    EXPECT_TRUE(menu->IsClosing());
}

TEST_F(LootMenuTest, SkipOpensEveryBagAlsoThoseRevealedWithOneCueAndSeesEverything)
{
    // Three bags, one of them nested, hold three items, and the gold bar stands alone. Fully
    // opened, the row is pistol, medkit, bowler, gold_bar, which gives the four entries expected
    // below.
    Open({Bag({Bag({Item("pistol", 2)}), Item("medkit")}), Bag({Item("bowler")}), Item("gold_bar")});
    session->soundRequests.clear();
    EXPECT_TRUE(Press("skip"));
    ASSERT_EQ(Items().size(), 4u);
    for (const auto& item : Items()) {
        EXPECT_TRUE(item->opened) << item->GetLoot().name;
        EXPECT_TRUE(item->seen) << item->GetLoot().name;
    }
    EXPECT_EQ(Items()[0]->GetLoot().name, "pistol");
    // The pistol came from a rare bag, yet skipping gives it the resource effect, so the rarity
    // does not choose the effect here.
    EXPECT_EQ(Items()[0]->GetOpenEffectName(), "open_loot_resource");
    EXPECT_EQ(Requests("open_bag"), 1);
    EXPECT_EQ(session->soundRequests.size(), 1u);
    EXPECT_FLOAT_EQ(menu->GetShakeTime(), 0.0f) << "no build-up, shake or flash";
    EXPECT_TRUE(menu->IsAllDone());
    EXPECT_FALSE(Press("skip")) << "nothing left to skip";
}

TEST_F(LootMenuTest, TappingAnOpenedEntryBumpsItAndAnUnfocusedOneIsOnlyFocused)
{
    Open({Item("pistol"), Bag({Item("bowler")})});
    // The frames let the row finish sliding in; the taps are aimed at screen rectangles, which
    // move until then.
    Run(120);
    cues.cues.clear();
    Tap(0);
    EXPECT_EQ(cues.cues, std::vector<std::string>{"menu_select"});
    EXPECT_FLOAT_EQ(Items()[0]->GetBump(), LootMenuItem::kBumpSeconds);
    Run(10);
    EXPECT_FLOAT_EQ(Items()[0]->GetBump(), 0.0f);
    Tap(1);
    EXPECT_FLOAT_EQ(menu->GetCountdown(), 0.0f) << "a tap on an unfocused bag does not open it";
    Run(1);
    EXPECT_EQ(menu->GetRow()->GetFocusedItem(), Items()[1].get());
    Tap(1);
    EXPECT_GT(menu->GetCountdown(), 0.0f) << "tapped again, focused, it opens";
}

TEST_F(LootMenuTest, TheFocusedEntryGrowsToFullSizeAndTheOthersStayAtHalf)
{
    Open({Item("pistol"), Item("bowler")});
    Run(30);
    EXPECT_FLOAT_EQ(Items()[0]->GetHighlight(), LootMenuItem::kHighlightSeconds);
    EXPECT_FLOAT_EQ(Items()[0]->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(Items()[1]->GetScale(), 0.5f);
    // Both are open; once seen the glow fades out over a second.
    Run(70);
    // Focus marks an entry as seen, and only a seen entry loses its glow. The bowler is open but
    // was never focused, so its glow stays at 1.
    EXPECT_FLOAT_EQ(Items()[0]->GetGlowAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(Items()[1]->GetGlowAlpha(), 1.0f);
}

TEST_F(LootMenuTest, AnEmptyListIsDoneAtOnceAndContinues)
{
    // With no entries, nothing is left to open or to see, so the conditions for leaving hold from
    // the first frame and cancel closes at once.
    Open({});
    EXPECT_TRUE(menu->IsAllDone());
    EXPECT_EQ(OpenEntry().textId, "continue");
    EXPECT_TRUE(Press("menu_cancel"));
    EXPECT_TRUE(menu->IsClosing());
}

TEST_F(LootMenuTest, ADragFocusesTheNearestEntryAndARowOfOneIsAlwaysAtItsFirst)
{
    // The arguments are offset, spacing and count. 199 / 400 is just under a half and rounds to 0,
    // 5000 / 400 = 12.5 is held to the last index 3, and a negative offset is held to 0.
    EXPECT_EQ(LootScrollArea::NearestIndex(0.0f, 400.0f, 4), 0u);
    EXPECT_EQ(LootScrollArea::NearestIndex(199.0f, 400.0f, 4), 0u);
    EXPECT_EQ(LootScrollArea::NearestIndex(200.0f, 400.0f, 4), 1u) << "halves go up";
    EXPECT_EQ(LootScrollArea::NearestIndex(5000.0f, 400.0f, 4), 3u);
    EXPECT_EQ(LootScrollArea::NearestIndex(-300.0f, 400.0f, 4), 0u);
    // A row of one entry has no distance between places, so a spacing of 0 must give index 0 and
    // not a division by zero.
    EXPECT_EQ(LootScrollArea::NearestIndex(300.0f, 0.0f, 1), 0u);
}

TEST_F(LootMenuTest, TheRowCentresTheFocusedEntry)
{
    Open({Item("pistol"), Item("bowler"), Item("medkit")});
    LootScrollArea& row = *menu->GetRow();
    EXPECT_LT(row.position.x, 0.9f * LootMenu::kSlideIn * row.GetRect().width) << "it slides in";
    Focus(2);
    // The target is set to index times spacing as soon as the focus changes; the position follows
    // over the frames run below.
    EXPECT_FLOAT_EQ(row.target.x, 2 * LootScrollArea::kSpacing);
    Run(240);
    const fpRect& area = row.GetScreenRect();
    const fpRect& focused = Items()[2]->GetScreenRect();
    EXPECT_NEAR(focused.x + focused.width / 2.0f, area.x + area.width / 2.0f, 1.0f);
}

} // namespace
} // namespace vek
