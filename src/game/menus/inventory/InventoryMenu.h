#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/inventory/InventoryGrid.h"
#include "game/menus/inventory/InventoryListing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vek {

class BasicPopup;
class GameSession;
class IndicatorBar;
class InfoScreen;
class InventoryScrollArea;
class LoadoutButton;
class RigidCharacterFactory;
class StatusBar;

// One list of the campaign's collection as a grid of slot buttons beside the info screen: the crew, the
// hats or the items. Depending on its opener it chooses an entry for a loadout slot, sells and sorts
// items, or only shows them; over capacity it cannot be left until enough is sold. A tap focuses a
// button, a second tap on it chooses. Main thread only.
class InventoryMenu final : public Menu
{
public:
    static constexpr int32_t kCrewMembers = InventoryListing::kCrewMembers;
    static constexpr int32_t kHats = InventoryListing::kHats;
    static constexpr int32_t kAllItems = InventoryListing::kAllItems;
    static constexpr int32_t kOpenedToSell = InventoryListing::kOpenedToSell;
    static constexpr int32_t kOpenedToView = InventoryListing::kOpenedToView;
    static constexpr int32_t kOpenedByLootFlow = InventoryListing::kOpenedByLootFlow;

    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_inventory";
    static constexpr const char* kGridName = "inventoryscrollarea_inventory";
    static constexpr const char* kStatusBarName = "statusbar_top";
    static constexpr const char* kBarName = "indicatorbar_bot";
    static constexpr const char* kHeaderName = "label_header";
    static constexpr const char* kSellCue = "sell_item";
    static constexpr const char* kOverloadTutorial = "inventory_overload";
    // The indicator bar's entries.
    enum BarEntry : size_t
    {
        kCancelEntry = 0,
        kChooseEntry = 1,
        kSellEntry = 2,
        kInfoEntry = 3,
    };

    // Without an info screen of its own when `info` is empty. crewId: the crew member a slot is chosen
    // for, 0 for none.
    static std::shared_ptr<InventoryMenu> Create(MenuComponents* context, GameSession& session,
                                                 std::shared_ptr<InfoScreen> info, int32_t mode,
                                                 int32_t openingContext, uint32_t crewId = 0);

    // The session outlives the menu; an empty `info` makes one.
    InventoryMenu(MenuComponents* context, GameSession& session, std::shared_ptr<InfoScreen> info,
                  int32_t mode, int32_t openingContext, InventoryListing listing);
    ~InventoryMenu() override;

    // A first tap focuses the button, a tap on the focused one chooses its entry.
    void OnItemClicked(LoadoutButton& button);
    // Asks whether to sell the focused item.
    void OnSell();
    void OnSellConfirmed();
    void OnSort();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // In grid order, empty places included.
    const std::vector<std::shared_ptr<LoadoutButton>>& GetButtons() const { return m_buttons; }
    LoadoutButton* GetFocused() const;
    InventoryScrollArea* GetGrid() const { return m_grid; }
    StatusBar* GetStatusBar() const { return m_status; }
    IndicatorBar* GetIndicatorBar() const { return m_bar; }
    InfoScreen& GetInfoScreen() const { return *m_info; }
    const std::shared_ptr<BasicPopup>& GetSellPopup() const { return m_sellPopup; }
    // The bar offers only "continue": the surplus is sold.
    bool IsContinueOnly() const { return m_continue; }

    // Called with the chosen entry's id while the menu is open; its opener closes it.
    std::function<void(uint32_t&)> onItemChosen;

    const int32_t mode;
    const int32_t openingContext;
    const InventoryListing listing;

private:
    void SetUpBar();
    void Rebuild();
    void ApplyCapacity();
    void FocusIndex(size_t index);
    void OnFocusChanged(LoadoutButton* focused);
    void RefreshInfo(const LoadoutButton& focused);
    int32_t Surplus() const;
    void PlayCue(const std::string& cue) const;

    GameSession* m_session;
    std::shared_ptr<InfoScreen> m_info;
    std::unique_ptr<RigidCharacterFactory> m_characters;
    InventoryScrollArea* m_grid = nullptr;
    StatusBar* m_status = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::vector<std::shared_ptr<LoadoutButton>> m_buttons;
    LoadoutButton* m_lastFocused = nullptr;
    GridCursor m_cursor;
    bool m_overCapacity = false;
    bool m_continue = false;
    std::shared_ptr<BasicPopup> m_sellPopup;
    ConnectionHandle m_sellAnswer;
};

} // namespace vek
