#pragma once

#include "game/menus/options/OptionsKeyBinding.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

class IndicatorBar;
class IWorkQueue;
class MenuDefinition;
class OptionsMenuItem;
struct MenuComponents;

// One page of the options menu before it is shown: its category's text id (the description id adds
// "_desc"), its rows in order, and whether dragging it is locked.
struct OptionsPage
{
    std::string textId;
    std::vector<std::shared_ptr<OptionsMenuItem>> items;
    bool scrollLocked = false;
};

// Builds the pages the "default" menu definition's flags ask for, each row reading and writing its setting
// of the settings store at once. A row whose setting nobody declared is left out, logged once per run.
class OptionsPages
{
public:
    static constexpr const char* kVersionFont = "body_xsmall";

    // context, options: not null. request and bar go to every key-binding row (the bar may be null).
    // versionShownElsewhere: the menu's layout shows the version line itself. languageQueue: where the end
    // of a language load is posted.
    OptionsPages(MenuComponents* context, const MenuDefinition* options,
                 OptionsKeyBinding::RequestFunction request, IndicatorBar* bar, bool versionShownElsewhere,
                 IWorkQueue* languageQueue);

    std::vector<OptionsPage> Build() const;

    // The input page's actions in their order, by the definition's flags.
    static std::vector<std::string> InputActions(const MenuDefinition& options);

private:
    using Items = std::vector<std::shared_ptr<OptionsMenuItem>>;

    void AddToggle(Items& items, const std::string& id, const std::string& key) const;
    void AddSlider(Items& items, const std::string& id, const std::string& key) const;
    OptionsPage GamePage() const;
    OptionsPage VideoPage() const;
    OptionsPage SoundPage() const;
    OptionsPage LanguagePage() const;
    OptionsPage InputPage() const;

    MenuComponents* m_context;
    const MenuDefinition* m_options;
    OptionsKeyBinding::RequestFunction m_request;
    IndicatorBar* m_bar;
    bool m_versionShownElsewhere;
    IWorkQueue* m_languageQueue;
};

} // namespace vek
