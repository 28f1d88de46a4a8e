/*
 * Turns the text of a named child into a list of integers, a string or a mask of object kinds. The
 * readers test for the child themselves, so a row can be read over values that are already set.
 */
#include "game/definitions/fields/ChildValueReaders.h"

#include "engine/foundation/text/StringUtils.h"
#include "engine/foundation/text/ValueParsing.h"
#include "game/definitions/objects/ObjectKind.h"

#include <boost/lexical_cast.hpp>

#include <cstring>
#include <string>

namespace vek {

void ReadChildIntList(const pugi::xml_node& element, const char* name, std::vector<int32_t>& list,
                      int32_t* single)
{
    const pugi::xml_node child = element.child(name);
    if (!child)
        return;
    list.clear();
    const char* text = child.child_value();
    // The separator alone picks the form: "7" is a single integer, while "7;" takes the split
    // below and puts 7 in the list even when `single` is given.
    if (std::strchr(text, ';') == nullptr) {
        const int32_t value = ParseInt(text);
        if (single)
            *single = value;
        else
            list.push_back(value);
        return;
    }
    for (const std::string& part : Tokenize(text, ";"))
        list.push_back(boost::lexical_cast<int32_t>(part));
}

void ReadChildText(const pugi::xml_node& element, const char* name, std::string& value)
{
    // pugixml returns "" both for a missing child and for one without text, so one test covers
    // both cases.
    const char* text = element.child_value(name);
    if (text[0] != '\0')
        value = text;
}

uint32_t ReadChildObjectKindMask(const pugi::xml_node& element, const char* name, uint32_t current)
{
    const pugi::xml_node child = element.child(name);
    if (!child)
        return current;
    const char* text = child.child_value();
    return ParseObjectKindMask(text, std::strlen(text));
}

} // namespace vek
