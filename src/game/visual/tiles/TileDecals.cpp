/*
 * Turns a placed picture or animated character into a decal with a culling rectangle, and finds
 * the decals that a view overlaps. Both builders work in map-local pixels, take the box of the
 * placed shape and pass it through GetDepthCullRect; when the asset cannot be had they return
 * false and leave the output untouched. TileLayerVisual::BuildDecals calls them, then puts the
 * bounds into Box2D trees measured in metres. QueryDecals later brings a view into that same space
 * and reads the record indices back from the proxies.
 */
#include "game/visual/tiles/TileDecals.h"

#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/visual/Culling.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/entities/Entity.h"
#include "game/world/tilemap/TileMap.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vek {

namespace {

constexpr float kPositiveDepthSpread = 0.65f;
constexpr float kNegativeDepthSpread = 0.5f;

// Works on integers with alpha in the top byte, and each division rounds down. For 0x80FF4020 the
// alpha is 128, so the channels 0xFF, 0x40 and 0x20 become 128, 32 and 16, giving 0x80802010.
// Halving gives 0x80401008: the alpha itself is not halved.
uint32_t Premultiplied(uint32_t colour, bool halved)
{
    const uint32_t a = colour >> 24;
    uint32_t packed = a << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t channel = a * ((colour >> shift) & 0xFFu) / 255u;
        if (halved)
            channel /= 2u;
        packed |= channel << shift;
    }
    return packed;
}

} // namespace

void QueryDecals(const b2DynamicTree& tree, const fpRect& view, const fpVector2& drawPosition,
                 std::vector<int32_t>& hits)
{
    struct Collector
    {
        const b2DynamicTree& tree;
        std::vector<int32_t>& hits;
        bool QueryCallback(int32_t proxy)
        {
            hits.push_back(static_cast<int32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(proxy))));
            return true;
        }
    } collector{tree, hits};
    b2AABB box;
    // Must equal the scale that the trees were built with in TileLayerDecals.cpp. A view edge at
    // 1200 with the draw position at 600 is 600 map-local pixels, which is 5 metres.
    constexpr float kMetresPerPixel = 1.0f / 120.0f;
    box.lowerBound.Set((view.x - drawPosition.x) * kMetresPerPixel,
                       (view.y - drawPosition.y) * kMetresPerPixel);
    box.upperBound.Set((view.Right() - drawPosition.x) * kMetresPerPixel,
                       (view.Bottom() - drawPosition.y) * kMetresPerPixel);
    tree.Query(&collector, box);
}

fpRect GetDepthCullRect(const fpRect& screen, const fpRect& rect, float depth)
{
    // On a 1920 by 1080 screen a depth of 100 gives m = 65: the rectangle moves 65 left and
    // 36.5625 up, and gains 130 in width and 73.125 in height. The centre stays where it was.
    const float aspect = screen.height > 0.0f ? screen.width / screen.height : 1.0f;
    const float m = depth > 0.0f ? kPositiveDepthSpread * depth : kNegativeDepthSpread * depth;
    return fpRect(rect.x - m, rect.y - m / aspect, rect.width + 2.0f * m, rect.height + 2.0f * m / aspect);
}

int32_t EnvironmentNumberAt(const TileMap& map, const fpVector2& point)
{
    const TileMapLayer* layer = map.GetForegroundLayer();
    if (!layer)
        return 0;
    const uint32_t room =
        layer->GetRoomIndex(iVector2(FloorToTile(point.x / 120.0f), FloorToTile(point.y / 60.0f)));
    return room < map.rooms.size() ? std::clamp(map.rooms[room].environmentIndex, 0, 255) : 0;
}

bool MakeSpriteDecal(const std::string& name, TextureHandler& textures, int32_t order,
                     const DecalPlacement& placement, uint32_t colour, uint8_t slot, bool lightLayer,
                     const fpRect& screen, SpriteDecal& out)
{
    const Texture texture = textures.GetTexture(name);
    if (!texture.physical)
        return false;
    const fpRect& region = texture.region;
    const float c = std::cos(placement.rotation), s = std::sin(placement.rotation);
    const fpVector2 scale = placement.scale;
    // Upper left, lower left, upper right, lower right; the us and vs arrays below follow the same
    // order.
    const float corners[4][2] = {
        {0.0f, 0.0f}, {0.0f, region.height}, {region.width, 0.0f}, {region.width, region.height}};
    const float iw = texture.physical->inverseWidth, ih = texture.physical->inverseHeight;
    const float us[] = {region.x * iw, region.x * iw, region.Right() * iw, region.Right() * iw};
    const float vs[] = {region.y * ih, region.Bottom() * ih, region.y * ih, region.Bottom() * ih};
    const uint32_t packed = Premultiplied(colour, lightLayer);
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (size_t i = 0; i < 4; ++i) {
        // The origin is taken off in unscaled picture pixels, then come scale, rotation and
        // position, in that order. A 40 by 20 region with origin (20, 10), scale 2 and no rotation
        // at (100, 50) runs from (60, 30) to (140, 70).
        const float qx = corners[i][0] - placement.origin.x, qy = corners[i][1] - placement.origin.y;
        const float x = qx * scale.x * c - qy * scale.y * s + placement.position.x;
        const float y = qx * scale.x * s + qy * scale.y * c + placement.position.y;
        out.quad.vertices[i] = LightOverlayVertex{x, y, placement.depth, packed, us[i], vs[i], slot};
        // The first corner seeds the box. Starting from the zeros above would stretch the box of a
        // distant decal to the map's origin.
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    out.texture = texture;
    out.bounds = GetDepthCullRect(screen, fpRect(left, top, right - left, bottom - top), placement.depth);
    out.order = order;
    out.depth = placement.depth;
    return true;
}

bool MakeCharacterDecal(const std::string& name, RigidCharacterFactory& factory, int32_t order,
                        const DecalPlacement& placement, uint32_t colour, bool lightLayer,
                        const std::string& animation, float timeScale, const fpRect& screen,
                        CharacterDecal& out)
{
    std::shared_ptr<RigidCharacter> character = factory.Create(name);
    if (!character)
        return false;
    character->scale = placement.scale;
    character->rotation = placement.rotation;
    character->depth = placement.depth;
    const auto channel = [&](int shift) {
        const float value = static_cast<float>((colour >> shift) & 0xFFu);
        // Rounds down like the integer halving of a sprite's colour, so 255 becomes 127. Unlike
        // there, the alpha is not multiplied in.
        return (lightLayer ? std::floor(value / 2.0f) : value) / 255.0f;
    };
    character->tint = Color4(channel(0), channel(8), channel(16), static_cast<float>(colour >> 24) / 255.0f);
    character->position = placement.position;
    if (character->GetDefinition().GetData().clips.size() > 1 && !animation.empty()) {
        AnimationPlayRequest request;
        request.clipName = animation;
        request.playMode = kPlayLoop;
        request.speed = timeScale;
        character->GetAnimationPlayer().Play(request);
    }
    // Comes after the placement and the clip are set and before the bounds are read, with no time
    // passing. The environment number and the proxy are left for the caller to fill in.
    character->Update(0.0f);
    // The shapes' box already stands at the character's position.
    out.bounds = GetDepthCullRect(screen, character->GetBounds(-1), placement.depth);
    out.character = std::move(character);
    out.position = placement.position;
    out.order = order;
    return true;
}

} // namespace vek
