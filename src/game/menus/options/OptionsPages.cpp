/*
 * Turns the menu definition's flags into the options pages and binds their rows to the settings
 * store through small getter and setter functions. Build asks one function per page, which adds
 * the rows in display order; AddToggle and AddSlider first drop a setting that is not declared.
 * Those rows look the store up on each call instead of keeping a pointer, and slider values pass
 * through the slider mapping in both directions. Language rows go through OptionsLanguage instead,
 * and key bindings get the request function handed to the constructor.
 */
#include "game/menus/options/OptionsPages.h"

#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/settings/LanguageDefinition.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/options/OptionsLabel.h"
#include "game/menus/options/OptionsLanguage.h"
#include "game/menus/options/OptionsSlider.h"
#include "game/menus/options/OptionsSliderMapping.h"
#include "game/menus/options/OptionsToggle.h"
#include "game/session/saves/BuildVersion.h"

#include <boost/format.hpp>

#include <mutex>
#include <set>
#include <utility>

namespace vek {
namespace {

constexpr const char* kPrefix = "menu_options_";
constexpr const char* kDescriptionSuffix = "_desc";

// A toggle that, turned on, tells the player what it does with an OK popup.
struct Notice
{
    const char* key;
    const char* title;
    const char* text;
};

constexpr Notice kNotices[] = {
    {"Game.SkipMovement", "menu_options_skip_movement_confirm_title",
     "menu_options_skip_movement_confirm_text"},
    {"Game.DirectAim", "menu_options_direct_aim_confirm_title", "menu_options_direct_confirm_text"},
};

// Runs through the table for the key; a setting without an entry shows nothing, so a new notice
// needs just a new row in kNotices.
void ShowNoticeOf(const std::string& key)
{
    for (const Notice& notice : kNotices)
        if (key == notice.key)
            ShowPopupOk(LocalizationHandler::LineOrKey(notice.title),
                        LocalizationHandler::LineOrKey(notice.text), -1.0f);
}

// A page names settings other parts of the game declare; one missing is a content fault worth one line.
bool IsDeclared(const std::string& key)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    // Without a settings store each key counts as undeclared, so the rows for settings are left
    // out then as well.
    if (settings != nullptr && settings->Has(key))
        return true;
    // Static, so building the pages again does not repeat a line already logged; the mutex guards
    // the shared set.
    static std::mutex mutex;
    static std::set<std::string> logged;
    const std::lock_guard<std::mutex> lock(mutex);
    if (logged.insert(key).second)
        LogHandler::Log(
            LogChannel::kSystem, LogHandler::kWarning,
            (boost::format("Options: the setting '%1%' is not declared; its row is left out") % key).str());
    return false;
}

void AddActions(std::vector<std::string>& actions, const char* stem, int first, int last)
{
    // Both ends are included: "select_action_" with 1 and 5 adds select_action_1 to
    // select_action_5.
    for (int i = first; i <= last; ++i)
        actions.push_back(stem + std::to_string(i));
}

} // namespace

// The pointers are kept without ownership: the definition must outlive the calls to Build, and the
// language queue must outlive the language rows, which copy its pointer.
OptionsPages::OptionsPages(MenuComponents* context, const MenuDefinition* options,
                           OptionsKeyBinding::RequestFunction request, IndicatorBar* bar,
                           bool versionShownElsewhere, IWorkQueue* languageQueue)
    : m_context(context), m_options(options), m_request(std::move(request)), m_bar(bar),
      m_versionShownElsewhere(versionShownElsewhere), m_languageQueue(languageQueue)
{
}

std::vector<OptionsPage> OptionsPages::Build() const
{
    std::vector<OptionsPage> pages;
    pages.push_back(GamePage());
    if (m_options->VideoOptions)
        pages.push_back(VideoPage());
    pages.push_back(SoundPage());
    // A choice needs at least two languages; with one, the page would hold a single toggle that
    // cannot be switched off.
    if (LanguageDefinition::GetTable().GetCount() >= 2)
        pages.push_back(LanguagePage());
    if (m_options->InputOptions)
        pages.push_back(InputPage());
    return pages;
}

void OptionsPages::AddToggle(Items& items, const std::string& id, const std::string& key) const
{
    if (!IsDeclared(key))
        return;
    const std::string label = kPrefix + id;
    // The lambdas copy the key because the row outlives this call and the caller's string.
    items.push_back(std::make_shared<OptionsToggle>(
        m_context, label, label + kDescriptionSuffix,
        [key] { return SettingsHandler::Instance() != nullptr && SettingsHandler::Instance()->GetBool(key); },
        [key](bool on) {
            // Stored as the integer 1 or 0, although the getter reads it back with GetBool.
            if (SettingsHandler* settings = SettingsHandler::Instance())
                settings->Set(key, Variant(int32_t(on ? 1 : 0)));
            // Comes after the write, and just for switching on. Refresh bypasses the setter, so
            // showing a page whose toggle is already on brings up no popup.
            if (on)
                ShowNoticeOf(key);
        }));
}

void OptionsPages::AddSlider(Items& items, const std::string& id, const std::string& key) const
{
    if (!IsDeclared(key))
        return;
    const std::string label = kPrefix + id;
    items.push_back(std::make_shared<OptionsSlider>(
        m_context, label, label + kDescriptionSuffix,
        [key] {
            const SettingsHandler* settings = SettingsHandler::Instance();
            return SliderPositionOf(key, settings != nullptr ? settings->Get(key) : nullptr);
        },
        [key](float position) {
            // The inverse mapping turns the position into the stored value: "MusicVolume" at
            // position 0.5 is stored as 0.4.
            if (SettingsHandler* settings = SettingsHandler::Instance())
                settings->Set(key, Variant(GetSliderMapping(key).toValue(position)));
        }));
}

OptionsPage OptionsPages::GamePage() const
{
    OptionsPage page{"menu_options_category_game", {}, false};
    const MenuDefinition& d = *m_options;
    if (d.ConfirmGuardOption)
        AddToggle(page.items, "confirm_guard", "Game.ConfirmGuard");
    AddToggle(page.items, "show_damage", "Game.ShowDamage");
    AddToggle(page.items, "skip_movement", "Game.SkipMovement");
    if (d.MiniMapDisplayOption)
        AddToggle(page.items, "minimap", "Game.Minimap");
    AddToggle(page.items, "skip_intro", "Game.SkipIntroCutscene");
    if (d.RumbleToggleOption)
        AddToggle(page.items, "rumble", "Game.Rumble");
    if (d.DirectAimOption)
        AddToggle(page.items, "direct_aim", "Game.DirectAim");
    if (d.AimSensitivityOption)
        AddSlider(page.items, "aim_sensitivity", "Game.AimSensitivity");
    if (!m_versionShownElsewhere)
        page.items.push_back(std::make_shared<OptionsLabel>(
            m_context, "", "", FormatVersionText(GetBuildVersion()), kVersionFont));
    return page;
}

OptionsPage OptionsPages::VideoPage() const
{
    OptionsPage page{"menu_options_category_video", {}, true};
    if (m_options->AdvancedVideoOptions) {
        AddToggle(page.items, "dynamic_backdrop", "Screen.DynamicBackdrop");
        AddSlider(page.items, "safe_area_resize", "Screen.SafeAreaScale");
    }
    return page;
}

OptionsPage OptionsPages::SoundPage() const
{
    OptionsPage page{"menu_options_category_sound", {}, true};
    AddSlider(page.items, "sound_music", "MusicVolume");
    AddSlider(page.items, "sound_sound", "SoundVolume");
    AddToggle(page.items, "sound_subtitles", "Game.Subtitles");
    return page;
}

OptionsPage OptionsPages::LanguagePage() const
{
    OptionsPage page{"menu_options_category_language", {}, false};
    const auto& table = LanguageDefinition::GetTable();
    for (size_t i = 0; i < table.GetCount(); ++i) {
        const std::string file = table.GetAt(i)->GetFile();
        // Copied to a local so that the lambda captures the pointer and not this builder, which
        // may be gone when the player presses the row.
        IWorkQueue* queue = m_languageQueue;
        auto toggle = std::make_shared<OptionsToggle>(
            m_context, table.GetAt(i)->GetLocalizedNameId().str(),
            table.GetAt(i)->GetLocalizedDescriptionId().str(),
            [file] { return OptionsLanguage::IsChosen(file); },
            [file, queue](bool on) {
                // The press leaves the other language rows as they are; their state follows when
                // Refresh asks IsChosen again.
                if (on && queue != nullptr)
                    OptionsLanguage::Choose(file, *queue);
            });
        // Makes the row a radio button: pressing a language already shown as chosen does nothing,
        // and the setter is called just with true.
        toggle->canSwitchOff = false;
        page.items.push_back(std::move(toggle));
    }
    return page;
}

OptionsPage OptionsPages::InputPage() const
{
    OptionsPage page{"menu_options_category_input", {}, false};
    for (const std::string& action : InputActions(*m_options)) {
        // For move_up the row's label is menu_options_input_move_up and its description
        // menu_options_input_move_up_desc.
        const std::string label = std::string(kPrefix) + "input_" + action;
        page.items.push_back(std::make_shared<OptionsKeyBinding>(m_context, label, label + kDescriptionSuffix,
                                                                 action, m_request, m_bar));
    }
    return page;
}

std::vector<std::string> OptionsPages::InputActions(const MenuDefinition& d)
{
    // Insertion order is row order, so optional entries are pushed between the fixed ones where
    // they belong. With every flag off the list has 14 actions, with all of them on 29.
    std::vector<std::string> actions = {
        "move_up",      "move_down", "move_left", "move_right", "camera_up", "camera_down", "camera_left",
        "camera_right", "activate",  "cancel",    "skip",       "end_turn",  "next_action"};
    if (d.InputShowPreviousActions)
        actions.push_back("prev_action");
    if (d.InputShowQuickActions)
        AddActions(actions, "select_action_", 1, 5);
    actions.push_back("next_character");
    if (d.InputShowPreviousActions)
        actions.push_back("prev_character");
    if (d.InputShowQuickActions)
        AddActions(actions, "select_character_", 1, 4);
    if (d.MiniMapToggleInput)
        actions.push_back("minimap");
    if (d.EnableZoom) {
        actions.push_back("camera_zoom_in");
        actions.push_back("camera_zoom_out");
        actions.push_back("camera_zoom_reset");
    }
    return actions;
}

} // namespace vek
