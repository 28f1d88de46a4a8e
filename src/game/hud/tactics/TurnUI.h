#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/menus/MenuItem.h"

#include <set>
#include <string>
#include <unordered_map>

namespace vek {

class Label;
class World;

// The banner of the tactics screen that announces whose turn begins ("ui_turn"): the faction's name and
// icon, brought in by "intro", held by a looping "idle" and taken away by "outro". A fading faction's icon
// and name go between 3 and 4 s into the banner, eleven times sooner while the player's member acts.
class TurnUI final : public MenuItem
{
public:
    static constexpr float kFadeStart = 3.0f;
    // Extra banner time per second while the current member performs an action of its own.
    static constexpr float kActingSpeedUp = 10.0f;

    struct FactionLook
    {
        Texture icon;
        bool fade = false;
    };

    // The tree is owned by the banner.
    TurnUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* layoutNode);
    ~TurnUI() override;

    // Starts the banner for a faction; an empty name lets it leave.
    void SetTurnText(const std::string& faction);

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;
    void OnAnimationFinished(const std::string& name) override;

    const std::string& GetShownFaction() const { return m_shown; }
    float GetBannerTime() const { return m_time; }
    Label* GetLabel() const { return m_label; }
    MenuItem* GetIconPanel() const { return m_icon; }

private:
    World* m_world = nullptr;
    Label* m_label = nullptr;
    MenuItem* m_icon = nullptr;
    std::string m_pending;
    std::string m_shown;
    float m_time = 0.0f;
    std::unordered_map<std::string, FactionLook> m_factions;
    // Names without a definition already logged.
    std::set<std::string> m_unknown;
};

} // namespace vek
