#pragma once

#include <string>

namespace vek {

class Font;
class MenuItem;
struct MenuItemDesc;

// The font, scaling and alignment a text part's attributes give: "font", or the "settings" row of the
// text settings (whose "Font", when set, wins), and "textalign". An unknown row is logged with the part.
struct TextAttributes
{
    // Null for an unknown font or without a font registry.
    Font* font = nullptr;
    float baseScale = 1.0f;
    float minimumScale = 1.0f;
    int attempts = 0;
    int alignment = 0;

    static TextAttributes Read(const MenuItem& item, const MenuItemDesc& desc);
};

} // namespace vek
