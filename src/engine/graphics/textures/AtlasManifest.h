#pragma once

#include "engine/foundation/math/iRect.h"
#include "engine/graphics/textures/TextureDescription.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// The atlas manifest "Atlases/atlases.map": its pages and the packed rectangle of every texture in them.
struct AtlasManifest
{
    static constexpr const char* kPath = "Atlases/atlases.map";
    static constexpr size_t kMaxFileSize = 8u * 1024u * 1024u;
    static constexpr size_t kMaxLineLength = 1024;
    static constexpr size_t kMaxPages = 256;
    static constexpr size_t kMaxEntries = 65536;
    static constexpr int32_t kMaxSide = 4096;

    struct Page
    {
        std::string name;
        int32_t width = 0;
        int32_t height = 0;
        bool linear = true;
        TextureFormatType format = kTextureFormatRgba8;
        bool premultiplied = true;
    };

    // The original image's size and where the packed pixels sit in it.
    struct Trim
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t originalWidth = 0;
        int32_t originalHeight = 0;
    };

    struct Entry
    {
        // Normalised.
        std::string name;
        size_t page = 0;
        // Page texels.
        iRect rect;
        std::optional<Trim> trim;
        int32_t line = 0;
    };

    std::vector<Page> pages;
    std::vector<Entry> entries;
    // Normalised name -> index into entries.
    std::unordered_map<std::string, size_t> byName;

    // Throws CheckReleaseError "atlases.map:<line>: <problem>" for a malformed manifest.
    static AtlasManifest Parse(std::string_view text);
    const Entry* Find(const std::string& normalisedName) const;
};

} // namespace vek
