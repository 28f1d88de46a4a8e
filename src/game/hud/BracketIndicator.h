#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/MenuItem.h"

#include <memory>

namespace vek {

class Indicator;

// The layout part "bracketindicator": a bracket at the outer end of a bar of icons, with the glyphs of its
// "action" attribute on the bracket's outer side. A node mirrored by a negative y scale turns it around.
class BracketIndicator final : public MenuItem
{
public:
    BracketIndicator(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~BracketIndicator() override;

    // The glyph row's box; zero without an indicator.
    fpRect GetBounds() const;
    // Puts the bracket beside a bar's end point at the bar's scale.
    void Place(const fpVector2& point, float scale);
    // The glyphs follow the node's alpha from the next update.
    void SetDimmed(bool dimmed);

    // Offers the input to the glyphs; never consumes.
    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    Indicator* GetIndicator() const { return m_indicator.get(); }
    float GetMirrorSign() const { return m_mirror; }

private:
    void PlaceIndicator(float dt);

    Panel* m_bracketPanel = nullptr;
    std::shared_ptr<Indicator> m_indicator;
    float m_mirror = 1.0f;
};

} // namespace vek
