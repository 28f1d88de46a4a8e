/*
 * Builds a beam from quads that share their edges. DrawBeamStrip fixes the values common to the
 * whole strip in a frame, steps along the segment, and lets EdgeAt turn each distance into two
 * vertices; Emit joins the previous edge to the new one.
 */
#include "game/visual/passes/BeamStrip.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/LightOverlayBatch.h"
#include "game/visual/BeamList.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// Pixels between the strip's edges.
constexpr float kStep = 60.0f;
// Texels per second the texture runs back along the beam.
constexpr float kScrollSpeed = 25.0f;
constexpr float kFullAfter = 0.75f;
constexpr float kShortest = 0.00001f;

struct BeamEdge
{
    LightOverlayVertex first;
    LightOverlayVertex second;
};

struct BeamFrame
{
    fpVector2 start;
    fpVector2 direction;
    fpVector2 side;
    float inverseWidth = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float scroll = 0.0f;
};

BeamEdge EdgeAt(const BeamFrame& frame, float x, float alpha)
{
    const uint32_t colour = Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, alpha));
    const fpVector2 centre = frame.start + frame.direction * x;
    // Subtracting the scroll moves the pattern with age: at x = 60, age 1 and a texture 100 wide,
    // s is (60 - 25) / 100 = 0.35.
    const float s = frame.inverseWidth * (x - frame.scroll);
    BeamEdge edge;
    edge.first = {centre.x + frame.side.x, centre.y + frame.side.y, 0.0f, colour, s, frame.top, 0u};
    edge.second = {centre.x - frame.side.x, centre.y - frame.side.y, 0.0f, colour, s, frame.bottom, 0u};
    return edge;
}

void Emit(LightOverlayBatch& batch, const Texture& texture, const BeamEdge& from, const BeamEdge& to)
{
    if (batch.IsFull()) {
        batch.CountDroppedQuads(1);
        return;
    }
    LightOverlayBatch::QuadType& quad = batch.AllocateQuad(texture);
    quad.vertices = {from.first, from.second, to.first, to.second};
}

} // namespace

void DrawBeamStrip(LightOverlayBatch& batch, const Texture& texture, const Beam& beam)
{
    const fpVector2 span = beam.end - beam.start;
    const float length = std::sqrt(span.x * span.x + span.y * span.y);
    // Guards the division by length and the uses of texture.physical below.
    if (length < kShortest || !texture.physical)
        return;
    BeamFrame frame;
    frame.start = beam.start;
    frame.direction = span * (1.0f / length);
    const float half = texture.region.height / 2.0f;
    // Perpendicular to the beam and half the texture's height long: direction (1, 0) with half 40
    // gives (0, -40).
    frame.side = fpVector2(frame.direction.y * half, -frame.direction.x * half);
    frame.inverseWidth = texture.physical->inverseWidth;
    frame.top = texture.region.y * texture.physical->inverseHeight;
    frame.bottom = texture.region.Bottom() * texture.physical->inverseHeight;
    frame.scroll = kScrollSpeed * beam.age;

    batch.SetTexture(texture);
    BeamEdge previous = EdgeAt(frame, 0.0f, 0.0f);
    if (length > kStep) {
        // Fades in with age and out with beam.fade; an age of 0.3 gives 0.4 of full strength.
        const float strength =
            (1.0f - beam.fade / BeamList::kFadeTime) * std::clamp(beam.age / kFullAfter, 0.0f, 1.0f);
        // A length of 150 puts edges at 0, 60, 120 and 150.
        for (float x = kStep; x < length; x += kStep) {
            // Alpha runs out over the last stretch, as long as the texture is high: length 300 and
            // half 40 give 0.75 at x = 240.
            const float tail =
                half > 0.0f ? std::clamp(1.0f - (x - (length - 2.0f * half)) / (2.0f * half), 0.0f, 1.0f)
                            : 1.0f;
            const BeamEdge edge = EdgeAt(frame, x, strength * (1.0f - 0.6f * x / length) * tail);
            Emit(batch, texture, previous, edge);
            previous = edge;
        }
    }
    Emit(batch, texture, previous, EdgeAt(frame, length, 0.0f));
}

} // namespace vek
