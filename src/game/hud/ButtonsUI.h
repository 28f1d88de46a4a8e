#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/ui/menus/Menu.h"
#include "game/hud/GameUIComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class Indicator;
class World;

// One input hint: the glyphs of an action expression with a label.
struct ButtonHint
{
    // Drawn as it is, not localised.
    std::string label;
    std::string action;
    int32_t alignment = 0;
    // The hint's centre in layout mode 3: world pixels while the hints follow the world, else screen pixels.
    fpVector2 position;
    float scale = 1.0f;

    bool operator==(const ButtonHint&) const = default;
};

// The panel of input hints ("ui_buttons" of "UI/ui"). Hints fade in, stay while their callers keep sending
// them and fade out shortly after; a different list fades the old one out before it is built.
class ButtonsUI final : public Menu
{
public:
    // Layout modes: 0 a column, 1 a row, 2 a column at the right edge, 3 each at its position, 4 a column on
    // the anchor.
    enum LayoutMode : int32_t
    {
        kColumn = 0,
        kRow = 1,
        kRightColumn = 2,
        kOwnPositions = 3,
        kAnchoredColumn = 4,
    };

    explicit ButtonsUI(GameUIComponents* context);
    ~ButtonsUI() override;

    void SetHints(const std::vector<ButtonHint>& list, int32_t layoutMode);
    // Style 0 switches at once and never times out; any other fades.
    void SetHintsWithStyle(const std::vector<ButtonHint>& list, int32_t layoutMode, int32_t hintStyle);
    void SetHintsWithStyleAndDuration(const std::vector<ButtonHint>& list, int32_t layoutMode,
                                      int32_t hintStyle, float seconds);
    void SetAnchor(const fpVector2& point);
    // Drops the shown indicators at once; the list stays, so sending it again rebuilds.
    void ClearShownHints();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    const std::vector<ButtonHint>& GetHints() const { return m_hints; }
    const std::vector<std::shared_ptr<Indicator>>& GetIndicators() const { return m_indicators; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetStyle() const { return m_style; }
    float GetKeepAlive() const { return m_keepAlive; }
    float GetFade() const { return m_fade; }
    const fpVector2& GetAnchor() const { return m_anchor; }
    int32_t GetRebuilds() const { return m_rebuilds; }

private:
    bool DiffersFromShown(const std::vector<ButtonHint>& list) const;
    void UpdateFade(float dt);
    void Rebuild();
    void Layout();
    void PlaceColumn(const fpVector2& centre);
    bool FollowsWorld() const;

    World& m_world;
    std::vector<ButtonHint> m_hints;
    bool m_dirty = false;
    int32_t m_style = 1;
    std::vector<std::shared_ptr<Indicator>> m_indicators;
    float m_keepAlive = 0.0f;
    float m_fade = 0.0f;
    int32_t m_mode = kColumn;
    int32_t m_pendingMode = kColumn;
    fpVector2 m_anchor;
    MenuItem* m_panel = nullptr;
    int32_t m_rebuilds = 0;
};

} // namespace vek
