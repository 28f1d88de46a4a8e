// Arbitrary bytes as a ".fnt" file: the reader either refuses them with AssetLoadError or returns data
// whose every glyph lies inside its page and every kerning pair names two glyphs.
#include "engine/graphics/text/FontFile.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > vek::kFontFileMaxBytes)
        return 0;
    try {
        const vek::FontFileData font =
            vek::ParseFontFile("fuzz.fnt", std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& [code, glyph] : font.glyphs) {
            if (glyph.x < 0 || glyph.y < 0 || glyph.x + glyph.width > font.scaleW ||
                glyph.y + glyph.height > font.scaleH || glyph.page < 0 ||
                glyph.page >= static_cast<int32_t>(font.pageFiles.size()))
                std::abort();
        }
        for (const auto& [key, amount] : font.kernings) {
            if (!font.glyphs.contains(static_cast<uint32_t>(key >> 32)) ||
                !font.glyphs.contains(static_cast<uint32_t>(key & 0xFFFFFFFFu)))
                std::abort();
        }
    } catch (const vek::AssetLoadError&) {
    }
    return 0;
}
