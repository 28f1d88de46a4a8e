/*
 * Reads the text of a row's child elements into fields that already hold a value, so a row that
 * leaves an element out changes nothing. The readers differ on an element that is present but
 * empty: the text reader keeps the held value, while the list and mask readers replace it.
 */
#include "game/definitions/ChildValueReaders.h"

#include "engine/foundation/ValueParsing.h"
#include "game/definitions/ObjectKind.h"

#include <boost/lexical_cast.hpp>

#include <cstring>
#include <string_view>

namespace vek {

void ReadChildIntList(const pugi::xml_node& element, const char* name, std::vector<int32_t>& list)
{
    const pugi::xml_node child = element.child(name);
    if (!child)
        return;
    // Cleared only once the element is known to exist, so its numbers replace the held ones.
    list.clear();
    std::string_view text = child.child_value();
    if (text.find(';') == std::string_view::npos) {
        list.push_back(ParseInt(child.child_value()));
        return;
    }
    while (true) {
        const size_t end = text.find(';');
        list.push_back(boost::lexical_cast<int32_t>(text.substr(0, end)));
        // The last piece has no ';' behind it: "4;7" pushes 4, then 7, and stops. An empty piece,
        // as after a trailing ';', makes lexical_cast throw.
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

void ReadChildText(const pugi::xml_node& element, const char* name, std::string& value)
{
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
