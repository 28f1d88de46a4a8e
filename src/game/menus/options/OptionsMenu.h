#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/options/KeyBindingCapture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class CompoundButton;
class IndicatorBar;
class Label;
class MenuDefinition;
class OptionsMenuItem;
class ScrollArea;

// One button of the category column and the page it shows.
struct OptionsCategory
{
    std::vector<std::shared_ptr<OptionsMenuItem>> items;
    std::shared_ptr<ScrollArea> page;
    std::shared_ptr<CompoundButton> button;
    // Remembered while the page is open, focused again when it is entered next.
    std::shared_ptr<MenuItem> lastFocused;
    // When set, choosing the category calls it instead of entering the page.
    std::function<void()> action;
    std::string descriptionTextId;
};

// The settings screen, the same from the main menu and from a mission's pause menu: a column of categories
// beside the chosen category's page of rows, each row writing its setting at once. Up and down switch pages,
// accept or right enter one, cancel or left leave it, cancel on the column closes the menu. The settings
// and the bindings are written when the menu is destroyed, only when something changed. Main thread only.
class OptionsMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_options";
    static constexpr const char* kButtonSprite = "button_category";

    // inGame: opened in a mission; it changes nothing. Under the "default" menu definition.
    OptionsMenu(MenuComponents* context, bool inGame);
    // options: not null.
    OptionsMenu(MenuComponents* context, bool inGame, const MenuDefinition* options);
    ~OptionsMenu() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    void AddCategory(const std::string& textId, const std::string& descriptionTextId,
                     const std::vector<std::shared_ptr<OptionsMenuItem>>& items, const std::string& clickCue,
                     bool scrollLocked, std::function<void()> action);
    // open: enter the page; focusItem: focus its remembered (else first) row. False when nothing changed.
    bool SelectCategory(int32_t index, bool open, bool focusItem);

    void OnKeyBindingRequest(int32_t slot, const std::string& action, const std::string& shown);
    void OnInputPressed(ButtonEnum code);

    void OnResetPressed();
    // 0 ("no") keeps everything.
    void OnResetAnswer(int32_t answer);
    void ResetRemainingSettings();

    // A save that completes later reports here.
    static void OnSaveStatus(int32_t saveId, bool success);

    const std::vector<OptionsCategory>& GetCategories() const { return m_categories; }
    int32_t GetCurrentCategory() const { return m_current; }
    bool IsPageOpen() const { return m_pageOpen; }
    bool IsBusy() const { return m_busy; }
    const KeyBindingCapture& GetCapture() const { return m_capture; }
    // Null when the layout lacks them.
    IndicatorBar* GetIndicatorBar() const { return m_bar; }
    Label* GetDescription() const { return m_description; }

private:
    MenuItem& CategoriesParent();
    MenuItem& PagesParent();
    void HoverAt(const UserInput& input);
    void UpdateDescription();
    void RefreshPage(const OptionsCategory& category) const;
    void PlayCue(const std::string& cue) const;
    void SaveChanges();

    const MenuDefinition* m_options;
    MenuItem* m_categoryPanel = nullptr;
    MenuItem* m_optionsPanel = nullptr;
    Label* m_description = nullptr;
    Label* m_version = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::vector<OptionsCategory> m_categories;
    int32_t m_current = -1;
    bool m_pageOpen = false;
    bool m_busy = false;
    int32_t m_hoveredCategory = -1;
    int32_t m_hoveredItem = -1;
    KeyBindingCapture m_capture;
    std::vector<ConnectionHandle> m_connections;
    // The reset's job on the main-thread queue may outlive the menu.
    std::shared_ptr<OptionsMenu*> m_alive;
};

} // namespace vek
