/*
 * Drives the front-end menu state through Make, Enter and Run and judges it by what it leaves
 * behind: recorded music calls, requests, the current menu and the shapes it draws. A test that
 * depends on settings, definitions or a missing player prepares them before Enter, because the
 * entry is where they are read. The popup stack, the settings and MenuDefaults are shared by the
 * whole process, so what one test or loop pass leaves there reaches the next. The drawing test
 * compares positions in the recorded shape list, where a later shape lies over an earlier one.
 */
#include "game/menus/frontend/Menus.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuDefaults.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/MenuBackdrop.h"
#include "game/session/saves/ProfileList.h"
#include "game/space/TerritoryDefinition.h"
#include "game/visual/DynamicBackdrop.h"

#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordingDraw.h"
#include "MenusFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vek {
namespace {

class MenusTest : public test::MenusFixture
{
};

TEST_F(MenusTest, EntersOnTheMainMenuWithItsMusicAndItsExitAsksToQuit)
{
    const auto menus = Make();
    UserInput early;
    EXPECT_FALSE(menus->HandleInput(early)) << "input before the entry is not consumed";
    Enter(*menus);
    auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(main, nullptr);
    // Comparing the whole list checks the order as well as the content: the track is chosen before
    // it is started, and no further call is made.
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));
    ASSERT_NE(menus->GetBackdrop(), nullptr);
    EXPECT_EQ(menus->GetBackdrop()->GetBackdropName(), "default") << "no profile list";

    main->OnExit();
    EXPECT_EQ(m_requests, std::vector<int32_t>{4});
}

// The entry hands the loaded "default" row to the widget toolkit before its first menu is built.
TEST_F(MenusTest, TheEntryGivesTheToolkitTheLoadedMenuOptions)
{
    // Planted values make the comparison below depend on the entry overwriting them; toolkit
    // defaults that happened to equal the row would pass without any copy.
    MenuDefaults::Get().buttonPadding = -40;
    MenuDefaults::Get().indicatorBarButtonSize = -40;
    const auto menus = Make();
    Enter(*menus);
    const MenuDefinition* loaded = MenuDefinition::GetDefault();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(MenuDefaults::Get().buttonPadding, loaded->ButtonPadding);
    EXPECT_EQ(MenuDefaults::Get().indicatorBarButtonSize, loaded->IndicatorBarButtonSize);
    // The options are one shared object that outlives this test, so they go back to their built-in
    // values.
    MenuDefaults::Get() = MenuDefaults();
}

TEST_F(MenusTest, BlockedInputIsConsumedAndAPopupTakesInputBeforeTheMenu)
{
    const auto menus = Make();
    Enter(*menus);
    Run(*menus, 1.0f);
    auto* main = dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get());
    ASSERT_NE(main, nullptr);
    int starts = 0;
    main->OnStart = [&starts] { ++starts; };
    // Taken while the main menu is in front, so the same tap would start a game if the popup or
    // the block let it through.
    const fpVector2 start = Centre(main->buttons[0]->GetScreenRect());

    ShowPopupOk("title", "text", 0.0f);
    Run(*menus, 0.5f);
    UserInput tap;
    tap.pointer.position = start;
    // Press and release arrive in one input, which makes it a complete tap without a second call.
    tap.pointer.hover = tap.pointer.pressed = tap.pointer.released = true;
    EXPECT_TRUE(menus->HandleInput(tap));
    EXPECT_EQ(starts, 0) << "the popup menu took it";
    // With the popup gone, the second half depends on inputBlocked alone.
    ClearPopupStack();
    Run(*menus, 1.0f);

    menus->inputBlocked = true;
    UserInput blocked = tap;
    EXPECT_TRUE(menus->HandleInput(blocked));
    EXPECT_EQ(starts, 0);
}

TEST_F(MenusTest, TheMusicRestartTimerRunsOnlyWhileNoMusicPlays)
{
    const auto menus = Make();
    Enter(*menus);
    // Drops the calls made by the entry, so an empty list below means that the timer started
    // nothing.
    m_music.calls.clear();
    menus->musicRestartTimer = Menus::kMusicRestartDelay;
    Run(*menus, 5.0f);
    EXPECT_TRUE(m_music.calls.empty()) << "the main track still plays";
    // Five seconds with music playing leave the timer at its full value: it stands still rather
    // than running down and waiting.
    EXPECT_FLOAT_EQ(menus->musicRestartTimer, Menus::kMusicRestartDelay);

    m_music.playing = false;
    // The two runs add up to the delay plus half a second, so the timer has to expire inside the
    // second one.
    Run(*menus, Menus::kMusicRestartDelay - 0.5f);
    EXPECT_TRUE(m_music.calls.empty());
    Run(*menus, 1.0f);
    EXPECT_EQ(m_music.calls, (std::vector<std::string>{"track menu_loop", "start 1"}));
}

TEST_F(MenusTest, AnUnknownTriggerOpensTheMainMenu)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    // The engine's own settings, as its start-up registers them.
    settings.Register("Menus.EndGame", "", 0, SettingsHandler::kTemporary, SettingsHandler::kInternal);
    settings.Register("Menus.TriggerMenu", "", "", SettingsHandler::kTemporary, SettingsHandler::kInternal);
    // Set before the entry, which reads the name, finds no menu for it and falls back to the main
    // menu. The setting is empty afterwards, so a later entry does not see the same trigger again.
    settings.Set("Menus.TriggerMenu", Variant("no_such_menu"));
    const auto menus = Make();
    Enter(*menus);
    EXPECT_NE(dynamic_cast<MainMenu*>(menus->GetSwitcher().GetCurrent().get()), nullptr);
    EXPECT_EQ(settings.GetString("Menus.TriggerMenu"), "") << "taken";
}

TEST_F(MenusTest, TheBackdropIsTheTerritorysOfTheCurrentCampaignWhenTheTableHasIt)
{
    const auto menus = Make();
    Enter(*menus); // the tables of the front end are loaded from here on
    // The territory counts only when the save is readable and a campaign has begun; otherwise the
    // fallback name wins. Indices 0 and 1 exist in the sample table, while 2 lies past its rows
    // and also gives the fallback.
    const struct
    {
        const char* name;
        bool readable, campaign;
        uint32_t territory;
        const char* backdrop;
    } cases[] = {
        {"no campaign yet", true, false, 0, "default"},
        {"a campaign in the first sample territory", true, true, 0, "nebula"},
        {"a campaign in the second, which inherits its backdrop", true, true, 1, "nebula"},
        {"a territory the table lacks", true, true, 2, "default"},
        {"an unreadable save", false, true, 0, "default"},
    };
    for (const auto& c : cases) {
        ProfileList profiles;
        PersistentHeader header;
        // The header stores the opposite of the case's flag: a pending new campaign means that
        // there is none to take a territory from.
        header.NewCampaignPending = !c.campaign;
        header.TerritoryIndex = c.territory;
        ProfileList::AssignHeader(profiles.GetCurrentSlot(), header);
        profiles.GetCurrentSlot().readable = c.readable;
        EXPECT_EQ(ChooseMenuBackdrop(&profiles, "default", TerritoryDefinition::GetTable()), c.backdrop)
            << c.name;
    }
    EXPECT_EQ(ChooseMenuBackdrop(nullptr, "default", TerritoryDefinition::GetTable()), "default");
}

bool Near(const fpVector2& a, float x, float y)
{
    return std::abs(a.x - x) < 0.5f && std::abs(a.y - y) < 0.5f;
}

// The sample's logo, 640 x 200, centred on the logo column (x 643) and the screen's middle.
bool IsLogo(const test::RecordedShape& shape)
{
    // The position is the top left corner: 643 - 640 / 2 = 323 and 540 - 200 / 2 = 440.
    return !shape.fill && Near(shape.quad.position, 323.0f, 440.0f) && Near(shape.quad.size, 640.0f, 200.0f);
}

// The sample names no lower background (on its one screen it would dim the logo); the test lends it one.
constexpr const char* kLentBottom = "Textures/Menu/gamepad_info";

// The lent lower background, 480 x 160, centred on the whole-screen menu.
bool IsBottom(const test::RecordedShape& shape)
{
    // On the 1920 x 1080 screen this is 960 - 480 / 2 = 720 and 540 - 160 / 2 = 460.
    return !shape.fill && Near(shape.quad.position, 720.0f, 460.0f) && Near(shape.quad.size, 480.0f, 160.0f);
}

// The "default" menu definition naming a lower background while it lives.
class LentBottom
{
public:
    // Needs the definitions loaded beforehand, since the constructor writes through the row it
    // finds. The row is the table's own, so menus built later see the change.
    LentBottom() : m_row(MenuDefinition::GetTable().Find("default"))
    {
        m_row->BackgroundBottom = const_string_ref(kLentBottom);
    }
    // Restores an empty name instead of a remembered one, which is right as long as the sample row
    // names no lower background.
    ~LentBottom() { m_row->BackgroundBottom = const_string_ref(); }

private:
    std::shared_ptr<MenuDefinition> m_row;
};

bool IsDarkening(const test::RecordedShape& shape)
{
    return shape.fill && shape.quad.color == 0xdc000000u && Near(shape.quad.size, 1920.0f, 1080.0f);
}

// Where the first shape of that kind is; the count when there is none.
template <class Test> long IndexOf(const std::vector<test::RecordedShape>& shapes, Test test)
{
    // A missing shape yields the list's size, which is greater than any valid index, so comparing
    // with the end doubles as a test for presence.
    return std::find_if(shapes.begin(), shapes.end(), test) - shapes.begin();
}

TEST_F(MenusTest, TheDarkeningGoesBehindAModalMenuAndOverTheMenuBehindAPopup)
{
    LoadFrontEndDefinitions();
    const LentBottom lent;
    BlurScreen::Create();
    const struct
    {
        const char* name;
        bool modal, popup;
    } cases[] = {{"main menu", false, false}, {"modal menu", true, false}, {"popup", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto menus = Make();
        Enter(*menus);
        Run(*menus, 1.0f);
        if (c.modal)
            menus->OpenMenu(std::make_shared<Menu>(&m_menu, 0), true);
        if (c.popup)
            ShowPopupOk("title", "text", 0.0f);
        // Gives the opening transitions time to finish; IsDarkening matches the exact final colour
        // and would miss a half-faded quad.
        Run(*menus, 2.0f);

        test::RecordingDraw draw;
        menus->Draw(draw.context);
        const std::vector<test::RecordedShape> shapes = test::RecordedInOrder(draw.device);

        const long logo = IndexOf(shapes, IsLogo), bottom = IndexOf(shapes, IsBottom),
                   darkening = IndexOf(shapes, IsDarkening), end = static_cast<long>(shapes.size());
        ASSERT_LT(logo, end);
        EXPECT_EQ(shapes[size_t(logo)].quad.color, 0xffffffffu) << "the logo unfaded, premultiplied";
        EXPECT_LT(logo, bottom);
        EXPECT_LT(bottom, end);
        EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(), IsDarkening), c.modal || c.popup ? 1 : 0);
        if (c.modal) {
            // Modal order is logo, darkening, lower background. The other two cases have the
            // background directly in the main menu's layer, before any darkening.
            EXPECT_LT(logo, darkening);
            EXPECT_LT(darkening, bottom) << "the menu and its background stay bright";
        }
        if (c.popup) {
            // The extra one demands at least one shape between the two: with the background at 5,
            // the darkening has to be at 7 or later.
            EXPECT_LT(bottom + 1, darkening) << "the menu's own quads are darkened too";
            EXPECT_LT(darkening + 1, end) << "the popup's card is drawn over the darkening";
        }
        if (!c.modal) {
            // Without a popup there is no darkening and its index equals the end; with one, the
            // menu's shapes must come before it. The minimum covers both cases.
            EXPECT_LT(bottom + 1, std::min(darkening, end)) << "the main menu is drawn over its background";
        }
        // The stack is not owned by the menus, so a popup left here would still be open in the
        // next pass.
        ClearPopupStack();
    }
    BlurScreen::Destroy();
}

TEST_F(MenusTest, ARunWithoutMusicSkipsTheMusicSteps)
{
    m_components.musicPlayers[0] = nullptr;
    const auto menus = Make();
    Enter(*menus);
    // The timer would expire halfway through the run, so the restart step is reached without a
    // player as well as the entry's own music step.
    menus->musicRestartTimer = 1.0f;
    Run(*menus, 2.0f);
    EXPECT_NE(menus->GetSwitcher().GetCurrent(), nullptr);
}

} // namespace
} // namespace vek
