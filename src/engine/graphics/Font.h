#pragma once

#include "engine/runtime/Asset.h"

#include <cstdint>
#include <string_view>

namespace vek {

// A font asset ("Font"). Until the renderer exists it has no glyphs: every character is half a line
// height wide.
class Font : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;

    // Pixels.
    int32_t GetLineHeight() const { return m_lineHeight; }
    // Pixels, for UTF-8 text.
    float MeasureTextWidth(std::string_view text) const;

private:
    int32_t m_lineHeight = 16;
};

} // namespace vek
