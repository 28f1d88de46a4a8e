// Arbitrary text as a "spriteset.dat": reading must either throw the reader's own error or give trees
// within the limits whose keys ascend inside their frames, and whose sprites build and update.
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <cstdlib>
#include <string_view>

namespace {

// Returns the number of nodes in the subtree, node itself included, so the caller can add up whole
// trees. The root has depth 0, so a tree may have at most kMaxDepth levels.
size_t CheckNode(const vek::SpriteNodeDefinition& node, int32_t depth)
{
    if (depth >= vek::SpriteSetLimits::kMaxDepth || node.frames < 1 || node.keys.empty())
        std::abort();
    // Frames must strictly ascend, so two keys on one frame abort too: with 4 frames, keys at 0
    // and 3 pass, while 0 and 4 or 2 and 2 do not.
    for (size_t i = 0; i < node.keys.size(); ++i)
        if (node.keys[i].frame >= node.frames || (i > 0 && node.keys[i].frame <= node.keys[i - 1].frame))
            std::abort();
    size_t nodes = 1;
    for (const auto& child : node.children)
        nodes += CheckNode(*child, depth + 1);
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        // The callback answers every texture request with a default Texture, so no image file is
        // needed.
        const vek::SpriteSetData set =
            vek::ReadSpriteSet(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz",
                               [](const std::string&) { return vek::Texture(); });
        size_t nodes = 0;
        for (const auto& sprite : set.sprites)
            nodes += CheckNode(*sprite, 0);
        // The node limit covers the set as a whole, which is why the counts are summed over its
        // sprites first.
        if (nodes > vek::SpriteSetLimits::kMaxNodes || set.sprites.size() > vek::SpriteSetLimits::kMaxSprites)
            std::abort();
        vek::QuadBatch batch(16);
        for (const auto& definition : set.sprites) {
            const vek::SpritePtr sprite(new vek::Sprite(definition, nullptr, nullptr));
            sprite->Update(0.25f);
            sprite->Draw(batch);
            batch.Reset();
        }
    } catch (const vek::AssetLoadError&) {
    }
    return 0;
}
