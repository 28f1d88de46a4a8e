/*
 * Places a physical object's own texture and stretches one textured quad along each of its rope
 * segments. The constructor looks up the textures and fills in the vertex values that stay fixed;
 * Update then sets visibility, the transform and, through PlacePart, the corners and bounds of
 * each part. Parts and the object's segments are paired by index.
 */
#include "game/visual/PhysicalObjectVisual.h"
#include "game/visual/Culling.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "engine/graphics/view/MatrixMath.h"
#include "game/definitions/objects/PhysicalObjectDefinition.h"
#include "game/visual/RepeatTexture.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"
#include "game/world/entities/PhysicalObject.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// The placement's four rows of three, with (0, 0, 0, 1) as the fourth column.
fpMatrix4 PlacementMatrix(const std::array<float, 12>& rows)
{
    // The rows hold the three axes first and the translation last, matching TurnAndPlace, which
    // keeps its translation in elements 12 and 13.
    fpMatrix4 matrix;
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 3; ++column)
            matrix.m[row * 4 + column] = rows[row * 3 + column];
        matrix.m[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
    return matrix;
}

fpMatrix4 TurnAndPlace(float angle, const fpVector2& position)
{
    // Exactly 0 stays exact.
    const float c = angle == 0.0f ? 1.0f : std::cos(angle);
    const float s = angle == 0.0f ? 0.0f : std::sin(angle);
    fpMatrix4 matrix = fpMatrix4::Identity();
    matrix.m[0] = c;
    matrix.m[1] = s;
    matrix.m[4] = -s;
    matrix.m[5] = c;
    matrix.m[12] = position.x;
    matrix.m[13] = position.y;
    return matrix;
}

} // namespace

PhysicalObjectVisual::PhysicalObjectVisual(PhysicalObject& object, TextureHandler& textures,
                                           const World& world)
    : entity(&object)
{
    if (!object.TextureName.empty())
        texture = textures.GetTexture(std::string(object.TextureName.view()));
    if (!object.Definition)
        return;
    for (const PhysicalObjectDefinition::Rope& rope : object.Definition->ropes) {
        if (rope.texture.empty())
            continue;
        Part& part = parts.emplace_back();
        part.texture = textures.FindTexture(rope.texture);
        // The part stays in the list without a texture, so the parts after it keep the index that
        // Update pairs with a segment.
        if (part.texture.IsEmpty())
            continue;
        ReportAtlasedRepeatTexture(part.texture, "Ropes");
        part.tileMap = world.FindTileMapAtTile(object.GetTilePosition());
        // PlacePart later writes only x, y, u and v; the depth, the white colour and the second
        // colour keep these values.
        for (LightOverlayVertex& vertex : part.quad.vertices)
            vertex = {0.0f, 0.0f, 0.0f, ColorWhite(), 0.0f, 0.0f, 0u};
    }
}

void PhysicalObjectVisual::Update(const World& world, const fpRect& viewRect, const fpRect& marginRect)
{
    const PhysicalObject& object = *entity;
    const fpVector2 offset = world.GetTileMapDrawOffset(object);
    const RigidCharacterSimulator::CharacterRecord* record =
        world.Characters ? world.Characters->FindCharacter(object.Id) : nullptr;
    // An object without a character record, or whose record has no character, counts as visible.
    visible = true;
    if (record && record->character) {
        // A character with a light emitter is tested against marginRect instead of viewRect.
        const bool lit = RigidCharacterFactory::HasLightEmitter(*record->character);
        visible = OverlapsStrictly(record->worldBounds, lit ? marginRect : viewRect);
    }
    // The placement applies first, in the object's own space; the body's turn and position,
    // shifted by the draw offset, come after it.
    if (!texture.IsEmpty())
        transform = MultiplyMatrix4(PlacementMatrix(object.Placement),
                                    TurnAndPlace(object.Body.GetAngle(), object.Body.GetPosition() + offset));
    for (size_t i = 0; i < parts.size() && i < object.Segments.size(); ++i) {
        if (parts[i].texture.IsEmpty())
            continue;
        // A textured rope part makes the whole object visible, even when the character's box
        // failed the test above.
        visible = true;
        PlacePart(parts[i], object.Segments[i][0] + offset, object.Segments[i][1] + offset);
    }
}

void PhysicalObjectVisual::PlacePart(Part& part, const fpVector2& start, const fpVector2& end)
{
    const float length = (end - start).Length();
    const fpVector2 direction = Normalized(end - start);
    const float halfWidth = part.texture.region.width / 2.0f;
    const float height = part.texture.region.height;
    // Half the texture's width to either side of the line. From (0, 0) to (10, 0) with a width of
    // 4, side is (0, 2) and the corners are (0, 2), (10, 2), (0, -2) and (10, -2).
    const fpVector2 side = fpVector2(-direction.y, direction.x) * halfWidth;
    const float right = part.texture.region.width * part.texture.physical->inverseWidth;
    // The texture keeps its scale along the rope and runs on past the 0 to 1 range: a length of 96
    // over a height of 32 gives 1 - 3 = -2, three repeats where sampling wraps.
    const float top = height > 0.0f ? 1.0f - length / height : 1.0f;
    const std::array<fpVector2, 4> corners = {start + side, end + side, start - side, end - side};
    const std::array<fpVector2, 4> uvs = {fpVector2(0.0f, 1.0f), fpVector2(0.0f, top), fpVector2(right, 1.0f),
                                          fpVector2(right, top)};
    // Starting from a real corner rather than from zero keeps the origin out of the bounds.
    fpVector2 low = corners[0], high = corners[0];
    for (size_t i = 0; i < 4; ++i) {
        LightOverlayVertex& vertex = part.quad.vertices[i];
        vertex.x = corners[i].x;
        vertex.y = corners[i].y;
        vertex.u = uvs[i].x;
        vertex.v = uvs[i].y;
        low = fpVector2(std::min(low.x, corners[i].x), std::min(low.y, corners[i].y));
        high = fpVector2(std::max(high.x, corners[i].x), std::max(high.y, corners[i].y));
    }
    part.bounds = fpRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

} // namespace vek
