#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/textures/Texture.h"
#include "game/menus/crew/LayoutSpriteItem.h"

#include <cstdint>
#include <string>

namespace vek {

struct PersonaState;

// The ability menu's top panel ("menu_ability_top" of "Menus/game_menus"): the focused ability's icon,
// name, level, overview and description, and the crew member's portrait, class, level and experience.
// Main thread only.
class AbilityMenuTop : public LayoutSpriteItem
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kLayoutName = "menu_ability_top";

    explicit AbilityMenuTop(MenuComponents* context);

    void ShowAbility(const PersonaState& state, const_string_ref perk, const_string_ref category,
                     int32_t level);

    // The lines of the perk's cooldown, uses and charges, each ending in "\n", or the passive line; and
    // how many there are.
    struct Overview
    {
        std::string text;
        int lines = 0;
    };
    static Overview BuildOverview(const_string_ref perk);

    void Draw(DrawContext& context) override;

    const_string_ref GetPerk() const { return m_perk; }
    const Texture& GetIcon() const { return m_icon; }
    const Texture& GetPortrait() const { return m_portrait; }

private:
    MenuItem* m_iconPanel = nullptr;
    MenuItem* m_portraitPanel = nullptr;
    Texture m_icon;
    Texture m_portrait;
    Texture m_background;
    const_string_ref m_perk;
};

} // namespace vek
