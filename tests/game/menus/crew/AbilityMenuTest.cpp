/*
 * Exercises the ability menu in its two modes. Browsing shows the list with the focused ability on
 * top and closes on cancel. A reveal, started by ShowNewAbility before the first frame, hides the
 * new ability behind a placeholder, steps the focus down to it while swallowing input, then waits
 * for an unlock and after that for a continue. Timing is counted in frames of a sixtieth of a
 * second, and the order of sounds is read from the cue recorder.
 */
#include "game/menus/crew/AbilityMenu.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorBarButton.h"
#include "engine/ui/widgets/Label.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/menus/crew/AbilityButton.h"
#include "game/menus/crew/AbilityMenuScrollArea.h"
#include "game/menus/crew/AbilityMenuTop.h"

#include "CrewFixture.h"

#include <algorithm>
#include <functional>

namespace vek {
namespace {

// The sample crew member "nova" lists her two starting abilities, then her three upgrades; the third upgrade
// is the fifth ability (index 4).
constexpr int32_t kAllUpgrades = 600;
// Two starting abilities come first, so level 2 of "upgrades" is at index 2 + 2.
constexpr int32_t kNewIndex = 4;

class AbilityMenuTest : public test::CrewFixture
{
protected:
    // An experience of -1 makes the menu use the crew member's stored value. The one frame lets it
    // settle its first focus and top panel.
    std::shared_ptr<AbilityMenu> Open(int32_t experience, const char* crew = "nova")
    {
        auto menu = std::make_shared<AbilityMenu>(&m_menu, *m_session, crew, experience);
        Run(*menu, 1);
        return menu;
    }

    static AbilityButton& At(const AbilityMenu& menu, size_t index)
    {
        // An index beyond the list throws, which fails the test.
        return *std::dynamic_pointer_cast<AbilityButton>(menu.GetList()->GetChildren().at(index));
    }
    static int32_t Focused(const AbilityMenu& menu) { return menu.GetList()->navigation->GetFocusedIndex(); }

    // The menu opened after a level-up to reveal the last upgrade, run until it waits on it.
    std::shared_ptr<AbilityMenu> OpenPending()
    {
        auto menu = std::make_shared<AbilityMenu>(&m_menu, *m_session, "nova", kAllUpgrades);
        // Called before any frame has run, so the menu never shows the new ability openly.
        menu->ShowNewAbility("upgrades", 2);
        // The reveal needs 39 frames, so 60 leave it waiting for the unlock.
        Run(*menu, 60);
        return menu;
    }
};

TEST_F(AbilityMenuTest, TheListLaysItsAbilitiesOutTopDownWithLevelLabelsAndRoomToCentreTheLast)
{
    // 150 passes the threshold 100 but not 300, so one upgrade joins the two starting abilities.
    Nova().SetExperience("upgrades", 150);
    const auto menu = Open(-1);
    const auto& children = menu->GetList()->GetChildren();
    // The loop below indexes the expected rows by child, so a different count has to stop the test
    // here.
    ASSERT_EQ(children.size(), 3u);
    const fpRect area = menu->GetList()->GetScreenRect();
    const struct
    {
        const char* caption;
        const char* level;
    } expected[] = {{"perk_field_medic", ""}, {"perk_quick_reload", ""}, {"perk_overwatch", "Level 1"}};
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const AbilityButton& button = At(*menu, i);
        EXPECT_EQ(button.GetInnerLabel()->GetTextId(), expected[i].caption);
        EXPECT_EQ(button.FindChild<Label>("label_level")->GetDisplayText(), expected[i].level);
        const float height = button.GetScreenRect().height;
        EXPECT_FLOAT_EQ(button.GetScreenRect().x,
                        area.x + (area.width - button.GetScreenRect().width) / 2.0f);
        // Rows follow each other without a gap, so row i starts at i button heights.
        EXPECT_FLOAT_EQ(button.listRect.y, height * static_cast<float>(i));
        EXPECT_FLOAT_EQ(button.listRect.width, area.width);
        // The last row's rectangle grows by half of the area the button leaves free, or the list
        // could not scroll far enough to centre it. With buttons of 100 in an area of 500 it
        // becomes 100 + 200 = 300.
        EXPECT_FLOAT_EQ(button.listRect.height,
                        i + 1 < children.size() ? height : height + (area.height - height) / 2.0f);
        EXPECT_FALSE(button.GetIcon().IsEmpty());
        EXPECT_FALSE(button.delayedPress);
    }
    EXPECT_EQ(Focused(*menu), 0);
    EXPECT_EQ(menu->GetTop().GetPerk().str(), "field_medic") << "the focused ability shows on top";
}

TEST_F(AbilityMenuTest, TheListKeepsTheFocusedAbilityInTheMiddleWithinItsLimits)
{
    const auto menu = Open(kAllUpgrades);
    AbilityMenuScrollArea& list = *menu->GetList();
    const float height = At(*menu, 0).GetScreenRect().height;
    const float area = list.GetScreenRect().height;
    // The content's bottom minus one area height. With buttons of 100 in an area of 500 that is
    // 500 + 200 - 500 = 200.
    const float highest = 5 * height + (area - height) / 2.0f - area; // the grown last rectangle's bottom
    const struct
    {
        int32_t focus;
        // Button i has its middle at (i + 0.5) heights, and half an area less puts that middle in
        // the centre. With the same sizes, focus 3 gives 350 - 250 = 100.
        float target;
    } cases[] = {{0, 0.0f}, {2, 2.5f * height - area / 2.0f}, {3, 3.5f * height - area / 2.0f}, {4, highest}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        list.navigation->SetFocus(list.GetChildren()[static_cast<size_t>(c.focus)]);
        // A target far from every expected one shows that ClampScroll works it out from the focus,
        // and that sideways scrolling is dropped.
        list.target = fpVector2(40.0f, -300.0f);
        list.ClampScroll();
        EXPECT_FLOAT_EQ(list.target.x, 0.0f);
        // Near the top the centred position can be negative, and there the list stops at 0.
        EXPECT_NEAR(list.target.y, std::max(c.target, 0.0f), 1e-3f);
    }
    // Compares two ways to the same limit: with the sizes above, 450 - 250 is also 200.
    EXPECT_NEAR(4.5f * height - area / 2.0f, highest, 1e-3f) << "the last ability reaches the middle";
}

TEST_F(AbilityMenuTest, TheRevealScrollsToTheNewAbilityIgnoringInputThenUnlocksItOnATap)
{
    auto menu = std::make_shared<AbilityMenu>(&m_menu, *m_session, "nova", kAllUpgrades);
    menu->ShowNewAbility("upgrades", 2);
    ASSERT_EQ(menu->GetTarget(), kNewIndex);
    AbilityButton& target = At(*menu, kNewIndex);
    EXPECT_EQ(target.GetPerk().str(), AbilityMenu::kPlaceholderPerk);

    // The focus steps after 0.25 s, then every 0.5 s / (4 + 1); the list waits 0.1 s more on the target.
    std::vector<int> steps;
    int pendingAt = 0;
    // The loop ends on the first pending frame. 45 is just a bound for a reveal that never gets
    // there.
    for (int frame = 1; frame <= 45 && pendingAt == 0; ++frame) {
        const int32_t before = Focused(*menu);
        UserInput accept = Pressed("menu_accept");
        // Accept and a tap on the target are offered in every frame. Both count as handled yet
        // must change nothing, or the player could unlock the ability before seeing it.
        EXPECT_TRUE(menu->HandleInput(accept));
        UserInput tap = TapAt(target.GetScreenRect());
        EXPECT_TRUE(menu->HandleInput(tap));
        Run(*menu, 1);
        // A focus change in the first frame is not counted as a step.
        if (frame > 1 && Focused(*menu) != before)
            steps.push_back(frame);
        if (menu->IsPending())
            pendingAt = frame;
    }
    // 0.25 s is 15 frames and 0.5 s / 5 is 6 frames, which gives four steps from index 0 to 4. The
    // further 0.1 s moves the pending state from frame 33 to 39.
    EXPECT_EQ(steps, (std::vector<int>{15, 21, 27, 33}));
    EXPECT_EQ(pendingAt, 39);
    EXPECT_TRUE(m_cues.cues.empty()) << "nothing reacted while the list moved";
    EXPECT_EQ(target.GetPerk().str(), AbilityMenu::kPlaceholderPerk);
    EXPECT_TRUE(target.IsFocusVisible());
    EXPECT_EQ(menu->GetTop().GetPerk().str(), AbilityMenu::kPlaceholderPerk);
    const IndicatorBar& bar = *menu->GetIndicatorBar();
    // Entry 0 is cancel and entry 1 the unlock. Hiding cancel leaves the unlock as the offered way
    // on.
    EXPECT_TRUE(bar.GetEntries()[0].hidden);
    EXPECT_FALSE(bar.GetEntries()[1].hidden);
    EXPECT_EQ(bar.GetEntries()[1].textId, "ability_unlock");

    UserInput tap = TapAt(target.GetScreenRect());
    EXPECT_TRUE(menu->HandleInput(tap));
    EXPECT_EQ(target.GetPerk().str(), "charged_shot");
    EXPECT_FALSE(target.IsFocusVisible());
    EXPECT_EQ(target.GetEffects().GetCount(), 1u) << "the new_ability effect";
    // The click of the press comes before the unlock sound.
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_ok", "unlock_ability"}));
    EXPECT_EQ(menu->GetTop().GetPerk().str(), "charged_shot");
    // A target of -1 means that no reveal is under way any more.
    EXPECT_EQ(menu->GetTarget(), -1);
    EXPECT_FALSE(menu->IsPending());
    EXPECT_FLOAT_EQ(menu->GetFlashTimer(), AbilityMenu::kFlashSeconds);
    // The same entry is reused with a new text, while cancel stays hidden after the unlock.
    EXPECT_EQ(bar.GetEntries()[1].textId, "continue");
    EXPECT_TRUE(bar.GetEntries()[0].hidden);

    UserInput again = TapAt(target.GetScreenRect());
    menu->HandleInput(again);
    // Only the unlock sound is counted, as the second tap may add other cues of its own.
    EXPECT_EQ(std::count(m_cues.cues.begin(), m_cues.cues.end(), "unlock_ability"), 1) << "unlocked once";
}

TEST_F(AbilityMenuTest, AcceptUnlocksAPendingAbilityAndThenAcceptSkipOrCancelContinuesWithTheClickCue)
{
    for (const char* action : {"menu_accept", "skip", "menu_cancel"}) {
        SCOPED_TRACE(action);
        m_cues.cues.clear();
        const auto menu = OpenPending();
        ASSERT_TRUE(menu->IsPending());
        UserInput accept = Pressed("menu_accept");
        menu->HandleInput(accept);
        EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_ok", "unlock_ability"}))
            << "the unlock entry's click";
        // The menu must not close by itself after the unlock. It takes a second input.
        Run(*menu, 10);
        EXPECT_FALSE(menu->IsClosing());

        m_cues.cues.clear();
        UserInput next = Pressed(action);
        EXPECT_TRUE(menu->HandleInput(next));
        EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_ok"}));
        EXPECT_TRUE(menu->IsClosing());
        // Closing takes some frames: IsClosing is true at once, closed only at the end.
        Run(*menu, 30);
        EXPECT_TRUE(menu->closed);
    }
}

TEST_F(AbilityMenuTest, TheFlashIsWhiteForAFifthOfItsTimeThenFadesOutQuadratically)
{
    // p is the share of the flash already over, while the timer counts down, hence 1 - p below. At
    // p = 0.6 half of the fading part is over: (0.6 - 0.2) / 0.8 = 0.5, and 0.5 squared times 255
    // is 63.75, cut to 63.
    const struct
    {
        float p;
        uint32_t alpha;
    } cases[] = {{0.0f, 255u}, {0.1f, 255u}, {0.6f, 63u}, {1.0f, 0u}};
    for (const auto& c : cases)
        EXPECT_EQ(AbilityMenu::FlashAlpha(AbilityMenu::kFlashSeconds * (1.0f - c.p)), c.alpha)
            << "p = " << c.p;
}

TEST_F(AbilityMenuTest, BrowsingClosesOnceWithTheCancelCueByCancelInfoOrTheCancelEntry)
{
    const struct
    {
        const char* name;
        // A function of the menu, because the cancel button's rectangle is known only once the
        // menu is open.
        std::function<UserInput(const AbilityMenu&)> input;
    } cases[] = {
        {"menu_cancel", [](const AbilityMenu&) { return Pressed("menu_cancel"); }},
        {"menu_info", [](const AbilityMenu&) { return Pressed("menu_info"); }},
        {"the cancel entry",
         [](const AbilityMenu& menu) {
             return TapAt(menu.GetIndicatorBar()->GetButtons().at(0)->GetScreenRect());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_cues.cues.clear();
        const auto menu = Open(kAllUpgrades);
        Run(*menu, 30);
        // Hidden entries get no button, so button 0 is the cancel entry that the last case taps.
        ASSERT_EQ(menu->GetIndicatorBar()->GetButtons().size(), 1u) << "the unlock entry is hidden";
        UserInput input = c.input(*menu);
        EXPECT_TRUE(menu->HandleInput(input));
        EXPECT_TRUE(menu->IsClosing());
        // Exactly one cue: the tap on the entry must not add a click of its own to the cancel
        // sound.
        EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel"}));
    }
}

TEST_F(AbilityMenuTest, ARevealWhoseStepsLeadNowhereStillReachesTheNewAbility)
{
    auto menu = std::make_shared<AbilityMenu>(&m_menu, *m_session, "nova", kAllUpgrades);
    menu->ShowNewAbility("upgrades", 2);
    // The new ability beside the first instead of below the fourth, and no wrapping round: a step down
    // from the fourth finds nothing.
    AbilityButton& target = At(*menu, kNewIndex);
    const fpRect first = At(*menu, 0).GetRect();
    target.SetRect(fpRect(first.x + 2000.0f, first.y, first.width, first.height));
    // Replaces all navigation flags, so wrapping round cannot bring the focus to the target by
    // accident.
    menu->GetList()->navigation->flags = MenuNavigation::kKeepFocus;
    Run(*menu, 60);
    // The steps alone would stop at index 3, so the reveal has to set the focus on its target
    // itself.
    EXPECT_EQ(Focused(*menu), kNewIndex);
    EXPECT_TRUE(menu->IsPending());
}

TEST_F(AbilityMenuTest, ANewAbilityThatIsNotListedChangesNothing)
{
    const auto menu = Open(150);
    // With 150 only level 0 of "upgrades" is listed. Level 1 needs 300, -1 is no upgrade level,
    // "starting" has no level 2 and the last category does not exist.
    for (const auto& [category, n] : {std::pair{"upgrades", 1}, std::pair{"upgrades", -1},
                                      std::pair{"starting", 2}, std::pair{"nowhere", 0}}) {
        menu->ShowNewAbility(category, n);
        EXPECT_EQ(menu->GetTarget(), -1) << category << " " << n;
    }
    Run(*menu, 30);
    // Cancel is still offered, so the menu stays in browsing mode.
    EXPECT_FALSE(menu->GetIndicatorBar()->GetEntries()[0].hidden);
}

TEST_F(AbilityMenuTest, ACrewMemberWithoutACampaignRecordGetsTheListButAnEmptyTopPanel)
{
    EXPECT_TRUE(Open(kAllUpgrades, "stranger")->GetList()->GetChildren().empty()) << "no persona, no list";

    // A campaign record whose persona table lacks every sample persona holds no state for "nova".
    const DefinitionTable<PersonaDefinition> none("PersonaDefinitions", "Persona", "Name", "", 0);
    // Replaces the whole record, so a reference taken from Nova() earlier would no longer be good
    // to use.
    m_persistent->PersonaStates = PersonaStates(none);
    ASSERT_EQ(m_persistent->PersonaStates.Find("nova"), nullptr);
    const auto menu = Open(kAllUpgrades);
    // The list comes from the persona definition and the experience argument, so it is complete
    // without a state. Only the top panel depends on one.
    EXPECT_EQ(menu->GetList()->GetChildren().size(), 5u);
    Run(*menu, 10);
    EXPECT_TRUE(menu->GetTop().GetPerk().empty());
    EXPECT_EQ(menu->GetTop().FindChild<Label>("label_header")->GetDisplayText(), "");
}

TEST_F(AbilityMenuTest, ANewLanguageBuildsTheTopPanelsTextsAgain)
{
    const auto menu = Open(-1);
    ASSERT_EQ(menu->GetTop().FindChild<Label>("label_exp")->GetDisplayText(), "0");
    // New experience gives the rebuild something to show. The label can only go from "0" to "150"
    // if the texts are made again and not just translated.
    Nova().SetExperience("upgrades", 150);
    LocalizationHandler::Instance()->GetLanguageChangedEvent().Emit();
    EXPECT_EQ(menu->GetTop().FindChild<Label>("label_exp")->GetDisplayText(), "150");
    // 150 is past the threshold 100 and short of 300, hence level 1.
    EXPECT_EQ(menu->GetTop().FindChild<Label>("label_class")->GetDisplayText(), "Medic - Level 1");
}

} // namespace
} // namespace vek
