#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/textures/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

// The values of one keyframe, every attribute filled in (a left-out one takes the previous key's).
struct SpriteKey
{
    int32_t frame = 0;
    fpVector2 position;
    float z = 0.0f;
    fpVector2 scale{1.0f, 1.0f};
    // Degrees.
    float rotation = 0.0f;
    // Not premultiplied.
    Color4 color = Color4White();
    bool visible = true;
    // Empty: the node shows no image.
    Texture image;
    // Numbers blend toward the next key; else they hold until it.
    bool linear = true;
};

struct SpriteAnimation
{
    std::string name;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
};

enum SpriteShapeType : int32_t
{
    kSpriteShapePoint = 1,
    kSpriteShapeLine = 2,
    kSpriteShapePolygon = 3,
};

struct SpriteShape
{
    std::string name;
    SpriteShapeType type = kSpriteShapePolygon;
    std::vector<fpVector2> points;
    Color4 color = Color4White();
    // Node frames during which the shape exists.
    int32_t firstFrame = 0;
    int32_t lastFrame = INT32_MAX;
};

// One node of a sprite set as read; Use copies are resolved, so a tree is complete. Immutable once read.
struct SpriteNodeDefinition
{
    std::string name;
    int32_t frames = 1;
    float frameRate = 30.0f;
    bool loop = true;
    // The parent's frames in which the node shows.
    int32_t showFirst = 0;
    int32_t showLast = INT32_MAX;
    fpVector2 pivot;
    fpVector2 imageScale{1.0f, 1.0f};
    bool additive = false;
    // Ascending frames; at least one.
    std::vector<SpriteKey> keys;
    std::vector<SpriteAnimation> animations;
    std::vector<SpriteShape> shapes;
    std::vector<std::shared_ptr<const SpriteNodeDefinition>> children;
};

} // namespace vek
