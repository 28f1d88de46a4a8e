#pragma once

#include "engine/graphics/textures/Texture.h"
#include "game/menus/crew/LayoutSpriteItem.h"

#include <string>

namespace vek {

class Label;

// One item of the crew panel's attribute row ("attribute_item" of "Menus/info"): an icon and its value.
// Main thread only.
class InfoPanelAttribute : public LayoutSpriteItem
{
public:
    static constexpr const char* kSpriteName = "attribute_item";

    explicit InfoPanelAttribute(MenuComponents* context);

    // The text as written; the icon loads at once.
    void Set(const std::string& icon, const std::string& text);

    void Draw(DrawContext& context) override;

    const Texture& GetIcon() const { return m_icon; }

private:
    Label* m_label = nullptr;
    MenuItem* m_iconPanel = nullptr;
    Texture m_icon;
};

} // namespace vek
