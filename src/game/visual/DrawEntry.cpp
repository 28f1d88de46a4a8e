/*
 * Defines the order in which the frame's draw entries are sorted. Keys are compared from the most
 * to the least significant, and the first difference decides.
 */
#include "game/visual/DrawEntry.h"

#include "game/definitions/presentation/TrailDefinition.h"
#include "game/visual/PhysicalObjectVisual.h"
#include "game/visual/VisualTrail.h"

#include <functional>

namespace vek {

namespace {

// Any fixed order of texture identity groups equal textures together.
int CompareTextures(const Texture& a, const Texture& b)
{
    // The language leaves < on unrelated pointers unspecified, while std::less guarantees the
    // consistent order that sorting needs.
    const std::less<const PhysicalTexture*> less;
    if (less(a.physical.get(), b.physical.get()))
        return -1;
    return less(b.physical.get(), a.physical.get()) ? 1 : 0;
}

// Negative when a goes first, positive when b does, 0 when the kind has no say.
int CompareWithinKind(const DrawEntry& a, const DrawEntry& b)
{
    // Item casts without a check, so both entries must be of the same kind; DrawsBefore gets here
    // only after comparing the kinds.
    switch (a.kind) {
    case DrawKind::Trail: {
        const VisualTrail& first = a.Item<VisualTrail>();
        const VisualTrail& second = b.Item<VisualTrail>();
        if (first.definition->BlendMode != second.definition->BlendMode)
            return first.definition->BlendMode < second.definition->BlendMode ? -1 : 1;
        return CompareTextures(first.texture, second.texture);
    }
    case DrawKind::Particles:
        return static_cast<int>(a.smoke) - static_cast<int>(b.smoke);
    case DrawKind::ObjectPart:
        return CompareTextures(a.Item<PhysicalObjectVisual::Part>().texture,
                               b.Item<PhysicalObjectVisual::Part>().texture);
    default:
        return 0;
    }
}

} // namespace

bool DrawsBefore(const DrawEntry& a, const DrawEntry& b)
{
    if (a.depth != b.depth)
        return a.depth > b.depth;
    if (a.order != b.order)
        return a.order < b.order;
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (const int within = CompareWithinKind(a, b); within != 0)
        return within < 0;
    // Entries with different sequence numbers never tie, so the result does not depend on the sort
    // being stable.
    return a.sequence < b.sequence;
}

} // namespace vek
