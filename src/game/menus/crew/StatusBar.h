#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/ui/menus/MenuItem.h"

#include <string>

namespace vek {

class Label;
class World;

// The bar at the top of the in-mission screens, the widget type "statusbar": the money the HUD counts up
// in "label_money" and an info line in "label_info" that pulses toward red. Either label may be absent.
// Built in a context without a battle (the front end's) it shows no money. Main thread only.
class StatusBar : public MenuItem
{
public:
    StatusBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~StatusBar() override;

    // A literal text; empty for no info. A new text switches the bar to "active" and restarts its
    // animation; the same text again changes nothing.
    void SetInfoText(const std::string& text);
    const std::string& GetInfoText() const { return m_infoText; }

    void Update(const UpdateInfo& info) override;

private:
    void UpdateMoney();
    void UpdatePulse(double now);

    World* m_world = nullptr;
    Label* m_moneyLabel = nullptr;
    Label* m_infoLabel = nullptr;
    int m_shownMoney = 0;
    bool m_moneyShown = false;
    std::string m_infoText;
    Color4 m_baseColor = Color4White();
    bool m_pulseEnabled = true;
    bool m_pulseStarted = false;
    double m_pulseStart = 0.0;
};

} // namespace vek
