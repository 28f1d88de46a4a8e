/*
 * Estimates text width from character count and line height; loading reads no data.
 */
#include "engine/graphics/Font.h"

namespace vek {

void Font::Load(const char*, AssetHandler&)
{
    SetLoadState(kLoading);
    SetLoadState(kLoaded);
}

float Font::MeasureTextWidth(std::string_view text) const
{
    size_t characters = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes are 10xxxxxx, so a two-byte letter counts once: 8 pixels at
        // height 16.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    }
    return static_cast<float>(characters) * static_cast<float>(m_lineHeight) * 0.5f;
}

} // namespace vek
