/*
 * Fills a weight from its element's attributes, with the held values as fallbacks, so a later
 * element can change Linear alone.
 */
#include "game/definitions/actors/AIWeight.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {

void AIWeight::Parse(const pugi::xml_node& element)
{
    Name = ReadAttributeString(element, "Name", Name);
    Constant = ReadAttributeFloat(element, "Constant", Constant);
    Linear = ReadAttributeFloat(element, "Linear", Linear);
}

} // namespace vek
