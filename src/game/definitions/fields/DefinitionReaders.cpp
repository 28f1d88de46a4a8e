/*
 * Reads a colour from a child's text or from an attribute. Presence alone decides between parsing
 * and keeping the current colour, so an element that is there but empty still goes through
 * ParseColor4.
 */
#include "game/definitions/fields/DefinitionReaders.h"

#include "engine/foundation/text/ValueParsing.h"

namespace vek {

Color4 ReadChildColor4(const pugi::xml_node& element, const char* name, const Color4& current)
{
    const pugi::xml_node child = element.child(name);
    return child ? ParseColor4(child.text().get()) : current;
}

Color4 ReadAttributeColor4(const pugi::xml_node& element, const char* name, const Color4& current)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? ParseColor4(attribute.value()) : current;
}

} // namespace vek
