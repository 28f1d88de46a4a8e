/*
 * Checks which cutscenes the list unlocks, where its buttons stand and how it answers taps and the
 * back input. The unlock rule is tested alone: cases are turned into a ProfileList and passed to
 * the static GetHighestUnlocked. The menu tests go through the settings instead: Make stores the
 * played value first and then builds the menu, whose button count depends on it. Values are
 * indices, so -1 means none and 2 means three cutscenes.
 */
#include "game/menus/extras/CutsceneMenu.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/CutsceneDefinition.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/session/saves/ProfileList.h"
#include "game/session/states/CutscenePlayer.h"

#include "ExtrasFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {
namespace {

// What a slot's header shows of its campaign.
struct Slot
{
    bool campaign = false;
    bool newGamePlus = false;
    uint32_t territory = 0;
    bool readable = true;
};

// Slot i of the vector becomes profile i. It is written through the current slot, so SelectProfile
// has to come before GetCurrentSlot in every round; an empty vector leaves no profile selected.
ProfileList MakeProfiles(const std::vector<Slot>& slots)
{
    ProfileList profiles;
    for (size_t i = 0; i < slots.size(); ++i) {
        profiles.SelectProfile(static_cast<int>(i));
        PersistentHeader header;
        // The header stores the opposite of campaign, so a default Slot is still waiting for its
        // campaign.
        header.NewCampaignPending = !slots[i].campaign;
        header.NewGamePlus = slots[i].newGamePlus;
        header.TerritoryIndex = slots[i].territory;
        ProfileList::AssignHeader(profiles.GetCurrentSlot(), header);
        profiles.GetCurrentSlot().readable = slots[i].readable;
    }
    return profiles;
}

// Choosing a slot to fill writes the current profile's setting, so a settings store must exist.
class CutsceneUnlocks : public ::testing::Test
{
protected:
    void SetUp() override { SettingsHandler::Create(); }
    void TearDown() override { SettingsHandler::Destroy(); }
};

// Below a played index of 3 the larger of that index and the best profile's progress wins, cut to
// the table's last index. Progress is territory + 1, or 4 for new game plus at territory 0:
// territory 6 beside such a profile gives max(7, 4) = 7.
TEST_F(CutsceneUnlocks, TheFurthestCutsceneSeenOrTheProfilesProgressWithinTheTable)
{
    const Slot none;
    const Slot started{true, false, 2};
    const struct
    {
        const char* name;
        int32_t played;
        std::vector<Slot> slots;
        size_t table;
        // Holds a uint32_t territory plus one: 0xFFFFFFFF + 1 is 4294967296 and is cut to 2 in a
        // table of 3, where 32 bits would wrap to 0.
        int64_t highest;
    } cases[] = {
        {"three or more seen ignores the profiles", 3, {Slot{true, true, 0}, Slot{true, false, 7}}, 10, 3},
        {"a new-game-plus profile unlocks up to 4", 2, {none, Slot{true, true, 0}}, 10, 4},
        {"new game plus never lowers another profile's progress",
         1,
         {Slot{true, false, 6}, Slot{true, true, 0}},
         10,
         7},
        {"nothing seen and no campaigns: no button", -1, {none, none, none}, 10, -1},
        {"a started profile unlocks its territory + 1", 1, {started}, 10, 3},
        {"a profile still waiting for its campaign unlocks nothing", 0, {Slot{false, false, 5}}, 10, 0},
        {"an unreadable profile shows no progress", -1, {Slot{true, false, 5, false}}, 10, -1},
        {"beyond the table: its last index", 7, {}, 3, 2},
        {"a damaged header's progress: the table's last index", -1, {Slot{true, false, 0xFFFFFFFFu}}, 3, 2},
        {"an empty table: none", 5, {}, 0, -1},
    };
    for (const auto& c : cases) {
        const ProfileList profiles = MakeProfiles(c.slots);
        EXPECT_EQ(CutsceneMenu::GetHighestUnlocked(c.played, &profiles, c.table), c.highest) << c.name;
    }
    EXPECT_EQ(CutsceneMenu::GetHighestUnlocked(1, nullptr, 10), 1) << "no profile list";
}

class CutsceneMenuTest : public test::ExtrasFixture
{
protected:
    void SetUp() override
    {
        ExtrasFixture::SetUp();
        // The expected heights below leave out the bar, which holds for the fixed width.
        m_options.MenuDynamicWidth = false;
    }
    std::unique_ptr<CutsceneMenu> Make(int32_t played)
    {
        SettingsHandler::Instance()->Set(CutscenePlayer::kPlayedSetting, Variant(played));
        return std::make_unique<CutsceneMenu>(&m_menu, m_components, &m_options);
    }

    MenuDefinition m_options;
};

TEST_F(CutsceneMenuTest, OneButtonPerUnlockedCutsceneInTableOrderCentredAboveTheBar)
{
    const DefinitionTable<CutsceneDefinition>& table = CutsceneDefinition::GetTable();
    ASSERT_EQ(table.GetCount(), 3u) << "the sample's three cutscenes";
    for (int32_t played = 0; played < 3; ++played) {
        SCOPED_TRACE(played);
        const auto menu = Make(played);
        Run(*menu, 0.1f);
        // Played is an index, so 0 already gives one button, and n - 1 below cannot wrap.
        const size_t n = static_cast<size_t>(played) + 1;
        ASSERT_EQ(menu->buttons.size(), n);
        ASSERT_NE(menu->GetBar(), nullptr);
        const fpRect& rect = menu->GetScreenRect();
        const float height = rect.height - menu->GetBar()->GetScreenRect().height;
        for (size_t i = 0; i < n; ++i) {
            const CompoundButton& button = *menu->buttons[i];
            EXPECT_EQ(CaptionOf(button), table.GetAt(i)->GetLocalizedNameId().str());
            const fpRect& own = button.GetScreenRect();
            // Button i stands i - (n - 1) / 2 pitches from the centred place: -0.5 and 0.5 for two
            // buttons, -1, 0 and 1 for three.
            const float expectedY = rect.y + (height - own.height) / 2.0f +
                                    (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) *
                                        (own.height + static_cast<float>(menu->spacing));
            EXPECT_NEAR(own.y, expectedY, 0.5f) << "button " << i;
        }
    }
}

TEST_F(CutsceneMenuTest, AButtonHandsItsCutscenesNameToPlay)
{
    const auto menu = Make(2);
    Run(*menu, 0.5f);
    // OnPlay is still unbound here, so this tap must pass without effect and leaves no entry in
    // played.
    TapAt(*menu, Centre(menu->buttons[1]->GetScreenRect()));
    std::vector<std::string> played;
    menu->OnPlay = [&played](const std::string& name) { played.push_back(name); };
    TapAt(*menu, Centre(menu->buttons[1]->GetScreenRect()));
    menu->Play(2);
    menu->Play(3);
    EXPECT_EQ(played, (std::vector<std::string>{"Finale", "Junker"}))
        << "an index past the table plays nothing";
}

TEST_F(CutsceneMenuTest, WithNothingUnlockedTheMenuHasNoButtonAndStillGoesBack)
{
    const auto menu = Make(-1);
    EXPECT_TRUE(menu->buttons.empty());
    int backs = 0;
    menu->OnBack = [&backs] { ++backs; };
    Run(*menu, 0.1f);
    EXPECT_TRUE(Press(*menu, "menu_cancel"));
    ASSERT_NE(menu->GetBar(), nullptr);
    TapBack(*menu, *menu->GetBar());
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(m_cues.cues, (std::vector<std::string>{"menu_cancel", "menu_cancel"}));
}

} // namespace
} // namespace vek
