#pragma once

#include "engine/graphics/sprites/SpriteDefinition.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

// The top-level sprites of one "spriteset.dat", in file order, with every Use copy resolved.
struct SpriteSetData
{
    std::vector<std::shared_ptr<const SpriteNodeDefinition>> sprites;
    std::unordered_map<std::string, size_t> byName;
};

// Image names to textures; an empty texture is an unknown image.
using SpriteTextureResolver = std::function<Texture(const std::string& name)>;

struct SpriteSetLimits
{
    static constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
    static constexpr size_t kMaxSprites = 4096;
    static constexpr size_t kMaxNodes = 65536;
    static constexpr int32_t kMaxDepth = 32;
    static constexpr int32_t kMaxUseDepth = 8;
    static constexpr int32_t kMaxFrames = 36000;
    static constexpr size_t kMaxKeys = 262144;
    static constexpr size_t kMaxAnimations = 256;
    static constexpr size_t kMaxShapes = 64;
    static constexpr size_t kMaxPoints = 64;
    static constexpr size_t kMaxNameLength = 255;
    static constexpr size_t kMaxAtlasPages = 256;
};

// Throws AssetLoadError "<file>:<line>: <problem>", file being the label (such as
// "Menus/game_menus/spriteset.dat"). Unknown images and unknown names are logged, not thrown.
SpriteSetData ReadSpriteSet(std::string_view text, const std::string& label,
                            const SpriteTextureResolver& resolve);

// The page names of an "atlas.lst"; throws AssetLoadError "<file>:<line>: ..." when a page is not in
// `knownPages` or there are too many.
std::vector<std::string> ReadAtlasList(std::string_view text, const std::string& label,
                                       const std::function<bool(const std::string&)>& knownPage);

} // namespace vek
