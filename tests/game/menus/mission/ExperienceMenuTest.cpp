#include "game/menus/mission/ExperienceMenu.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/menus/MenuItemFactory.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/Label.h"
#include "game/menus/GameWidgetTypes.h"
#include "game/menus/mission/ExperienceMenuSub.h"
#include "game/menus/mission/ExperienceRow.h"
#include "game/mission/crew/CrewExperience.h"
#include "game/session/game/GameTypeRegistrar.h"
#include "game/session/game/SoundRequest.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The sample crew "ava" and "bosun" (who learns at 1.5 times) aboard, "nova" selected but not aboard, all
// three in the party; the "upgrades" thresholds are 0, 100, 300 and 600. Level-ups open a stand-in of the
// ability menu that the test closes.
class ExperienceMenuTest : public test::BattleFixture
{
protected:
    struct Reveal
    {
        std::string name;
        int32_t experience;
        std::string category;
        int32_t level;
    };

    void SetUp() override
    {
        BattleFixture::SetUp();
        // The portraits come from the cache the in-game asset set fills.
        DefinitionTableBase::LoadTablesOnce(1);
        m_ingame = m_assets.Get<AssetSet>(const_string_ref("ingame"));
        MenuItemFactory::RegisterBuiltins();
        RegisterGameWidgetTypes(EngineRegistrar());
        Build();
        persistent->PersonaStates.EnsureAll();
        ItemCollection& items = persistent->Items;
        for (const char* name : {"ava", "bosun", "nova"})
            items.Party.push_back(items.AddName(items.Crew, name));
        for (const char* name : {"ava", "bosun"})
            world->CrewIds.push_back(SpawnActor(name).Id);
    }
    void SetStored(const char* name, int32_t experience)
    {
        persistent->PersonaStates.Find(name)->SetExperience(kUpgradesCategory, experience);
    }
    // The menu over the stored experience; the share is then granted, as the mission's end does.
    std::unique_ptr<ExperienceMenu> Open(int32_t objective, int32_t loot, int32_t bonus)
    {
        auto menu = std::make_unique<ExperienceMenu>(&m_context, *world, objective, loot, bonus);
        menu->makeAbilityMenu = [this](const std::string& name, int32_t experience, std::string_view category,
                                       int32_t level) {
            reveals.push_back({name, experience, std::string(category), level});
            abilityMenu = std::make_shared<Menu>(&m_context, 0);
            return abilityMenu;
        };
        GrantCrewExperience(*world, menu->GetShare());
        return menu;
    }
    static void Run(Menu& menu, int frames)
    {
        for (int i = 0; i < frames; ++i)
            menu.Update(UpdateInfo{kFrame, 0.0, false});
    }
    // Frames until the condition holds; -1 past the limit. An ability menu the stand-in opened is closed
    // after a frame of it.
    int RunUntil(Menu& menu, const std::function<bool()>& condition, int limit = 2000,
                 bool closeReveals = true)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            Run(menu, 1);
            if (closeReveals && abilityMenu && !abilityMenu->closed)
                abilityMenu->Finish();
            if (condition())
                return frame;
        }
        return -1;
    }
    static void Press(Menu& menu, const char* action)
    {
        UserInput input;
        input.GetAction(action).flags = kActionPressed;
        menu.HandleInput(input);
    }
    size_t Cues(std::string_view cue) const
    {
        return static_cast<size_t>(
            std::ranges::count_if(session->soundRequests,
                                  [cue](const SoundRequest& request) { return request.cue.view() == cue; }));
    }
    static const ExperienceRowItem& Row(const ExperienceMenu& menu, size_t index)
    {
        return menu.GetSub().GetRows().at(index);
    }
    static std::string Text(const MenuItem& item, const char* name)
    {
        return item.FindChild<Label>(name)->GetDisplayText();
    }

    void TearDown() override
    {
        m_ingame.reset();
        BattleFixture::TearDown();
    }

    std::shared_ptr<AssetSet> m_ingame;
    MenuComponents m_context{&m_assets, nullptr, nullptr, &m_fonts, "menu_ok", "menu_cancel"};
    std::vector<Reveal> reveals;
    std::shared_ptr<Menu> abilityMenu;
};

// The lines show the sums and the share; a bonus of 0 draws its line at 0.4; the gain is each crew member's
// share times the multiplier, and nothing for one not in the battle.
TEST_F(ExperienceMenuTest, TheSourcesShowTheSumsAndEachRowItsGain)
{
    const auto menu = Open(120, 30, 0);
    EXPECT_EQ(Text(*menu, "label_objective_value"), "120");
    EXPECT_EQ(Text(*menu, "label_loot_value"), "30");
    EXPECT_EQ(Text(*menu, "label_difficulty_bonus_value"), "0");
    EXPECT_EQ(Text(*menu, "label_total_value"), "150");
    EXPECT_EQ(Text(*menu, "label_total_split_value"), "50");
    for (const char* part :
         {"label_difficulty_bonus", "label_difficulty_bonus_value", "panel_difficulty_bonus_icon"})
        EXPECT_FLOAT_EQ(menu->FindChild<MenuItem>(part)->GetLayoutNode()->color.a, 0.4f) << part;
    EXPECT_FLOAT_EQ(menu->FindChild<MenuItem>("label_loot")->GetLayoutNode()->color.a, 1.0f);

    ASSERT_EQ(menu->GetSub().GetRows().size(), 3u);
    const int32_t gains[] = {50, 75, 50};
    const bool present[] = {true, true, false};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(*menu, i).remainingGain, gains[i]) << Row(*menu, i).name;
        EXPECT_EQ(Row(*menu, i).present, present[i]) << Row(*menu, i).name;
    }
    const ExperienceRow& absent = *Row(*menu, 2).row;
    EXPECT_TRUE(absent.FindChild<MenuItem>("panel_frame_crew")->hidden);
    EXPECT_FALSE(absent.FindChild<MenuItem>("panel_frame_crew_dead")->hidden);
    EXPECT_FALSE(absent.FindChild<MenuItem>("panel_overlay_dead")->hidden);
    EXPECT_TRUE(Row(*menu, 0).row->FindChild<MenuItem>("panel_overlay_dead")->hidden);

    ASSERT_GT(RunUntil(*menu, [&] { return menu->GetStep() == ExperienceMenu::kWaiting; }), 0);
    EXPECT_FLOAT_EQ(Row(*menu, 0).shownExperience, 50.0f);
    EXPECT_FLOAT_EQ(Row(*menu, 1).shownExperience, 75.0f);
    EXPECT_FLOAT_EQ(Row(*menu, 2).shownExperience, 0.0f) << "not aboard: nothing";
    EXPECT_EQ(persistent->PersonaStates.Find("nova")->Experience.count(kUpgradesCategory), 0u);
    EXPECT_EQ(Text(*Row(*menu, 1).row, "label_exp"), "75 / 100");
    EXPECT_TRUE(reveals.empty());
    EXPECT_FALSE(menu->closed);
}

// A gain across two thresholds levels up twice, in order, each with its ability reveal; a row that passes
// the last threshold ends at the highest level with a full frozen bar.
TEST_F(ExperienceMenuTest, EachThresholdCrossedRevealsItsAbilityInOrder)
{
    struct Case
    {
        const char* label;
        int32_t stored;
        int32_t objective;
        std::vector<int32_t> levels;
        bool capped;
    };
    const Case cases[] = {
        {"two thresholds", 50, 3 * 300, {0, 1}, false},
        {"past the last", 250, 3 * 400, {1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reveals.clear();
        SetStored("ava", c.stored);
        const auto menu = Open(c.objective, 0, 0);
        ASSERT_GT(RunUntil(*menu, [&] { return menu->GetStep() == ExperienceMenu::kWaiting; }), 0);
        std::vector<int32_t> levels;
        for (const Reveal& reveal : reveals) {
            if (reveal.name != "ava")
                continue;
            levels.push_back(reveal.level);
            EXPECT_EQ(reveal.category, kUpgradesCategory);
            EXPECT_EQ(reveal.experience, menu->GetSub().NextOf(reveal.level)) << "the threshold reached";
        }
        EXPECT_EQ(levels, c.levels);
        const ExperienceRowItem& ava = Row(*menu, 0);
        EXPECT_EQ(ava.canLevel, !c.capped);
        EXPECT_EQ(ava.level, c.levels.back() + 1);
        if (c.capped) {
            EXPECT_EQ(Text(*ava.row, "label_exp"), "Highest level");
            EXPECT_TRUE(ava.row->GetBar()->frozen);
            EXPECT_FLOAT_EQ(ava.row->GetBar()->GetValue(), 1.0f);
        }
        EXPECT_EQ(Cues("gain_level"), reveals.size()) << "one cue a level-up, over the whole crew";
        session->soundRequests.clear();
        SetStored("bosun", 0);
    }
}

// A crew member already at the cap shows the highest level with a full frozen bar and is passed over.
TEST_F(ExperienceMenuTest, ARowAtTheCapIsShownFullAndSkipped)
{
    SetStored("ava", 600);
    const auto menu = Open(300, 0, 0);
    const ExperienceRowItem& ava = Row(*menu, 0);
    EXPECT_FALSE(ava.canLevel);
    EXPECT_EQ(Text(*ava.row, "label_exp"), "Highest level");
    EXPECT_TRUE(ava.row->GetBar()->frozen);
    EXPECT_FLOAT_EQ(ava.row->GetBar()->GetValue(), 1.0f);
    ASSERT_GT(RunUntil(*menu, [&] { return menu->GetStep() == ExperienceMenu::kWaiting; }), 0);
    for (const Reveal& reveal : reveals)
        EXPECT_NE(reveal.name, "ava");
}

// Accept during the lines shows the rest one a frame and silently; accept while a bar fills completes it
// up to its next threshold at once.
TEST_F(ExperienceMenuTest, AcceptHurriesTheLinesAndCompletesAFillingBar)
{
    const auto menu = Open(600, 0, 0);
    ASSERT_GT(RunUntil(*menu, [&] { return menu->IsSourceShown(0); }), 0);
    const size_t cues = Cues("mission_summary_show");
    Press(*menu, "menu_accept");
    EXPECT_EQ(Cues("mission_summary_show"), cues + 1) << "the one cue of the hurry";
    Run(*menu, 1);
    EXPECT_TRUE(menu->IsSourceShown(1));
    EXPECT_FALSE(menu->IsSourceShown(2));
    Run(*menu, 4);
    EXPECT_EQ(menu->GetStep(), ExperienceMenu::kFilling);
    EXPECT_EQ(Cues("mission_summary_show"), cues + 1);

    // The share is 200: ava's bar is stopped at 100 for its level-up.
    ASSERT_GT(RunUntil(
                  *menu, [&] { return Row(*menu, 0).shownExperience > 1.0f; }, 2000, false),
              0);
    Press(*menu, "menu_accept");
    EXPECT_FLOAT_EQ(Row(*menu, 0).shownExperience, 100.0f);
    EXPECT_GT(Row(*menu, 0).remainingGain, 0) << "the rest waits for the level-up";
    Run(*menu, 1);
    EXPECT_EQ(menu->GetStep(), ExperienceMenu::kLevelUp);
}

// At the end "continue" closes the panel and then the menu.
TEST_F(ExperienceMenuTest, ContinueClosesAtTheEnd)
{
    const auto menu = Open(30, 0, 0);
    ASSERT_GT(RunUntil(*menu, [&] { return menu->GetStep() == ExperienceMenu::kWaiting; }), 0);
    const IndicatorBar* bar = menu->GetSub().GetBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetEntries().at(1).hidden);
    Press(*menu, "menu_cancel");
    Run(*menu, 40);
    EXPECT_TRUE(menu->closed);
}

} // namespace
} // namespace vek
