#pragma once

#include "game/menus/crew/InfoPanel.h"
#include "game/menus/crew/InfoPropertyLabels.h"

#include <string>

namespace vek {

// The info panel of a weapon ("info_weapon"): the common parts, its damage and critical texts and its
// property text.
class InfoPanelWeapon : public InfoPanel
{
public:
    static constexpr const char* kSpriteName = "info_weapon";

    explicit InfoPanelWeapon(MenuComponents* context);

    // Literal texts; markup allowed.
    void SetDamage(const std::string& damage, const std::string& critical);
    void SetProperties(const std::string& text) { m_properties.Set(text); }

private:
    Label* m_damage = nullptr;
    Label* m_critical = nullptr;
    InfoPropertyLabels m_properties;
};

} // namespace vek
