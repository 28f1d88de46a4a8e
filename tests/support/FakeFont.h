#pragma once

#include "engine/graphics/text/Font.h"
#include "engine/graphics/textures/PhysicalTexture.h"

#include <memory>
#include <string>

namespace vek::test {

// A font whose every glyph, space included, is a quad `advance` wide and `lineHeight` high at the pen, so
// layouts are predictable: printable ASCII, Latin-1, Latin Extended-A, the kana block and U+FFFD, on one
// page of 256 x 256 texels. Code points outside those have no glyph.
inline std::shared_ptr<Font> MakeFakeFont(int32_t advance = 10, int32_t lineHeight = 20,
                                          const std::string& name = "fake")
{
    FontFileData data;
    data.lineHeight = lineHeight;
    data.base = lineHeight * 3 / 4;
    data.scaleW = 256;
    data.scaleH = 256;
    data.pageFiles = {"fake_0.png"};
    data.pageLines = {1};
    auto add = [&](uint32_t first, uint32_t last) {
        for (uint32_t code = first; code <= last; ++code)
            data.glyphs[code] = FontGlyphRecord{0, 0, advance, lineHeight, 0, 0, advance, 0};
    };
    add(32, 126);
    add(160, 0x17F);
    add(0x3040, 0x30FF);
    add(0xFFFD, 0xFFFD);
    Texture page{std::make_shared<PhysicalTexture>("", 256, 256), fpRect(0.0f, 0.0f, 256.0f, 256.0f),
                 const_string_ref("fake_0")};
    return std::make_shared<Font>(name, std::move(data), std::vector<Texture>{page});
}

} // namespace vek::test
