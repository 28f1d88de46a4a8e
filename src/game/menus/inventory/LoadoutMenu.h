#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"
#include "game/menus/inventory/LoadoutRules.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vek {

class ActorDefinition;
class BasicPopup;
class GameSession;
class IndicatorBar;
class InfoScreen;
class InventoryMenu;
class LoadoutRow;
class RigidCharacterFactory;
class ScrollArea;

// Who goes on the next mission and what each carries: one row of five slots per crew place beside the
// info screen. A first tap on a slot selects it, a second opens the inventory for it; what is chosen there
// goes straight into the campaign's loadouts. Done checks the loadout for gaps and asks for confirmation;
// cancel keeps the edits. Main thread only.
class LoadoutMenu final : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "loadout";
    static constexpr const char* kListName = "scrollarea_loadout";
    static constexpr const char* kBarName = "indicatorbar_bot";
    static constexpr float kRowTop = 10.0f;
    static constexpr float kMaxBarSpacing = 35.0f;
    enum BarEntry : size_t
    {
        kCancelEntry = 0,
        kAcceptEntry = 1,
        kRemoveEntry = 2,
        kDoneEntry = 3,
    };

    // rowCount: the crew places, 1 to 16 (logged when outside). The session outlives the menu.
    LoadoutMenu(MenuComponents* context, GameSession& session, int32_t rowCount);
    ~LoadoutMenu() override;

    void OnCancel();
    // The selected slot, as a second tap on it.
    void OnAccept();
    void OnRemove();
    void OnDone();
    void SelectSlot(int32_t row, int32_t slot);
    void OnItemChosen(int32_t row, int32_t slot, uint32_t& id);
    void OnInventoryClosed();
    // 1: the first button, "loadout_confirm".
    void OnConfirmResult(int32_t result);

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    // Tells the opener how it closed, then closes.
    void Finish() override;

    const std::vector<std::shared_ptr<LoadoutRow>>& GetRows() const { return m_rows; }
    LoadoutSelection GetSelection() const { return m_selection; }
    const std::shared_ptr<InventoryMenu>& GetInventory() const { return m_inventory; }
    const std::shared_ptr<BasicPopup>& GetConfirmPopup() const { return m_confirmPopup; }
    IndicatorBar* GetIndicatorBar() const { return m_bar; }
    InfoScreen& GetInfoScreen() const { return *m_info; }
    bool IsConfirmed() const { return m_confirmed; }
    bool IsSlotFilled() const { return m_slotFilled; }

    std::function<void()> onConfirmed;
    std::function<void()> onCancelled;
    const int32_t rowCount;

private:
    void AddRows();
    void SetUpBar();
    void Refresh();
    void RefreshRow(LoadoutRow& row);
    void UpdateSelection();
    void RefreshInfo();
    LoadoutRows CrewIds() const;
    void SetCrewIds(const LoadoutRows& ids);
    bool HasCrew() const;
    std::shared_ptr<ActorDefinition> BuildActor(uint32_t crewId) const;
    void StoreOrder();
    void MarkLoadoutsChanged();

    GameSession* m_session;
    std::shared_ptr<InfoScreen> m_info;
    std::unique_ptr<RigidCharacterFactory> m_characters;
    ScrollArea* m_list = nullptr;
    IndicatorBar* m_bar = nullptr;
    std::vector<std::shared_ptr<LoadoutRow>> m_rows;
    LoadoutSelection m_selection;
    bool m_slotFilled = false;
    bool m_confirmed = false;
    std::shared_ptr<InventoryMenu> m_inventory;
    std::shared_ptr<BasicPopup> m_confirmPopup;
    ConnectionHandle m_confirmAnswer;
};

} // namespace vek
