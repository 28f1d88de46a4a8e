/*
 * Steps the whole HUD frame by frame and checks what its update does to the modal slots, the money
 * counter, the HUD's fade and the values it rewrites each frame. A frame lasts a sixtieth of a
 * second, so durations are checked by counting frames. Closing a menu and emptying its slot are
 * separate steps: the update removes a menu once it has finished, and may then wake the menu
 * beneath it.
 */
#include "game/hud/TalkUI.h"
#include "game/hud/tactics/TacticsUI.h"
#include "game/menus/items/LootMenu.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/menus/options/OptionsMenu.h"

#include "../../support/MenuFlagOverride.h"
#include "HudFixture.h"

#include <cmath>

namespace vek {
namespace {

using S = ModalSlot;

class UserInterfaceFrame : public test::HudFixture
{
};

TEST_F(UserInterfaceFrame, FilledSlotsUpdateInTheirOrderUnlessAPopupOrAnInfoCardShows)
{
    // Filled from last to first, so the order in the log can only come from the slots and not from
    // the filling. Testing before the decrement lets the unsigned index reach 0 without wrapping.
    for (size_t i = kModalSlotCount; i-- > 0;)
        Fill(ModalSlot(i), GetTraits(ModalSlot(i)).name);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"difficulty update", "options update", "inventory update",
                                             "items update", "pause update", "loot update", "loadout update",
                                             "objectives update", "buy update", "summary update",
                                             "experience update"}));

    log.clear();
    ShowPopupOk("Hull breach", "The outer hull holds.", -1.0f);
    Frames(3);
    EXPECT_TRUE(log.empty()) << "a popup holds every modal menu";
    ClearPopups();
    // A second of frames lets the popup disappear completely, so the next check sees the effect of
    // the info card alone.
    Frames(60);

    log.clear();
    ui->ShowInfoCards("tutorial_aiming");
    Frames(1);
    EXPECT_TRUE(log.empty()) << "only the info card runs";
}

TEST_F(UserInterfaceFrame, AFinishedMenuLeavesItsSlotAndThePauseMenuPlaysItsIntroAgain)
{
    ui->OpenPauseMenu();
    const auto pause = ui->GetSlots().GetAs<PauseMenu>(S::Pause);
    Frames(30);
    // The intro must be over at this point, or finding "intro" further down would not prove that
    // it started again.
    ASSERT_EQ(pause->GetAnimationName(), "idle") << "its first intro is over";
    // Calls the button's handler directly, which opens the options menu over the pause menu.
    pause->onOptions();
    ui->GetSlots().Get(S::Options)->Close();
    // Closing only starts the outro. The slot stays filled until an update finds the menu
    // finished.
    EXPECT_TRUE(ui->GetSlots().IsFilled(S::Options)) << "emptied by the update";
    // The options menu finishes once its outro has played.
    for (int frame = 0; frame < 120 && ui->GetSlots().IsFilled(S::Options); ++frame)
        Frames(1);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Options));
    EXPECT_EQ(pause->GetAnimationName(), "intro");
    Frames(30);
    // The same precondition as before: the replayed intro has to end before the second round can
    // show another replay.
    ASSERT_EQ(pause->GetAnimationName(), "idle");
    pause->onLoadout();
    ui->GetSlots().Get(S::Items)->Close();
    // So does the items menu, once its outro has played.
    for (int frame = 0; frame < 120 && ui->GetSlots().IsFilled(S::Items); ++frame)
        Frames(1);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Items));
    EXPECT_EQ(pause->GetAnimationName(), "intro") << "again after the items menu";
}

// The items list comes back into view when the inventory it opened is done; one without "intro" is left.
TEST_F(UserInterfaceFrame, AFinishedInventoryPlaysTheItemsMenusIntroAgain)
{
    // A layout with an intro of a third of a second.
    auto items = std::make_shared<Menu>(&m_menuContext, "UI/ui", "banner_turn");
    ui->GetSlots().Fill(S::Items, items);
    // 40 frames are two thirds of a second, twice the length of the intro.
    Frames(40);
    ASSERT_NE(items->GetAnimationName(), "intro");
    // This menu is finished after a single frame, so no waiting loop is needed as with the options
    // menu.
    Fill(S::Inventory, "inventory")->Close();
    Frames(1);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Inventory));
    EXPECT_EQ(items->GetAnimationName(), "intro");

    // Takes over the items slot from the menu above.
    auto plain = Fill(S::Items, "items");
    Fill(S::Inventory, "inventory")->Close();
    Frames(1);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Inventory));
    EXPECT_EQ(ui->GetSlots().Get(S::Items), plain);
}

// A menu whose own update replaces it: it lives to the end of its update, the replacement finishes it, and
// the update keeps the new one in the slot.
TEST_F(UserInterfaceFrame, AMenuReplacedFromItsOwnUpdateKeepsTheNewOneInTheSlot)
{
    int oldClosed = 0;
    int newClosed = 0;
    {
        // The block drops the test's own handle, so nothing here keeps the old menu alive while
        // its update replaces it.
        auto old = Fill(S::Loot, "old");
        old->onClosed = [&oldClosed] { ++oldClosed; };
        // The replacement happens in the middle of the slot's update, when the old menu's code is
        // still running.
        old->onUpdate = [this, &newClosed] { ui->OpenLootMenu(nullptr, [&newClosed] { ++newClosed; }); };
    }
    Frames(1);
    const std::shared_ptr<Menu> loot = ui->GetSlots().Get(S::Loot);
    ASSERT_NE(dynamic_cast<LootMenu*>(loot.get()), nullptr);
    EXPECT_EQ(oldClosed, 1) << "finished by the replacement";
    EXPECT_TRUE(m_log.Contains("the open loot menu is replaced"));
    // One more frame proves that the slot was not emptied afterwards on behalf of the old menu.
    Frames(1);
    EXPECT_EQ(ui->GetSlots().Get(S::Loot), loot);
    EXPECT_EQ(newClosed, 0);
}

TEST_F(UserInterfaceFrame, ScreensMadeAgainFinishTheMenusOpenOverTheOldOnes)
{
    int closed = 0;
    ui->OpenLootMenu(nullptr, [&closed] { ++closed; });
    // The menus are finished during this call and not by a later update: the callback has already
    // run on the next line.
    ui->CreateScreens(*spaceGame, *simulator);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Loot));
    // The new screens must also survive an update after the old menus are gone.
    Frames(1);
}

// The counter at 60 frames a second: the first update shows the money, later changes count in 0.7 s.
TEST_F(UserInterfaceFrame, TheMoneyShowsAtOnceThenEveryChangeCountsInSevenTenthsOfASecond)
{
    persistent->Money = 500;
    // There is no earlier amount to count from, so the first update takes over the 500 directly.
    Frames(1);
    EXPECT_EQ(world->Money.Displayed, 500);
    // Very different sizes share one duration, and both directions are covered: 500 becomes 501,
    // then 5501, then 500 again.
    for (const int32_t change : {1, 5000, -5001}) {
        SCOPED_TRACE(change);
        const int32_t from = world->Money.Displayed;
        persistent->Money += change;
        int frames = 0;
        int32_t previous = from;
        // The limit of 100 frames is well above the expected 42, so a stuck counter fails the
        // check below instead of hanging.
        while (world->Money.Displayed != persistent->Money && frames < 100) {
            Frames(1);
            ++frames;
            const int32_t shown = world->Money.Displayed;
            // The shown amount may pause but must not turn back or overshoot, whichever way it
            // counts.
            EXPECT_TRUE(change > 0 ? shown >= previous && shown <= persistent->Money
                                   : shown <= previous && shown >= persistent->Money)
                << "never past the money";
            previous = shown;
        }
        // 0.7 s at 60 frames a second is 42 frames, with one frame allowed for rounding.
        EXPECT_NEAR(frames, 42, 1) << "0.7 s";
    }
}

TEST_F(UserInterfaceFrame, TheHudFadesInAQuarterSecondAndTheTacticsScreenHidesAtExactlyZero)
{
    TacticsUI& tactics = *ui->GetTacticsUI();
    EXPECT_EQ(world->HudAlpha, 0.0f) << "a battle starts hidden";
    EXPECT_TRUE(tactics.hidden);
    Frames(1);
    EXPECT_FALSE(tactics.hidden);
    // Together with the frame above this makes 15 frames, a quarter of a second. The added steps
    // may miss 1 by a rounding error, so exactly 1 is expected one frame later.
    Frames(14);
    EXPECT_NEAR(world->HudAlpha, 1.0f, 1e-5f) << "0.25 s";
    Frames(1);
    EXPECT_EQ(world->HudAlpha, 1.0f);

    // Two separate causes must fade the HUD in the same way, so each is switched on and off
    // through one function.
    struct Freeze
    {
        const char* name;
        std::function<void(World&, bool)> set;
    };
    for (const Freeze& freeze : {Freeze{"freeze level",
                                        [](World&w, bool on) {
                                            w.InputLock.Set(1, on ? 2 : 0);
                                            w.InputLock.Tick();
                                            w.InputLock.Tick();
                                        }},
                                 Freeze{"hidden HUD", [](World&w, bool on) { w.HudHidden = on; }}}) {
        SCOPED_TRACE(freeze.name);
        freeze.set(*world, true);
        // After 14 of the 15 frames about 0.07 of the alpha is left, and the screen must not be
        // hidden yet.
        Frames(14);
        EXPECT_GT(world->HudAlpha, 0.0f);
        EXPECT_FALSE(tactics.hidden);
        // Two more frames pass the end of the fade, and the alpha has to stop at exactly 0 for the
        // screen to hide.
        Frames(2);
        EXPECT_EQ(world->HudAlpha, 0.0f);
        EXPECT_TRUE(tactics.hidden);
        ASSERT_NE(tactics.GetLayoutNode(), nullptr);
        EXPECT_EQ(tactics.GetLayoutNode()->color.a, 0.0f);
        freeze.set(*world, false);
        Frames(16);
        EXPECT_EQ(world->HudAlpha, 1.0f);
        EXPECT_EQ(tactics.GetLayoutNode()->color.a, 1.0f);
    }
}

TEST_F(UserInterfaceFrame, WithoutFadingWhileFrozenTheHudShowsFromTheStartAndStaysThrough)
{
    // Set before the rebuild, because the starting alpha is chosen when the HUD is built.
    const test::MenuFlagOverride noFade(&MenuDefinition::FadeUiWhileFrozen, false);
    // Starting from 0 shows that the 1 found below was set by the rebuild and not left over.
    world->HudAlpha = 0.0f;
    Rebuild();
    EXPECT_EQ(world->HudAlpha, 1.0f);
    EXPECT_FALSE(ui->GetTacticsUI()->hidden);
    world->InputLock.Set(1, 1);
    world->InputLock.Tick();
    world->InputLock.Tick();
    world->HudHidden = true;
    // Twice the length of a fade, with both causes active at once, so even a slow start of the
    // fade would show.
    Frames(30);
    EXPECT_EQ(world->HudAlpha, 1.0f);
    EXPECT_FALSE(ui->GetTacticsUI()->hidden);
}

TEST_F(UserInterfaceFrame, TheFramesHintTextAndTheTalkFlagAreRewrittenEveryFrame)
{
    ui->ShowHintText("activate", "Open the door", true, 0.0f);
    EXPECT_EQ(world->HintText, "Open the door");
    // The update empties the text, so a caller has to give the hint again for each frame it should
    // stay.
    Frames(1);
    EXPECT_EQ(world->HintText, "");
    // With false as the third argument the text is not written at all.
    ui->ShowHintText("activate", "Open the door", false, 0.0f);
    EXPECT_EQ(world->HintText, "") << "not remembered";

    // Set by hand, so the flag is tested without a conversation: a half-shown box counts as
    // showing.
    ui->GetTalkUI()->showValue = 0.5f;
    Frames(1);
    EXPECT_TRUE(session->talkShowing);
    ui->GetTalkUI()->showValue = 0.0f;
    Frames(1);
    EXPECT_FALSE(session->talkShowing);
}

} // namespace
} // namespace vek
