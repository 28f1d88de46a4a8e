#pragma once

#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"
#include "game/visual/tiles/TextureSpan.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class b2DynamicTree;

namespace vek {

class RigidCharacter;
class RigidCharacterFactory;
class TextureHandler;
class TileMap;
struct TileLayerVisual;

// A placed picture of a layer, built once: its quad in map-local pixels.
struct SpriteDecal
{
    TileQuad quad;
    Texture texture;
    // Culling rectangle, grown for the depth.
    fpRect bounds;
    int32_t order = 0;
    float depth = 0.0f;
};

// A placed animated character of a layer.
struct CharacterDecal
{
    std::shared_ptr<RigidCharacter> character;
    // Map-local pixels.
    fpVector2 position;
    fpRect bounds;
    int32_t order = 0;
    int32_t environmentNumber = 0;
    // In the layer's character tree.
    int32_t proxy = -1;
};

// One decal of a layer; its index is the user value of the decal's proxy in its tree.
struct DecalRecord
{
    const SpriteDecal* sprite = nullptr;
    CharacterDecal* character = nullptr;
};

// Where a decal item stands: its own origin, scale and rotation (radians), at position and depth.
struct DecalPlacement
{
    fpVector2 position;
    fpVector2 scale{1.0f, 1.0f};
    fpVector2 origin;
    float rotation = 0.0f;
    float depth = 0.0f;
};

// The record indices of a decal tree's proxies that a draw-space view overlaps, appended in the tree's order.
void QueryDecals(const b2DynamicTree& tree, const fpRect& view, const fpVector2& drawPosition,
                 std::vector<int32_t>& hits);

// The proxies of the hit character decals follow their decals' bounds.
void MoveDecalProxies(const TileLayerVisual& layer, const std::vector<int32_t>& hits);

// A rectangle grown by 0.65 per unit of positive depth (shrunk by 0.5 per unit of negative), vertically by
// the screen's aspect; a screen without height counts as square.
fpRect GetDepthCullRect(const fpRect& screen, const fpRect& rect, float depth);

// The environment number of the foreground room under a map-local point; 0 outside the layer.
int32_t EnvironmentNumberAt(const TileMap& map, const fpVector2& point);

// False when the texture has no physical texture. The colour is premultiplied, halved on a light layer;
// colour2 is the slot.
bool MakeSpriteDecal(const std::string& name, TextureHandler& textures, int32_t order,
                     const DecalPlacement& placement, uint32_t colour, uint8_t slot, bool lightLayer,
                     const fpRect& screen, SpriteDecal& out);

// False when the character does not exist. A named clip plays, looping, only for a character with more
// than one clip.
bool MakeCharacterDecal(const std::string& name, RigidCharacterFactory& factory, int32_t order,
                        const DecalPlacement& placement, uint32_t colour, bool lightLayer,
                        const std::string& animation, float timeScale, const fpRect& screen,
                        CharacterDecal& out);

} // namespace vek
