#pragma once

#include "engine/foundation/archive/Variant.h"
#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/Menu.h"

#include <memory>

namespace vek {

class Frame;
class MiniMapRenderer;
class Panel;

// The screen framing the battle's minimap ("Menus/minimap", "menu_minimap"): hidden, compact (the small
// panel, the map inactive, a tap belongs to the HUD) or expanded (the big panel inside a nine-slice frame,
// the map active for dragging). "Game.Minimap" switches it on and off. The game shows one screen, so the
// menu never moves to a second one. Main thread only.
class MiniMapMenu : public Menu
{
public:
    static constexpr const char* kSetting = "Game.Minimap";
    static constexpr float kFadeSeconds = 0.5f;

    explicit MiniMapMenu(MenuComponents* context);
    ~MiniMapMenu() override;

    // Compact and expanded in turn; hidden, it comes back compact.
    void Toggle();
    void Collapse();
    // While set the menu stays compact; setting it collapses an expanded menu.
    void SetForcedCompact(bool compact);
    // Fades the menu out over half a second, and back in when cleared.
    void SetFaded(bool faded) { m_faded = faded; }

    bool IsExpanded() const { return m_expanded; }
    bool IsCompactShown() const { return !hidden && m_compactPanel && !m_expanded; }
    bool IsPanning() const;
    MiniMapRenderer* GetMap() const { return m_map; }
    // Where the frame is drawn; empty without one.
    fpRect GetFrameRect() const;

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

private:
    // Compact: the children named "small" shown, the others hidden; expanded the reverse; the map always.
    void ApplyViewRule(bool compact);
    void OnSettingChanged(bool on);
    static bool IsSettingOn();
    void SetAlpha(float alpha);

    bool m_expanded = true;
    bool m_forcedCompact = false;
    bool m_faded = false;
    float m_fadeTimer = 0.0f;
    MiniMapRenderer* m_map = nullptr;
    Panel* m_compactPanel = nullptr;
    Panel* m_expandedPanel = nullptr;
    std::unique_ptr<Frame> m_frame;
    ConnectionHandle m_settingConnection;
};

} // namespace vek
