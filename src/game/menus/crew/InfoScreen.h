#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"
#include "game/menus/crew/InfoPanel.h"

#include <memory>
#include <string>

namespace vek {

class GameSession;
class ItemDefinition;
class InfoPanelCrew;
class InfoPanelMisc;
class InfoPanelUtility;
class InfoPanelWeapon;

// The details of what a host menu has focused, by name: a crew member, a weapon compared with another, a
// utility, a treasure, hat or loot item, or an empty-slot placeholder, each in its own info panel. Covers
// screen 0 with the menus' top background. The host forwards input, update and draw, and leaves its own
// widgets undrawn while IsSubMenuOpen (the crew panel's ability menu). Main thread only.
class InfoScreen : public MenuItem
{
public:
    // The session outlives the screen.
    InfoScreen(MenuComponents* context, GameSession& session);
    ~InfoScreen() override;

    // Shows the thing of that name, compared with compareName where both are weapons. Nothing when both
    // names are the ones shown already, unless force is set.
    void BuildItemInfo(const std::string& name, const std::string& compareName, bool force);
    // The persona's icon as the current panel's portrait; none for a name without a persona.
    void SetOwner(const std::string& persona);
    // For a crew member: opens its ability menu.
    void OpenPanelDetails();
    bool IsSubMenuOpen() const;

    void ShowNoCrew();
    void ShowEmptyUtility();
    void ShowEmptyHat();
    void ShowEmptySlot();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    // Every panel loads its pictures through it.
    void SetImageLoader(const InfoPanel::ImageLoader& loader);

    InfoPanel* GetCurrentPanel() const { return m_current; }
    InfoPanelCrew& GetCrewPanel() const { return *m_crew; }
    InfoPanelWeapon& GetWeaponPanel() const { return *m_weapon; }
    InfoPanelUtility& GetUtilityPanel() const { return *m_utility; }
    InfoPanelMisc& GetMiscPanel() const { return *m_misc; }
    const Texture& GetBackground() const { return m_background; }

private:
    bool ShowCrew(const std::string& name);
    bool ShowWeapon(const std::string& name, const std::string& compareName);
    bool ShowUtility(const std::string& name);
    bool ShowMisc(const std::string& name);
    // The item's common texts, and the panel made current.
    void FillItemPanel(InfoPanel& panel, const ItemDefinition& item, const std::string& shownName,
                       int32_t value);
    void ShowNothing();
    void ShowPlaceholder(InfoPanel& panel, const char* nameId, const char* descriptionId, const char* image);
    void MakeCurrent(InfoPanel& panel);

    GameSession* m_session;
    Texture m_background;
    std::string m_shownName;
    std::string m_compareName;
    std::shared_ptr<InfoPanelCrew> m_crew;
    std::shared_ptr<InfoPanelWeapon> m_weapon;
    std::shared_ptr<InfoPanelUtility> m_utility;
    std::shared_ptr<InfoPanelMisc> m_misc;
    InfoPanel* m_current = nullptr;
};

} // namespace vek
