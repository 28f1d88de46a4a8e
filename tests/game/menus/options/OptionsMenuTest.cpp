/*
 * Runs the whole options menu through frames of input and direct calls, and checks its pages,
 * focus, settings, popups and saved files. Open builds the menu from m_definition and the current
 * settings, so a test changes those first. Send then plays one frame, HandleInput followed by
 * Update, and returns what HandleInput answered. Destroying the menu is what closes it for good:
 * that is when changed settings and bindings are written and a notification is posted, so the
 * notification system has to outlive the menu.
 */
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/Slider.h"
#include "game/menus/options/OptionsKeyBinding.h"
#include "game/menus/options/OptionsLabel.h"
#include "game/menus/options/OptionsPages.h"
#include "game/menus/options/OptionsSlider.h"
#include "game/menus/options/OptionsToggle.h"
#include "game/session/saves/BuildVersion.h"

#include "OptionsMenuFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vek {
namespace {

using Names = std::vector<std::string>;

class OptionsMenuTest : public test::OptionsMenuFixture
{
protected:
    void SetUp() override
    {
        OptionsMenuFixture::SetUp();
        // Comes after the base, whose assets and fonts it uses.
        InitNotifications(&m_assets, m_fonts.FindFont("body_xsmall"));
    }
    void TearDown() override
    {
        // Destroying the menu can save and post a notification, so it happens while notifications
        // still run.
        m_menu.reset();
        ShutdownNotifications();
        OptionsMenuFixture::TearDown();
    }

    size_t Notifications()
    {
        // The update comes first so that a notification just posted is counted among the active
        // ones. Its zero seconds let no time pass for those already shown.
        UpdateNotifications(0.0f);
        return GetNotificationQueue().GetActive().size();
    }
    void Frame()
    {
        UpdateInfo info;
        info.dt = 1.0f / 60.0f;
        m_menu->Update(info);
    }
    bool Send(UserInput input)
    {
        // The answer is kept before the frame runs, so callers get HandleInput's own result while
        // the menu has already been updated by the time they look at it.
        const bool result = m_menu->HandleInput(input);
        Frame();
        return result;
    }
    static UserInput TapAt(const fpRect& rect)
    {
        UserInput input;
        input.pointer.position = fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
        // Unlike a hover, this sets the whole touch in one frame, the tap flag included, at the
        // middle of the rectangle.
        input.pointer.hover = input.pointer.pressed = input.pointer.released = input.pointer.tap = true;
        return input;
    }
    int FocusedRow() const
    {
        // Reads the page of the current category, whether or not the focus is in it.
        const int32_t current = m_menu->GetCurrentCategory();
        return m_menu->GetCategories()[size_t(current)].page->navigation->GetFocusedIndex();
    }
    OptionsToggle& ToggleOf(size_t category, const std::string& descriptionId) const
    {
        // Rows are found by description because optional rows shift the indices. A missing row
        // throws, and so does the cast when the row is no toggle; either way the test fails at
        // once. The reference is good until the menu is reopened or reset.
        for (const auto& item : m_menu->GetCategories()[category].items)
            if (item->GetDescriptionTextId() == descriptionId)
                return dynamic_cast<OptionsToggle&>(*item);
        throw std::runtime_error("no row " + descriptionId);
    }
    // Answers the newest popup.
    static void Answer(int32_t result)
    {
        // Needs an open popup, as the front of the stack is taken without asking whether there is
        // one.
        const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
        ASSERT_NE(popup, nullptr);
        // The result is set before the close, so the answer is in place when the popup ends. In
        // the reset question 0 is no and 1 is yes.
        popup->SetResult(result);
        popup->Close();
    }
};

// The lists are compared as a whole, so the order of the rows counts as much as their presence.
const Names kGameRows = {"menu_options_confirm_guard_desc",  "menu_options_show_damage_desc",
                         "menu_options_skip_movement_desc",  "menu_options_minimap_desc",
                         "menu_options_skip_intro_desc",     "menu_options_direct_aim_desc",
                         "menu_options_aim_sensitivity_desc"};
const Names kSoundRows = {"menu_options_sound_music_desc", "menu_options_sound_sound_desc",
                          "menu_options_sound_subtitles_desc"};
// Positions in this list are the category indices used in the tests: game 0, video 1, sound 2,
// language 3, input 4. Turning a page off moves the later ones up.
const Names kAllCategories = {"menu_options_category_game_desc", "menu_options_category_video_desc",
                              "menu_options_category_sound_desc", "menu_options_category_language_desc",
                              "menu_options_category_input_desc"};

TEST_F(OptionsMenuTest, ThePagesAndRowsFollowEveryFlagOfTheMenuDefinition)
{
    // The input rows start at 17. Every input turned on adds five action slots, four character
    // slots and three zoom inputs, 17 + 12 = 29; the two flags of the last case take three away,
    // leaving 14.
    const struct
    {
        const char* name;
        std::function<void(MenuDefinition&)> flags;
        Names categories;
        Names gameRows;
        Names videoRows;
        size_t inputRows;
    } cases[] = {
        {"the readers' defaults", [](MenuDefinition&) {}, kAllCategories, kGameRows, {}, 17},
        {"without the optional game rows",
         [](MenuDefinition& d) {
             d.ConfirmGuardOption = d.MiniMapDisplayOption = d.DirectAimOption = d.AimSensitivityOption =
                 false;
         },
         kAllCategories,
         {"menu_options_show_damage_desc", "menu_options_skip_movement_desc", "menu_options_skip_intro_desc"},
         {},
         17},
        {"with rumble, advanced video and every input",
         [](MenuDefinition& d) {
             d.RumbleToggleOption = d.AdvancedVideoOptions = d.InputShowQuickActions = d.EnableZoom = true;
         },
         kAllCategories,
         {"menu_options_confirm_guard_desc", "menu_options_show_damage_desc",
          "menu_options_skip_movement_desc", "menu_options_minimap_desc", "menu_options_skip_intro_desc",
          "menu_options_rumble_desc", "menu_options_direct_aim_desc", "menu_options_aim_sensitivity_desc"},
         {"menu_options_dynamic_backdrop_desc", "menu_options_safe_area_resize_desc"},
         29},
        {"without video and input pages",
         [](MenuDefinition& d) { d.VideoOptions = d.InputOptions = false; },
         {"menu_options_category_game_desc", "menu_options_category_sound_desc",
          "menu_options_category_language_desc"},
         kGameRows,
         {},
         0},
        {"the fewest inputs",
         [](MenuDefinition& d) { d.InputShowPreviousActions = d.MiniMapToggleInput = false; },
         kAllCategories,
         kGameRows,
         {},
         14},
    };
    for (const auto& c : cases) {
        // A fresh definition for every case, so no flag carries over from the one before.
        m_definition = MenuDefinition();
        c.flags(m_definition);
        Open();
        EXPECT_EQ(Categories(), c.categories) << c.name;
        EXPECT_EQ(Rows(0), c.gameRows) << c.name << ": the layout shows the version, so no row does";
        // The video page sits in front of sound, so without it sound moves from 2 to 1 and
        // language, at sound + 1, from 3 to 2.
        const size_t sound = m_definition.VideoOptions ? 2 : 1;
        EXPECT_EQ(Rows(sound), kSoundRows) << c.name;
        if (m_definition.VideoOptions) {
            EXPECT_EQ(Rows(1), c.videoRows) << c.name << ": the page exists even when empty";
        }
        EXPECT_EQ(m_menu->GetCategories()[sound + 1].items.size(), 2u)
            << c.name << ": one toggle per language";
        // Without an input page the last category is the language page, and its two rows would be
        // compared with 0.
        if (m_definition.InputOptions) {
            EXPECT_EQ(m_menu->GetCategories().back().items.size(), c.inputRows) << c.name;
        }
    }
}

TEST_F(OptionsMenuTest, TheInputPageKeepsItsOrderAndTheVersionLineIsTheLabelsText)
{
    // These two flags bring the list from 17 actions to its full 29.
    m_definition.InputShowQuickActions = true;
    m_definition.EnableZoom = true;
    const Names actions = OptionsPages::InputActions(m_definition);
    // The order is part of what is checked, since the page shows its rows in the order of this
    // list.
    const Names expected = {"move_up",
                            "move_down",
                            "move_left",
                            "move_right",
                            "camera_up",
                            "camera_down",
                            "camera_left",
                            "camera_right",
                            "activate",
                            "cancel",
                            "skip",
                            "end_turn",
                            "next_action",
                            "prev_action",
                            "select_action_1",
                            "select_action_2",
                            "select_action_3",
                            "select_action_4",
                            "select_action_5",
                            "next_character",
                            "prev_character",
                            "select_character_1",
                            "select_character_2",
                            "select_character_3",
                            "select_character_4",
                            "minimap",
                            "camera_zoom_in",
                            "camera_zoom_out",
                            "camera_zoom_reset"};
    EXPECT_EQ(actions, expected);

    Open();
    const auto& rows = m_menu->GetCategories().back().items;
    // Row i has to bind action i, which ties the page to the list checked above. The cast throws
    // if a row of another kind slips in.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(dynamic_cast<const OptionsKeyBinding&>(*rows[i]).GetAction(), actions[i]);
    EXPECT_EQ(rows[0]->GetDescriptionTextId(), "menu_options_input_move_up_desc");

    // Without the layout's version label the game page ends with the version row.
    OptionsPages pages(&m_options, &m_definition, {}, nullptr, false, nullptr);
    // Has to stay in scope to the end, because version points into one of its rows.
    const auto built = pages.Build();
    // The pointer cast gives null if the last row is something other than a label, and the ASSERT
    // stops the test before it is used.
    const auto* version = dynamic_cast<const OptionsLabel*>(built[0].items.back().get());
    ASSERT_NE(version, nullptr);
    ASSERT_NE(version->GetText(), nullptr);
    EXPECT_EQ(version->GetText()->GetDisplayText(), FormatVersionText(GetBuildVersion()));
}

TEST_F(OptionsMenuTest, AnUndeclaredSettingLeavesItsRowOutLoggedOnce)
{
    // A store without the game's settings file, as a build whose settings nobody declared yet.
    SettingsHandler::Destroy();
    SettingsHandler::Create().LoadDefinitions("Definitions/settings.xml");
    // The menu is built twice, so the missing setting is met twice. The count of one below shows
    // that the second meeting adds no line to the log.
    Open();
    Open();
    EXPECT_TRUE(Rows(0).empty()) << "no game setting is declared in a store without the game's file";
    size_t lines = 0;
    for (const std::string& line : m_log.Lines())
        lines += line.find("'Game.ShowDamage' is not declared") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1u);
}

TEST_F(OptionsMenuTest, OnAPhoneTheColumnTakesTheSmallScreenOffsetsAndTheRowsTheirMargin)
{
    // Four different numbers, so that a mix-up between offset, margin, padding and row margin
    // changes a result.
    m_definition.SmallScreenMenuOptionCategoriesOffset = 40;
    m_definition.SmallScreenMenuOptionCategoryButtonMargin = 10;
    m_definition.SmallScreenMenuOptionCategoryButtonHitPadding = 7;
    m_definition.SmallScreenMenuOptionButtonMargin = 5;
    for (const bool phone : {false, true}) {
        // Set before Open, because the layout is worked out as the menu is built.
        Screen::SetIsPhone(phone);
        Open();
        const auto& categories = m_menu->GetCategories();
        // Read from the menu just opened, so the expected positions follow the button height of
        // this pass.
        const float h = categories[0].button->GetRect().height;
        for (size_t k = 0; k < categories.size(); ++k) {
            const fpRect& rect = categories[k].button->GetRect();
            EXPECT_FLOAT_EQ(rect.x, 0.0f);
            // With a height of 50, button 2 is expected at 40 + (50 + 10) * 2 = 160 on a phone and
            // at 50 * 2 = 100 elsewhere.
            EXPECT_FLOAT_EQ(rect.y, phone ? 40.0f + (h + 10.0f) * float(k) : h * float(k))
                << phone << " " << k;
            EXPECT_FLOAT_EQ(categories[k].button->touchMargin.y, phone ? 7.0f : 0.0f);
        }
        const auto& rows = categories[0].items;
        // The second row starts where the first ends, plus the margin of 5 on a phone.
        EXPECT_FLOAT_EQ(rows[1]->GetRect().y, rows[0]->GetRect().height + (phone ? 5.0f : 0.0f)) << phone;
    }
    // The flag is static and would otherwise stay set for the tests that follow.
    Screen::SetIsPhone(false);
}

TEST_F(OptionsMenuTest, HandleInputMovesBetweenTheColumnAndThePage)
{
    enum Step
    {
        kDown,
        kUp,
        kAccept,
        kRight,
        kLeft,
        kCancel,
        kPageDown,
        kTapCategory2,
        kTapItem0,
    };
    // Each case gives the steps and the state after the last one. The result is the last step's
    // answer alone: moving with the keys and entering a page give false, while leaving a page and
    // the taps give true.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        // With five categories, up on 0 gives 4 and down on 4 gives 0.
        int32_t category;
        bool open;
        int focusedRow; // -1 for no check
        bool result;
    } cases[] = {
        {"down switches the page", {kDown}, 1, false, -1, false},
        {"up on the first wraps to the last", {kUp}, 4, false, -1, false},
        {"down on the last wraps to the first", {kUp, kDown}, 0, false, -1, false},
        {"accept enters on the first row", {kAccept}, 0, true, 0, false},
        {"right enters too", {kRight}, 0, true, 0, false},
        {"cancel leaves", {kAccept, kCancel}, 0, false, -1, true},
        {"left leaves", {kAccept, kLeft}, 0, false, -1, true},
        {"a tap on a category only shows its page", {kTapCategory2}, 2, false, -1, true},
        {"a tap on a row enters the page", {kTapCategory2, kTapItem0}, 2, true, -1, true},
        {"the page remembers its focus",
         {kAccept, kPageDown, kCancel, kDown, kUp, kAccept},
         0,
         true,
         1,
         false},
    };
    for (const auto& c : cases) {
        // A new menu per case, so the remembered focus of one case cannot reach the next.
        Open();
        Frame();
        bool result = false;
        for (Step step : c.steps) {
            switch (step) {
            case kDown:
                result = Send(Keys({"menu_down"}));
                break;
            case kUp:
                result = Send(Keys({"menu_up"}));
                break;
            case kAccept:
                result = Send(Keys({"menu_accept"}));
                break;
            case kRight:
                result = Send(Keys({"menu_right"}));
                break;
            case kLeft:
                result = Send(Keys({"menu_left"}));
                break;
            case kCancel:
                result = Send(Keys({"menu_cancel"}));
                break;
            // The same key as kDown; the separate name tells the reader that the focus is in the
            // page. In the last case it moves to row 1, and coming back after a visit to page 1
            // finds row 1 again.
            case kPageDown:
                result = Send(Keys({"menu_down"}));
                break;
            case kTapCategory2:
                // The rectangle is asked for when the step runs, so it fits the menu as the
                // earlier steps left it.
                result = Send(TapAt(m_menu->GetCategories()[2].button->GetScreenRect()));
                break;
            case kTapItem0:
                // Aims at the row's inner item. The earlier tap on category 2 is needed because
                // this row belongs to the page which that tap shows.
                result = Send(TapAt(m_menu->GetCategories()[2].items[0]->GetInner()->GetScreenRect()));
                break;
            }
        }
        EXPECT_EQ(m_menu->GetCurrentCategory(), c.category) << c.name;
        EXPECT_EQ(m_menu->IsPageOpen(), c.open) << c.name;
        if (c.focusedRow >= 0) {
            EXPECT_EQ(FocusedRow(), c.focusedRow) << c.name;
        }
        EXPECT_EQ(result, c.result) << c.name;
        // Cancel in these cases is pressed inside a page, so it goes back to the column and the
        // menu stays open.
        EXPECT_FALSE(m_menu->IsClosing()) << c.name;
    }
}

TEST_F(OptionsMenuTest, CancelOnTheColumnClosesAndTheDescriptionFollowsTheFocus)
{
    Open();
    Frame();
    ASSERT_NE(m_menu->GetDescription(), nullptr);
    EXPECT_EQ(m_menu->GetDescription()->GetTextId(), "menu_options_category_game_desc");
    Send(Keys({"menu_accept"}));
    // Entering the page puts the focus on its first row, and the line changes from the category's
    // text to that row's.
    EXPECT_EQ(m_menu->GetDescription()->GetTextId(), "menu_options_confirm_guard_desc");
    Send(Keys({"menu_cancel"}));
    // The cancel before this one left the page. The cues are emptied so that the next comparison
    // sees the closing cancel alone.
    m_cues.cues.clear();
    EXPECT_TRUE(Send(Keys({"menu_cancel"})));
    EXPECT_TRUE(m_menu->IsClosing());
    EXPECT_EQ(m_cues.cues, Names{"menu_cancel"});
    // Down would have moved the column to 1; the answer is true and the category stays 0.
    EXPECT_TRUE(Send(Keys({"menu_down"}))) << "a closing menu swallows everything";
    EXPECT_EQ(m_menu->GetCurrentCategory(), 0);
}

TEST_F(OptionsMenuTest, TheDescriptionLineFollowsThePointerUntilAMenuActionIsHeld)
{
    Open();
    Frame();
    // Makes a pointer that has moved by one unit and rests on the rectangle, without a press, so
    // it can describe but not choose.
    const auto hoverAt = [this](const fpRect& rect) {
        UserInput input;
        input.pointer.position = fpVector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
        input.pointer.hover = true;
        input.pointer.delta = fpVector2(1.0f, 0.0f);
        Send(input);
    };
    hoverAt(m_menu->GetCategories()[3].button->GetScreenRect());
    EXPECT_EQ(m_menu->GetDescription()->GetTextId(), "menu_options_category_language_desc");
    EXPECT_EQ(m_menu->GetCurrentCategory(), 0) << "hovering only describes";
    // A row is described under the pointer too, although the page has not been entered.
    hoverAt(m_menu->GetCategories()[0].items[1]->GetScreenRect());
    EXPECT_EQ(m_menu->GetDescription()->GetTextId(), "menu_options_show_damage_desc");
    UserInput held;
    // Sets the held flag alone. The line returns to category 0's text, so the column has not
    // moved; a move up from there would have wrapped to the input page's text.
    held.GetAction("menu_up").flags = kActionDown;
    Send(held);
    EXPECT_EQ(m_menu->GetDescription()->GetTextId(), "menu_options_category_game_desc");
}

TEST_F(OptionsMenuTest, TheSlidersShowAndWriteThroughTheirMappings)
{
    Settings().Set("MusicVolume", Variant(0.64f));
    Open();
    const auto& sound = m_menu->GetCategories()[2];
    // Shows the sound page before its sliders are read.
    m_menu->SelectCategory(2, false, false);
    const Slider* music = dynamic_cast<OptionsSlider&>(*sound.items[0]).GetSlider();
    const Slider* effects = dynamic_cast<OptionsSlider&>(*sound.items[1]).GetSlider();
    ASSERT_NE(music, nullptr);
    // The setting is the slider's place times 0.8: 0.64 is shown at 0.64 / 0.8 = 0.8, and the full
    // travel of 1 writes 0.8. The effects slider maps one to one, 1.0 to 1.0.
    EXPECT_FLOAT_EQ(music->GetValue(), 0.8f);
    EXPECT_FLOAT_EQ(effects->GetValue(), 1.0f);

    // GetSlider gives a const pointer, and the cast lets the test move the slider as a player
    // would.
    const_cast<Slider*>(music)->SetValue(1.0f);
    EXPECT_FLOAT_EQ(Settings().GetFloat("MusicVolume"), 0.8f) << "the music's full travel is 0.8";

    // These reach the slider as text: two that read as no finite number, one that is no number and
    // one too large for a float.
    for (const char* text : {"nan", "loud", "inf", "1e999"}) {
        Settings().Set("SoundVolume", Variant(std::string(text)));
        // Leaving the page and showing it again makes the sliders read their settings anew.
        m_menu->SelectCategory(0, false, false);
        m_menu->SelectCategory(2, false, false);
        EXPECT_FLOAT_EQ(effects->GetValue(), 0.0f) << text << ": a value that is no finite number shows at 0";
        EXPECT_EQ(Settings().GetString("SoundVolume"), text) << "and is written back only when moved";
    }
}

TEST_F(OptionsMenuTest, TurningOnSkipMovementOrDirectAimTellsWhatItDoes)
{
    Open();
    for (const char* id : {"menu_options_skip_movement_desc", "menu_options_direct_aim_desc",
                           "menu_options_show_damage_desc"}) {
        // Each row starts with no popup, so the stack's size counts this row's notices alone.
        ClearPopupStack();
        OptionsToggle& toggle = ToggleOf(0, id);
        // Brings the button in line with the setting, since wasOn is read from the button.
        toggle.Refresh();
        const bool wasOn = toggle.GetButton()->toggled;
        toggle.OnActivated();
        // A notice is due for the two explained settings, and then only when the press turns them
        // on. Showing damage has none in either direction.
        const bool notice = std::string(id) != "menu_options_show_damage_desc" && !wasOn;
        EXPECT_EQ(GetPopupStack().size(), notice ? 1u : 0u) << id;
        // Flips the setting back, and the count stays as it was: the earlier notice remains and
        // nothing joins it.
        toggle.OnActivated();
        EXPECT_EQ(GetPopupStack().size(), notice ? 1u : 0u) << id << ": turning off says nothing";
    }
    ClearPopupStack();
    // The two presses in the loop cancelled out, so this one turns direct aim on and brings the
    // notice up.
    ToggleOf(0, "menu_options_direct_aim_desc").OnActivated();
    const auto popup = std::dynamic_pointer_cast<BasicPopup>(GetPopupStack().front());
    EXPECT_EQ(popup->GetTitle(),
              LocalizationHandler::Instance()->GetLine("menu_options_direct_aim_confirm_title").str());
    EXPECT_TRUE(Settings().GetBool("Game.DirectAim")) << "the setting is written before the popup";
}

TEST_F(OptionsMenuTest, ResetNoKeepsEverythingAndYesPutsTheListedSettingsBack)
{
    // Declared before the connection that captures it by reference, so it is destroyed after it.
    int bindingEvents = 0;
    const auto listen =
        SystemEvents::Instance()->GetChannel(SystemEvents::kControlBindingsChanged).Connect([&bindingEvents] {
            ++bindingEvents;
        });
    // Puts every setting the test looks at away from the value a reset gives, and mixes in two
    // that a reset leaves alone, the safe area and the language.
    const auto changeEverything = [this] {
        Settings().Set("MusicVolume", Variant(0.2f));
        Settings().Set("SoundVolume", Variant(0.3f));
        Settings().Set("Game.ShowDamage", Variant(0));
        Settings().Set("Game.Subtitles", Variant(0));
        Settings().Set("Game.AimSensitivity", Variant(0.9f));
        Settings().Set("Visualizer.EnableAO", Variant(0));
        Settings().Set("Screen.SafeAreaScale", Variant(0.1f));
        Settings().Set("Language.Custom", Variant(std::string("de")));
        Bind("move_up", {"Key.Q"});
    };
    // Runs before Open, so the toggle already shows the changed value when the page is first
    // checked.
    changeEverything();
    Open();
    ASSERT_NE(m_menu->GetIndicatorBar(), nullptr);
    EXPECT_EQ(m_menu->GetIndicatorBar()->GetEntries()[1].action, "menu_sell");
    EXPECT_FALSE(ToggleOf(0, "menu_options_show_damage_desc").GetButton()->toggled);

    m_menu->OnResetPressed();
    ASSERT_EQ(GetPopupStack().size(), 1u);
    // A no leaves the changed values, the binding and the event count as they were.
    Answer(0);
    EXPECT_FLOAT_EQ(Settings().GetFloat("MusicVolume"), 0.2f);
    EXPECT_FALSE(Settings().GetBool("Game.ShowDamage"));
    EXPECT_EQ(Bindings("move_up"), Names{"Key.Q"});
    EXPECT_EQ(bindingEvents, 0);

    // Clears the answered question away before the same one is asked again.
    ClearPopupStack();
    m_menu->OnResetPressed();
    Answer(1);
    // This test creates no work queues, so the whole reset is done by the time Answer returns. The
    // next test covers the waiting case.
    EXPECT_FALSE(m_menu->IsBusy());
    EXPECT_FLOAT_EQ(Settings().GetFloat("MusicVolume"), 0.64f);
    EXPECT_FLOAT_EQ(Settings().GetFloat("SoundVolume"), 1.0f);
    EXPECT_TRUE(Settings().GetBool("Game.ShowDamage"));
    EXPECT_TRUE(Settings().GetBool("Game.Subtitles"));
    EXPECT_FLOAT_EQ(Settings().GetFloat("Game.AimSensitivity"), 0.5f);
    EXPECT_TRUE(Settings().GetBool("Visualizer.EnableAO"));
    EXPECT_FLOAT_EQ(Settings().GetFloat("Screen.SafeAreaScale"), 0.1f) << "the margin stays";
    EXPECT_EQ(Settings().GetString("Language.Custom"), "de") << "the language stays";
    // Compared with the changed binding instead of a fixed default, so the test does not depend on
    // which keys the defaults name.
    EXPECT_NE(Bindings("move_up"), Names{"Key.Q"});
    // One event for the whole reset, however many actions it puts back.
    EXPECT_EQ(bindingEvents, 1);
    EXPECT_TRUE(ToggleOf(0, "menu_options_show_damage_desc").GetButton()->toggled) << "the page is refreshed";
    EXPECT_EQ(m_menu->GetCurrentCategory(), 0);
    EXPECT_FALSE(m_menu->IsPageOpen());
}

TEST_F(OptionsMenuTest, TheResetsRestWaitsForTheMainThreadQueueWhileTheMenuIsBusy)
{
    // With queues in place the reset splits: the volumes change at once and the rest becomes a job
    // for the main thread. Without them it all happens in the answer.
    CreateWorkQueues();
    Settings().Set("MusicVolume", Variant(0.2f));
    Settings().Set("Game.ShowDamage", Variant(0));
    Open();
    // Gives the answer directly, with no popup in between.
    m_menu->OnResetAnswer(1);
    EXPECT_TRUE(m_menu->IsBusy());
    EXPECT_FLOAT_EQ(Settings().GetFloat("MusicVolume"), 0.64f) << "the volumes reset at once";
    EXPECT_FALSE(Settings().GetBool("Game.ShowDamage"));
    // The press is answered with true and dropped, so the column does not move while the job
    // waits.
    EXPECT_TRUE(Send(Keys({"menu_down"})));
    EXPECT_EQ(m_menu->GetCurrentCategory(), 0) << "a busy menu takes no input";
    // Runs the waiting job, which puts the other settings back and ends the busy state.
    PumpWorkQueues();
    EXPECT_FALSE(m_menu->IsBusy());
    EXPECT_TRUE(Settings().GetBool("Game.ShowDamage"));

    // A menu gone before the pump leaves the job nothing to touch.
    m_menu->OnResetAnswer(1);
    // The job is still queued when the menu goes, so the pump after it has to pass without
    // reaching into the destroyed menu.
    m_menu.reset();
    PumpWorkQueues();
    // The queues were made by this test, and the fixture's TearDown does not stop them.
    System::StopWorkQueues();
}

TEST_F(OptionsMenuTest, TheInputPagesRowsAreServedByTheCaptureWhichTakesTheNextPressedInput)
{
    Open();
    m_input.GetUserInput().device = kInputDeviceMouseAndKeyboard;
    const std::string shown = Bindings("move_up").front();
    // Checks that the name starts with "Key.", so that the request below replaces a keyboard
    // binding, like the one pressed later.
    ASSERT_EQ(shown.rfind("Key.", 0), 0u);
    // The same call a row makes, with the input it shows; that name tells the capture which
    // binding to replace.
    m_menu->OnKeyBindingRequest(OptionsKeyBinding::kSetFirst, "move_up", shown);
    ASSERT_NE(m_menu->GetCapture().GetMessage(), nullptr);
    EXPECT_TRUE(Send(Keys({"menu_down"}))) << "the capture's message takes every input";
    EXPECT_EQ(m_menu->GetCurrentCategory(), 0);
    // The press goes in through the input handler and is delivered by its Update, not by Send. The
    // capture gets it although the menu's HandleInput is not called again.
    m_input.InjectPress(InputKeyFromName("Key.K"));
    m_input.Update(1.0f / 60.0f);
    const Names bindings = Bindings("move_up");
    // The new key has to be somewhere in the list and the old one gone from it; their places are
    // not checked.
    EXPECT_NE(std::find(bindings.begin(), bindings.end(), "Key.K"), bindings.end())
        << "the menu hears the input handler's presses";
    EXPECT_EQ(std::find(bindings.begin(), bindings.end(), shown), bindings.end());
    EXPECT_TRUE(m_menu->GetCapture().HaveControlsChanged());
}

TEST_F(OptionsMenuTest, ClosingWritesOnlyWhatChangedAndSaysSo)
{
    Open();
    // Closing here means destroying the menu, which compares what it opened with and saves the
    // difference.
    m_menu.reset();
    EXPECT_FALSE(SettingsFileExists());
    EXPECT_EQ(Notifications(), 0u) << "a close without a change shows nothing";

    Open();
    // Changed while the menu is open; a change made before Open would be part of what it started
    // with.
    Settings().Set("Game.ShowDamage", Variant(0));
    m_menu.reset();
    EXPECT_TRUE(SettingsFileExists());
    EXPECT_EQ(Notifications(), 1u);
    // Emptied and set up anew, so the last part counts its own notification from zero.
    GetNotificationQueue().Clear();
    InitNotifications(&m_assets, m_fonts.FindFont("body_xsmall"));

    // Removed so that finding no file at the end proves the last close did not write one.
    std::filesystem::remove(m_settingsFile);
    Open();
    const std::string first = Bindings("move_up").front();
    // Clears a binding and touches no setting. Bindings have a file of their own, so this close
    // writes controls.cfg, leaves the settings file missing and still shows one notification.
    m_menu->OnKeyBindingRequest(OptionsKeyBinding::kClearFirst, "move_up", first);
    m_menu.reset();
    EXPECT_FALSE(SettingsFileExists()) << "only the bindings changed";
    EXPECT_TRUE(std::filesystem::exists(m_user / "user/controls.cfg"));
    EXPECT_EQ(Notifications(), 1u);
}

} // namespace
} // namespace vek
