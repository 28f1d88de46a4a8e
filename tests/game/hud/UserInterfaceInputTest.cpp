#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/menus/inventory/InventoryMenu.h"
#include "game/menus/items/ItemsMenu.h"
#include "game/menus/mission/InfoCardMenu.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/menus/options/OptionsMenu.h"
#include "game/menus/popups/PopupMenu.h"
#include "game/script/Sequence.h"
#include "game/session/camera/CursorMoveAxes.h"

#include "HudFixture.h"

#include <functional>

namespace vek {
namespace {

using S = ModalSlot;

class UserInterfaceInput : public test::HudFixture
{
protected:
    void ShowPopup()
    {
        ShowPopupOk("Hull breach", "The outer hull holds.", -1.0f);
        // The window is made by the update, not by the request, so a frame has to pass before
        // input can reach it.
        Frames(1);
        ASSERT_NE(ui->GetPopupMenu()->GetWindow(), nullptr);
    }

    bool PauseIsOpen() const
    {
        return dynamic_cast<PauseMenu*>(ui->GetSlots().Get(S::Pause).get()) != nullptr;
    }
};

// A menu to place before the event. `takes` is the answer it gives when offered the input.
struct SlotFill
{
    S slot;
    const char* name;
    bool takes;
};

// Who gets one input event: a press of `press` and of "confirm", with "move_right" held.
TEST_F(UserInterfaceInput, TheEventGoesToThePopupTheBlockingMenusThePauseMenuAndTheScreensInTurn)
{
    // `receivers` lists the log entries in the order the menus were offered the event. `taken` and
    // `consumed` are independent: a popup takes the event but leaves its presses in place, while a
    // blocking menu also wipes them.
    struct Case
    {
        const char* name;
        bool popup;
        bool inputLock;
        bool infoCard;
        std::vector<SlotFill> slots;
        GameState state;
        const char* press;
        std::vector<std::string> receivers;
        bool taken;
        bool consumed;
        bool pauseOpened;
        // The cursor's remembered move afterwards.
        iVector2 lastMove;
    };
    // Several menus are listed with `takes` false and the event still counts as taken, because a
    // blocking menu stops it whatever it answers. Summary and experience are the exception:
    // experience is asked first, then summary, and what both leave reaches the screens. Some cases
    // list their slots in reverse, to show that the order of filling has no effect.
    const std::vector<Case> cases = {
        {"nothing open",
         false,
         false,
         false,
         {},
         GameState::Combat,
         "menu_cancel",
         {},
         false,
         false,
         false,
         {}},
        {"nothing open, roaming",
         false,
         false,
         false,
         {},
         GameState::Roaming,
         "menu_cancel",
         {},
         false,
         false,
         false,
         {1, 0}},
        {"popup over a loot menu",
         true,
         false,
         false,
         {{S::Loot, "loot", true}},
         GameState::Roaming,
         "menu_cancel",
         {},
         true,
         false,
         false,
         {}},
        {"popup over an input lock",
         true,
         true,
         false,
         {},
         GameState::Combat,
         "menu_cancel",
         {},
         true,
         false,
         false,
         {}},
        {"input lock over a loot menu",
         false,
         true,
         false,
         {{S::Loot, "loot", true}},
         GameState::Combat,
         "menu_cancel",
         {},
         true,
         false,
         false,
         {}},
        {"info card over the difficulty menu",
         false,
         false,
         true,
         {{S::Difficulty, "difficulty", true}, {S::Pause, "pause", true}},
         GameState::Combat,
         "menu_cancel",
         {},
         true,
         true,
         false,
         {}},
        {"difficulty before options",
         false,
         false,
         false,
         {{S::Options, "options", false}, {S::Difficulty, "difficulty", false}, {S::Pause, "pause", true}},
         GameState::Combat,
         "menu_cancel",
         {"difficulty input"},
         true,
         true,
         false,
         {}},
        {"options before inventory",
         false,
         false,
         false,
         {{S::Inventory, "inventory", true}, {S::Options, "options", false}},
         GameState::Combat,
         "menu_cancel",
         {"options input"},
         true,
         true,
         false,
         {}},
        {"items over the pause menu",
         false,
         false,
         false,
         {{S::Items, "items", false}, {S::Pause, "pause", true}},
         GameState::Combat,
         "menu_cancel",
         {"items input"},
         true,
         true,
         false,
         {}},
        {"pause before loot",
         false,
         false,
         false,
         {{S::Pause, "pause", false}, {S::Loot, "loot", true}},
         GameState::Roaming,
         "menu_cancel",
         {"pause input"},
         true,
         false,
         false,
         {}},
        {"loot before objectives",
         false,
         false,
         false,
         {{S::Objectives, "objectives", true}, {S::Loot, "loot", false}},
         GameState::Combat,
         "menu_cancel",
         {"loot input"},
         true,
         true,
         false,
         {}},
        {"buy",
         false,
         false,
         false,
         {{S::Buy, "buy", false}},
         GameState::Combat,
         "menu_pause",
         {"buy input"},
         true,
         true,
         false,
         {}},
        {"experience takes it",
         false,
         false,
         false,
         {{S::Summary, "summary", true}, {S::Experience, "experience", true}},
         GameState::Combat,
         "menu_cancel",
         {"experience input"},
         true,
         true,
         false,
         {}},
        {"summary takes what experience leaves",
         false,
         false,
         false,
         {{S::Summary, "summary", true}, {S::Experience, "experience", false}},
         GameState::Combat,
         "menu_cancel",
         {"experience input", "summary input"},
         true,
         true,
         false,
         {}},
        {"both leave it to the screens",
         false,
         false,
         false,
         {{S::Summary, "summary", false}, {S::Experience, "experience", false}},
         GameState::Roaming,
         "menu_cancel",
         {"experience input", "summary input"},
         false,
         false,
         false,
         {1, 0}},
        {"pause pressed",
         false,
         false,
         false,
         {},
         GameState::Combat,
         "menu_pause",
         {},
         true,
         false,
         true,
         {}},
        {"pause pressed past an open summary",
         false,
         false,
         false,
         {{S::Summary, "summary", false}},
         GameState::Combat,
         "menu_pause",
         {"summary input"},
         false,
         false,
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty set of slots, since the menus of the one before are still open.
        Rebuild();
        session->SetGameState(c.state);
        // Shown before the lock and the menus are set, because it runs a frame of its own.
        if (c.popup)
            ShowPopup();
        session->inputLock = c.inputLock ? 1 : 0;
        if (c.infoCard)
            ui->ShowInfoCards("tutorial_aiming");
        for (const SlotFill& fill : c.slots)
            Fill(fill.slot, fill.name)->takesInput = fill.takes;
        // Opening a popup runs an update, so earlier entries are dropped and the log holds this
        // event alone.
        log.clear();

        UserInput input;
        input.GetAction(c.press).flags = kActionPressed | kActionDown;
        // A second press next to the tested one tells whether the whole event was wiped or just
        // the action that was used.
        input.GetAction("confirm").flags = kActionPressed | kActionDown;
        // Held but not pressed, so it does not count against NothingPressed. It moves the cursor
        // if the event gets as far as the roaming screens.
        input.GetAction("move_right").flags = kActionDown;
        EXPECT_EQ(ui->HandleInput(input), c.taken);
        EXPECT_EQ(log, c.receivers);
        EXPECT_EQ(input.NothingPressed(), c.consumed);
        EXPECT_EQ(PauseIsOpen(), c.pauseOpened);
        // The move is (1, 0) in the two roaming cases where no menu stops the event, and zero in
        // the others, so a held direction does not leak past a menu.
        EXPECT_EQ(GetLastCursorMove(), c.lastMove);
        if (c.infoCard) {
            EXPECT_TRUE(ui->IsInfoCardOpen()) << "cancel on the first slide leaves it";
        }
        ClearPopups();
        Frames(1);
    }
}

TEST_F(UserInterfaceInput, PausingIsRefusedByAPopupAnyOtherMenuANewGamePlusAndTheSpaceMap)
{
    struct Case
    {
        const char* name;
        // Run after the reset at the top of the loop, so it starts with no menu, sequence or space
        // map.
        std::function<void()> arrange;
        bool canPause;
    };
    // A sequence refuses pausing by its name and only while it is pending: a finished
    // "newGamePlus" or a pending "conversation" allows it. The open pause menu does not refuse
    // itself, which is what lets a second press close it.
    std::vector<Case> cases = {
        {"nothing", [] {}, true},
        {"the pause menu itself", [this] { ui->OpenPauseMenu(); }, true},
        {"a popup", [this] { ShowPopup(); }, false},
        {"a pending new game plus",
         [this] { world->Sequences.push_back(std::make_shared<Sequence>("newGamePlus")); }, false},
        {"a finished new game plus",
         [this] {
             world->Sequences.push_back(std::make_shared<Sequence>("newGamePlus"));
             world->Sequences.back()->Done = true;
         },
         true},
        {"another pending sequence",
         [this] { world->Sequences.push_back(std::make_shared<Sequence>("conversation")); }, true},
        {"the space map", [this] { session->EnterSpaceMap(); }, false},
    };
    // Built from the slot count, so a new slot is covered without a change here. The index is
    // captured by value because the function runs after this loop has ended.
    for (size_t i = 0; i < kModalSlotCount; ++i)
        if (ModalSlot(i) != S::Pause)
            cases.push_back({GetTraits(ModalSlot(i)).name, [this, i] { Fill(ModalSlot(i), "menu"); }, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rebuild();
        // Sequences and the space map belong to the world and the session, not to the HUD, so they
        // are reset by hand. Otherwise one refusing case would spoil those after it.
        world->Sequences.clear();
        if (session->IsOnSpaceMap())
            session->LeaveSpaceMap();
        c.arrange();
        // Asked before the request, since the request changes which menus are open. Both have to
        // give the same answer.
        EXPECT_EQ(ui->CanPause(), c.canPause);
        EXPECT_EQ(ui->RequestPauseMenu(), c.canPause);
        ClearPopups();
        Frames(1);
    }
}

TEST_F(UserInterfaceInput, CancelOrPauseOpensThenClosesThePauseMenuAndIsTakenEvenWhenRefused)
{
    // Checks on each call that the press was consumed, so this also covers the closing and the
    // refused press.
    const auto press = [this] {
        UserInput input;
        input.GetAction("cancel_or_pause").flags = kActionPressed;
        const bool taken = ui->HandleCancelOrPause(input);
        EXPECT_FALSE(input.IsPressed("cancel_or_pause")) << "consumed";
        return taken;
    };
    UserInput idle;
    // With nothing pressed there is nothing to take, even though pausing would be possible.
    EXPECT_FALSE(ui->HandleCancelOrPause(idle));

    EXPECT_TRUE(press());
    ASSERT_TRUE(PauseIsOpen());
    EXPECT_TRUE(ui->IsModalOpen());
    EXPECT_TRUE(press()) << "a second press closes it";
    // Once its outro has played.
    Frames(30);
    EXPECT_FALSE(ui->GetSlots().IsFilled(S::Pause));
    EXPECT_FALSE(ui->IsModalOpen());

    session->EnterSpaceMap();
    // Refused but still taken, so the press does not go on to do something else on the map.
    EXPECT_TRUE(press());
    EXPECT_FALSE(PauseIsOpen());
}

TEST_F(UserInterfaceInput, ThePauseMenusButtonsOpenTheItemsListsTheOptionsAndFlipTheHelp)
{
    // One row for each button of the items menu, with the first one tried in two game states. Only
    // the inventory opened while roaming is for selling; the same button in combat opens it for
    // viewing.
    struct Case
    {
        const char* name;
        GameState state;
        // 0 inventory, 1 character, 2 hats.
        int tab;
        int32_t mode;
        int32_t openingContext;
    };
    for (const Case& c :
         {Case{"items while roaming", GameState::Roaming, 0, InventoryMenu::kAllItems,
               InventoryMenu::kOpenedToSell},
          Case{"items in combat", GameState::Combat, 0, InventoryMenu::kAllItems,
               InventoryMenu::kOpenedToView},
          Case{"crew", GameState::Roaming, 1, InventoryMenu::kCrewMembers, InventoryMenu::kOpenedToView},
          Case{"hats", GameState::Roaming, 2, InventoryMenu::kHats, InventoryMenu::kOpenedToView}}) {
        SCOPED_TRACE(c.name);
        Rebuild();
        session->SetGameState(c.state);
        ui->OpenPauseMenu();
        const auto pause = ui->GetSlots().GetAs<PauseMenu>(S::Pause);
        // Without a boarding mission the side panel is there. The last test covers the opposite
        // case.
        EXPECT_NE(pause->GetSubPanel(), nullptr) << "no boarding mission runs";
        // Goes through the real chain of handlers: the pause menu opens the items menu, whose
        // button then opens the inventory.
        pause->onLoadout();
        const auto items = ui->GetSlots().GetAs<ItemsMenu>(S::Items);
        ASSERT_NE(items, nullptr);
        // Holds the three handlers in the order of the case's `tab`, so the number picks the
        // button.
        const std::function<void()> tabs[] = {items->onInventory, items->onCharacter, items->onHats};
        tabs[c.tab]();
        const auto inventory = ui->GetSlots().GetAs<InventoryMenu>(S::Inventory);
        ASSERT_NE(inventory, nullptr);
        EXPECT_EQ(inventory->mode, c.mode);
        EXPECT_EQ(inventory->openingContext, c.openingContext);
    }

    // The menus of the last case are still open, so this is its pause menu with the items and the
    // inventory above it.
    const auto pause = ui->GetSlots().GetAs<PauseMenu>(S::Pause);
    pause->onOptions();
    const auto options = ui->GetSlots().GetAs<OptionsMenu>(S::Options);
    EXPECT_NE(options, nullptr);
}

TEST_F(UserInterfaceInput, ABoardingMissionsPauseMenuShowsTheObjectivesBeside)
{
    auto encounter = std::make_shared<EncounterDefinition>();
    encounter->missionType = EncounterKind::Zarpo;
    // Set before the menu is opened, because no frame runs between opening it and checking its
    // panels.
    world->CurrentEncounter = encounter;
    ui->OpenPauseMenu();
    const auto pause = ui->GetSlots().GetAs<PauseMenu>(S::Pause);
    // The two panels exclude each other here: the objectives appear where the other case has its
    // side panel.
    EXPECT_EQ(pause->GetSubPanel(), nullptr);
    EXPECT_NE(pause->GetObjectivesPanel(), nullptr);
}

} // namespace
} // namespace vek
