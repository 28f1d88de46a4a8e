/*
 * Writes the weapon panel's damage and critical texts as they are handed over; a label that was
 * not found is null and its text is skipped.
 */
#include "game/menus/crew/InfoPanelWeapon.h"

#include "engine/ui/widgets/Label.h"

namespace vek {

InfoPanelWeapon::InfoPanelWeapon(MenuComponents* context)
    : InfoPanel(context, kSpriteName), m_damage(FindChild<Label>("label_damage_value")),
      m_critical(FindChild<Label>("label_critical_value")), m_properties(*this)
{
}

void InfoPanelWeapon::SetDamage(const std::string& damage, const std::string& critical)
{
    if (m_damage)
        m_damage->SetText(damage);
    if (m_critical)
        m_critical->SetText(critical);
}

} // namespace vek
