/*
 * Reads a placement from an element's attributes, keeping the current value of those it lacks.
 */
#include "game/definitions/presentation/BackdropTransform.h"

#include "engine/foundation/definitions/XmlReaders.h"

#include <numbers>

namespace vek {

void BackdropTransform::Parse(const pugi::xml_node& element)
{
    position = ReadAttributeVector2(element, "Pos", position);
    scale = ReadAttributeVector2(element, "Scale", scale);
    // The file gives degrees and the field holds radians: 90 becomes about 1.571. The current
    // rotation can't serve as the fallback, as it would be converted a second time.
    if (element.attribute("Rot"))
        rotation = ReadAttributeFloat(element, "Rot", 0.0f) * 2.0f * std::numbers::pi_v<float> / 360.0f;
    depth = ReadAttributeFloat(element, "Depth", depth);
}

} // namespace vek
