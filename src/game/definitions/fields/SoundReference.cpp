/*
 * Reads a sound's name from an element's text and its volume and range from the attributes, each
 * falling back to the value already held.
 */
#include "game/definitions/fields/SoundReference.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

void SoundReference::Parse(const pugi::xml_node& element)
{
    if (!element)
        return;
    sound = const_string_ref(element.text().get());
    volume = ReadAttributeFloat(element, "Volume", volume);
    range = ReadAttributeFloat(element, "Range", range);
}

} // namespace vek
