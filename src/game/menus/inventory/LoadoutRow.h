#pragma once

#include "engine/graphics/sprites/Sprite.h"
#include "engine/ui/menus/MenuItem.h"
#include "game/menus/inventory/LoadoutRules.h"

#include <array>
#include <cstdint>
#include <memory>

namespace vek {

class LoadoutButton;
class MenuNavigation;
class RigidCharacterFactory;

// One crew place of the loadout menu: the crew member and what it carries, as five slot buttons in slot
// order, on the sprite "loadout_row", which plays "active" while the row is selected and "idle" else.
// Main thread only.
class LoadoutRow : public MenuItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kSpriteName = "loadout_row";
    static constexpr const char* kButtonNames[kSlotCount] = {"loadoutbutton_crew", "loadoutbutton_weapon",
                                                             "loadoutbutton_utility1",
                                                             "loadoutbutton_utility2", "loadoutbutton_hat"};

    // factory: not owned, may be null. A sprite without the five buttons gets buttons of its own.
    LoadoutRow(MenuComponents* context, MenuItem* parent, RigidCharacterFactory* factory);
    ~LoadoutRow() override;

    LoadoutButton& GetButton(int32_t slot) const { return *m_buttons[static_cast<size_t>(slot)]; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const override { return m_selected; }

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;

    // The crew member placed here; 0 for an empty place.
    uint32_t crewId = 0;
    std::unique_ptr<MenuNavigation> navigation;

private:
    LoadoutRow(MenuComponents* context, MenuItem* parent, SpritePtr tree, RigidCharacterFactory* factory);

    std::array<LoadoutButton*, kSlotCount> m_buttons{};
    bool m_selected = false;
    // What the row's animation shows; none before its first update.
    int32_t m_shownSelected = -1;
};

} // namespace vek
