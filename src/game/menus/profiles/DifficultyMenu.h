#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/ui/menus/Menu.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class DifficultyDefinition;
class DifficultyMenuSub;
class IndicatorBar;
class ProfileScrollArea;

// The choice of a difficulty: a column of slots, one per difficulty the table does not hide, and above
// it a panel describing the focused one. The front end opens it for a new campaign, the battle HUD to
// change a running campaign's difficulty; it only reports the chosen name. Slot positions, the focus, the
// panel and the reported name all count the listed difficulties, so a hidden row anywhere in the table
// shifts nothing out of step. Main thread only.
class DifficultyMenu : public Menu
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_difficulty";
    static constexpr const char* kScrollAreaName = "profilescrollarea_difficulties";
    static constexpr const char* kSlotSprite = "difficulty_slot";
    // Units between the area's top and the first slot, beyond half a slot.
    static constexpr float kSlotTop = 37.0f;

    // Over the game's difficulty table, focused on the initial difficulty (the first slot when none
    // matches). cancelAllowed: "menu_cancel" and the bar's cancel entry back out.
    DifficultyMenu(MenuComponents* context, bool cancelAllowed, const std::string& initialDifficulty);
    // Over another table, which must outlive the menu.
    DifficultyMenu(MenuComponents* context, bool cancelAllowed, const std::string& initialDifficulty,
                   const DefinitionTable<DifficultyDefinition>& difficulties);
    ~DifficultyMenu() override;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Reports the focused slot's difficulty; nothing when no slot has the focus.
    void SelectFocused();
    // Plays the cancel cue, then calls OnBack.
    void Back();

    // Set by the opener; empty ones do nothing.
    std::function<void(const std::string& name)> OnSelect;
    std::function<void()> OnBack;

    // The listed difficulties' table indexes, in slot order.
    const std::vector<size_t>& GetListed() const { return m_listed; }
    // -1 when no slot has the focus.
    int GetFocusedSlot() const;
    // The focused slot's difficulty; empty when no slot has the focus.
    std::string GetFocusedName() const;
    bool IsCancelAllowed() const { return m_cancelAllowed; }
    // Null when the layout has none.
    ProfileScrollArea* GetScrollArea() const { return m_scrollArea; }
    DifficultyMenuSub& GetPanel() const { return *m_panel; }

private:
    void AddSlot(const DifficultyDefinition& difficulty, size_t position);
    void OnSlotActivated(int position);
    void SetUpIndicatorBar();

    const DefinitionTable<DifficultyDefinition>& m_difficulties;
    std::shared_ptr<DifficultyMenuSub> m_panel;
    ProfileScrollArea* m_scrollArea = nullptr;
    bool m_cancelAllowed = false;
    std::vector<size_t> m_listed;
    // The slot the panel shows; -1 until the first update, and again after a language change.
    int m_shownSlot = -1;
    ConnectionHandle m_languageChanged;
};

} // namespace vek
