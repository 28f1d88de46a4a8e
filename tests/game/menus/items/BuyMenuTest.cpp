/*
 * Exercises the purchase confirmation menu through its child widgets, key input and result
 * callback. Opening a menu hands it an offer, finished texts and an optional reason against
 * buying, then updates it for some frames; a test then presses keys or clicks widgets and looks at
 * the collected results, the closing state and the recorded cues. Results gather in the fixture,
 * not in the menu, so they outlive each menu that a loop replaces.
 */
#include "game/menus/items/BuyMenu.h"

#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/hud/GameUIComponents.h"
#include "game/menus/crew/InfoPanel.h"
#include "game/menus/crew/InfoScreen.h"
#include "game/menus/crew/StatusBar.h"

#include "../../hud/HudFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class BuyMenuTest : public test::HudFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the HUD components are built from its world,
        // simulator and UI.
        HudFixture::SetUp();
        m_hud = std::make_unique<GameUIComponents>(m_components, *world, *simulator, *ui);
    }
    void TearDown() override
    {
        // Teardown runs against the order of creation: the menu was handed a raw pointer to the
        // HUD components, and those were built on the base fixture's objects.
        m_menu.reset();
        m_hud.reset();
        HudFixture::TearDown();
    }

    BuyMenu& Open(const char* offer, const std::string& reason = "")
    {
        m_menu =
            std::make_shared<BuyMenu>(m_hud.get(), *world, const_string_ref(offer),
                                      "popup_confirm_buy_generic_title", "Buy it?", "It costs 100.", reason);
        // This loader drops each request and never calls back, so no test depends on image files.
        m_menu->GetInfoScreen().SetImageLoader([](const std::string&, auto) {});
        m_menu->onResult = [this](int32_t result) { results.push_back(result); };
        Run(20);
        return *m_menu;
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            m_menu->Update(UpdateInfo{test::kHudFrame, i * test::kHudFrame, false});
    }
    bool Press(const char* action)
    {
        UserInput input;
        // The input is built afresh for each press, so no action from an earlier call is still
        // marked as pressed.
        input.GetAction(action).flags = kActionPressed;
        return m_menu->HandleInput(input);
    }
    long CueCount(const char* cue) const { return std::count(cues.cues.begin(), cues.cues.end(), cue); }
    CompoundButton& Button(const char* name) const { return *m_menu->FindChild<CompoundButton>(name); }
    // Entry 0 of this bar is the cancel entry and entry 1 the abilities entry; the tests address
    // them by position.
    IndicatorBar& Bar() const { return *m_menu->FindChild<IndicatorBar>("indicatorbar_bot"); }

    std::unique_ptr<GameUIComponents> m_hud;
    std::shared_ptr<BuyMenu> m_menu;
    std::vector<int32_t> results;
};

TEST_F(BuyMenuTest, ItShowsTheOfferAndTheTextsItIsHanded)
{
    BuyMenu& menu = Open("rail_rifle");
    // The title is handed over as a text id and checked as one, while the question and the
    // description are finished strings and are compared as displayed.
    EXPECT_EQ(menu.FindChild<Label>("label_generic_header")->GetTextId(), "popup_confirm_buy_generic_title");
    EXPECT_EQ(menu.FindChild<Label>("label_header")->GetDisplayText(), "Buy it?");
    EXPECT_EQ(menu.FindChild<Label>("label_description")->GetDisplayText(), "It costs 100.");
    const InfoPanel* panel = menu.GetInfoScreen().GetCurrentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindChild<Label>("label_name")->GetDisplayText(),
              "Rail rifle (Rare){image icon_bundle_salvage}");
    EXPECT_FALSE(Button("compoundbutton_yes").frozen);
    EXPECT_EQ(menu.FindChild<StatusBar>("statusbar_top")->GetInfoText(), "");
}

TEST_F(BuyMenuTest, EachAnswerIsReportedOnceBeforeTheOutro)
{
    // The answers look up the menu only when they are called, so each acts on the menu opened in
    // its own turn of the loop. Accepting reports 1; each way of refusing reports 0 and plays the
    // cancel cue once.
    const struct
    {
        const char* label;
        std::function<void()> answer;
        int32_t result;
        long cancelCues;
    } cases[] = {
        {"accept on the focused yes", [this] { EXPECT_TRUE(Press("menu_accept")); }, 1, 0},
        {"the cancel key", [this] { EXPECT_TRUE(Press("menu_cancel")); }, 0, 1},
        {"the no button", [this] { Button("compoundbutton_no").Click(); }, 0, 1},
        {"the cancel entry", [this] { Bar().GetEntries().at(0).click(); }, 0, 1},
    };
    for (const auto& c : cases) {
        results.clear();
        cues.cues.clear();
        Open("pistol");
        c.answer();
        EXPECT_EQ(results, std::vector<int32_t>{c.result}) << c.label;
        EXPECT_TRUE(m_menu->IsClosing()) << c.label;
        EXPECT_EQ(CueCount("menu_cancel"), c.cancelCues) << c.label;
        // The outro swallows every further answer.
        EXPECT_TRUE(Press("menu_accept"));
        // Both keys still count as handled while the menu closes, yet neither adds a result. The
        // frames after them would bring out a late second report.
        EXPECT_TRUE(Press("menu_cancel"));
        Run(5);
        EXPECT_EQ(results.size(), 1u) << c.label;
    }
}

TEST_F(BuyMenuTest, AReasonFreezesYesAndShowsInTheStatusBar)
{
    BuyMenu& menu = Open("pistol", "You cannot afford this.");
    CompoundButton& yes = Button("compoundbutton_yes");
    EXPECT_TRUE(yes.frozen);
    EXPECT_EQ(menu.FindChild<StatusBar>("statusbar_top")->GetInfoText(), "You cannot afford this.");
    EXPECT_EQ(menu.FindChild<StatusBar>("statusbar_top")->GetAnimationName(), "active");
    Press("menu_accept");
    Run(5);
    EXPECT_TRUE(results.empty()) << "a frozen yes answers nothing";
    EXPECT_FALSE(menu.IsClosing());
    EXPECT_EQ(CueCount(BuyMenu::kBuyCue), 1) << "it only plays its click";
    // Only the yes is blocked by a reason; refusing still works and reports 0.
    EXPECT_TRUE(Press("menu_cancel"));
    EXPECT_EQ(results, std::vector<int32_t>{0});
}

TEST_F(BuyMenuTest, OnlyACrewMemberOffersItsAbilities)
{
    const struct
    {
        const char* offer;
        bool hidden;
    } cases[] = {{"ava", false}, {"pistol", true}, {"nothing_at_all", true}};
    for (const auto& c : cases) {
        Open(c.offer);
        // The abilities entry is present for each offer and only its hidden flag changes, so the
        // bar keeps two entries and the positions stay valid.
        ASSERT_EQ(Bar().GetEntries().size(), 2u);
        EXPECT_EQ(Bar().GetEntries().at(1).textId, "inventory_abilities");
        EXPECT_EQ(Bar().GetEntries().at(1).action, "menu_info");
        EXPECT_EQ(Bar().GetEntries().at(1).hidden, c.hidden) << c.offer;
    }
}

TEST_F(BuyMenuTest, WhileTheAbilityMenuIsOpenItTakesTheInput)
{
    BuyMenu& menu = Open("ava");
    menu.OnInfo();
    ASSERT_TRUE(menu.GetInfoScreen().IsSubMenuOpen());
    // The ability menu answers the cancel key by closing itself; the buy menu hears nothing.
    EXPECT_TRUE(Press("menu_cancel"));
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(menu.IsClosing());
}

} // namespace
} // namespace vek
