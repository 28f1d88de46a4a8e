#pragma once

#include "engine/graphics/textures/Texture.h"
#include "engine/ui/widgets/Button.h"

#include <string>

namespace vek {

// One slot of the profile and difficulty menus: a button made from a top-level sprite of its menu's
// layout file ("profile_slot", "difficulty_slot"), with an optional icon drawn over its part "panel_icon".
// (The profile list's own slot record is ProfileSlot; this is its button.) Main thread only.
class ProfileSlotButton : public Button
{
public:
    static constexpr const char* kIconPanel = "panel_icon";

    // Without art, logged, when the file lacks the sprite.
    ProfileSlotButton(MenuComponents* context, MenuItem* parent, const std::string& file,
                      const std::string& spriteName);

    // The button, then the icon centred on its panel at its natural size times the "default" menu
    // definition's "UITextureScale", tinted with the panel's colour.
    void Draw(DrawContext& context) override;

    // From the texture cache; a name it does not know leaves the slot without an icon.
    void SetIcon(const std::string& textureName);
    const Texture& GetIcon() const { return m_icon; }

private:
    ProfileSlotButton(MenuComponents* context, MenuItem* parent, SpritePtr tree);

    Texture m_icon;
};

} // namespace vek
