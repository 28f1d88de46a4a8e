/*
 * Finds the text a row gives for a field and converts it to the field's type. ReadFields calls
 * FindFieldText first and, for text that is not null, reaches a ParseFieldValue overload through
 * the member's type. The second parameter of the overloads serves only that choice; its value is
 * ignored.
 */
#include "game/definitions/fields/DefinitionFields.h"

#include "engine/foundation/text/ValueParsing.h"

namespace vek {

const char* FindFieldText(const pugi::xml_node& row, const char* element, const char* attribute)
{
    const pugi::xml_node child = row.child(element);
    // An element without text gives "" rather than null, so it counts as given and its field is
    // overwritten.
    if (!attribute)
        return child ? child.text().get() : nullptr;
    // A null child has no attributes, so a missing element ends in nullptr here too.
    const pugi::xml_attribute value = child.attribute(attribute);
    return value ? value.value() : nullptr;
}

const_string_ref ParseFieldValue(const char* text, const_string_ref)
{
    return const_string_ref(text);
}

bool ParseFieldValue(const char* text, bool)
{
    return ParseBool(text);
}

int32_t ParseFieldValue(const char* text, int32_t)
{
    return ParseInt(text);
}

float ParseFieldValue(const char* text, float)
{
    return ParseFloat(text);
}

fpVector2 ParseFieldValue(const char* text, const fpVector2&)
{
    return ParseVector2(text);
}

iVector2 ParseFieldValue(const char* text, const iVector2&)
{
    return ParseIVector2(text);
}

fpRect ParseFieldValue(const char* text, const fpRect&)
{
    return ParseRect(text);
}

iRect ParseFieldValue(const char* text, const iRect&)
{
    return ParseIRect(text);
}

} // namespace vek
