/*
 * Builds textured rectangles and ribbons on the CPU and hands the finished quads to an IQuadSink.
 * The ribbon first computes a normal per segment, then widens each segment by offsets at its two
 * ends, so a joint can look at the segments on both sides. The distance travelled carries over
 * from quad to quad, which keeps the texture continuous along the line.
 */
#include "engine/graphics/batches/TexturedShapes.h"

#include "engine/graphics/batches/QuadBuilder.h"

#include <cmath>
#include <vector>

namespace vek {
namespace {

// cos 60 degrees: a sharper turn would stretch the mitre too far.
constexpr float kMitreLimit = 0.5f;

// The direction turned by a quarter and scaled to length 1: (1, 0) gives (0, 1). Repeated points
// give a zero vector instead of a division by zero.
fpVector2 Normal(const fpVector2& from, const fpVector2& to)
{
    const fpVector2 d = to - from;
    const float length = d.Length();
    return length > 0.0f ? fpVector2(-d.y / length, d.x / length) : fpVector2();
}

// The offset at a joint between segments with normals a and b.
fpVector2 JointOffset(const fpVector2& a, const fpVector2& b, float halfWidth, const fpVector2& own)
{
    const float turn = a.x * b.x + a.y * b.y;
    // For unit normals this is the cosine of the turn. A zero normal from a repeated point gives 0
    // and so also takes the unmitred branch.
    if (turn < kMitreLimit)
        return own * halfWidth;
    const fpVector2 sum = a + b;
    const float length = sum.Length();
    if (length == 0.0f)
        return own * halfWidth;
    const fpVector2 mitre = sum / length;
    // Dividing by the cosine of half the turn keeps the edges halfWidth away from the centre line.
    // At 60 degrees the offset is halfWidth / 0.866, about 1.155 times as long, which is the
    // longest mitre possible.
    return mitre * (halfWidth / (mitre.x * a.x + mitre.y * a.y));
}

} // namespace

void DrawTexturedRect(IQuadSink& batch, const Texture& texture, const fpVector2& position, uint32_t color,
                      const fpVector2& pivot, const fpVector2& scale)
{
    CommonQuad quad;
    const fpRect whole(0.0f, 0.0f, texture.region.width, texture.region.height);
    if (BuildPlacedQuad(texture, whole, position, color, pivot, scale, 0.0f, 0.0f, quad))
        batch.AddQuad(texture, quad);
}

void DrawTexturedPolyline(IQuadSink& batch, const Texture& texture, std::span<const PolylinePoint> points,
                          float halfWidth, int32_t)
{
    if (points.size() < 2)
        return;
    const fpRect band =
        TexelRectToUv(texture, fpRect(0.0f, 0.0f, texture.region.width, texture.region.height));
    const float inverseWidth = texture.physical ? texture.physical->inverseWidth : 0.0f;
    std::vector<fpVector2> normals(points.size() - 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        normals[i] = Normal(points[i].position, points[i + 1].position);
    float travelled = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // At a mitred joint both neighbours compute the same offset from the same pair of normals,
        // so their edges meet without a gap.
        const fpVector2 start =
            i > 0 ? JointOffset(normals[i - 1], normals[i], halfWidth, normals[i]) : normals[i] * halfWidth;
        const fpVector2 end = i + 2 < points.size()
                                  ? JointOffset(normals[i], normals[i + 1], halfWidth, normals[i])
                                  : normals[i] * halfWidth;
        const fpVector2& a = points[i].position;
        const fpVector2& b = points[i + 1].position;
        // After a segment of 30 and one of 20 with inverseWidth 1/64, the second quad runs from
        // 30/64 to 50/64 past band.x.
        const float u0 = band.x + travelled * inverseWidth;
        travelled += (b - a).Length();
        const float u1 = band.x + travelled * inverseWidth;
        CommonQuad quad;
        quad.vertices[0] = {a.x + start.x, a.y + start.y, 0.0f, points[i].color, u0, band.y};
        quad.vertices[1] = {a.x - start.x, a.y - start.y, 0.0f, points[i].color, u0, band.Bottom()};
        quad.vertices[2] = {b.x + end.x, b.y + end.y, 0.0f, points[i + 1].color, u1, band.y};
        quad.vertices[3] = {b.x - end.x, b.y - end.y, 0.0f, points[i + 1].color, u1, band.Bottom()};
        batch.AddQuad(texture, quad);
    }
}

} // namespace vek
