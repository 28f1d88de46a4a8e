/*
 * Fills a camera shake from attributes, using current values as defaults; the easing name is
 * parsed only when present, so an absent one changes nothing.
 */
#include "game/definitions/presentation/CameraShake.h"

#include "engine/foundation/math/Easing.h"
#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

void CameraShake::Parse(const pugi::xml_node& element)
{
    distance = ReadAttributeFloat(element, "Distance", distance);
    time = ReadAttributeFloat(element, "Time", time);
    if (const pugi::xml_attribute easing = element.attribute("Interpolation"))
        interpolation = ParseEasingType(easing.value());
}

} // namespace vek
