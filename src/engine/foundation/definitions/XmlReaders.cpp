/*
 * Turns the text of XML children and attributes into typed values for definition records. The
 * optional readers go through two templates, ReadChild and ReadAttribute, which decide between the
 * caller's current value and a parser's result. The required readers throw instead, with the path
 * of the element in the message so that the faulty spot can be found. Nothing here keeps state
 * between calls; a record's old values come in as arguments and go back out as results.
 */
#include "engine/foundation/definitions/XmlReaders.h"

#include "engine/foundation/text/ValueParsing.h"

#include <cctype>
#include <stdexcept>

namespace vek {
namespace {

// The parser is a parameter, so the rule for absent elements is written once for all types. With
// several children of the same name, the first one is read.
template <class T, class ParseFn>
T ReadChild(const pugi::xml_node& element, const char* name, const T& current, ParseFn parse)
{
    const pugi::xml_node child = element.child(name);
    // The test is on the handle, not on the text: an element without text still reaches the
    // parser, as "", and replaces the current value.
    return child ? static_cast<T>(parse(child.text().get())) : current;
}

template <class T, class ParseFn>
T ReadAttribute(const pugi::xml_node& element, const char* name, const T& current, ParseFn parse)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? static_cast<T>(parse(attribute.value())) : current;
}

bool IsSpace(char c)
{
    // std::isspace is undefined for negative values, which a plain char can hold for bytes above
    // 127, as in UTF-8 text; hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The one token of the text, or "" when it is empty, blank or holds several tokens.
std::string SingleToken(const char* text)
{
    // The terminating null is not white space, so this loop stops at the end of a blank text and
    // the token comes out empty.
    while (IsSpace(*text))
        ++text;
    const char* end = text;
    while (*end != '\0' && !IsSpace(*end))
        ++end;
    // Only white space may follow the token: " ab " gives "ab", while "a b" meets the b here and
    // gives "".
    for (const char* rest = end; *rest != '\0'; ++rest) {
        if (!IsSpace(*rest))
            return std::string();
    }
    return std::string(text, end);
}

} // namespace

std::string GetNodePath(const pugi::xml_node& node)
{
    std::string path;
    // Walks upwards and puts each name in front, so a Scale element in a text item row gives
    // "/TextItemDefinitions/TextItem/Scale". The document node has no name and is left out; an
    // empty handle gives "".
    for (pugi::xml_node current = node; current && current.type() != pugi::node_document;
         current = current.parent())
        path.insert(0, std::string("/") + current.name());
    return path;
}

pugi::xpath_node SelectRequiredNode(const pugi::xml_node& node, const char* xpath)
{
    // Compiles the expression on every call, so the overload taking a query suits repeated use.
    // The temporary query lives until the evaluation is over, and the result refers to the
    // document, not to the query.
    return SelectRequiredNode(node, pugi::xpath_query(xpath), xpath);
}

pugi::xpath_node SelectRequiredNode(const pugi::xml_node& node, const pugi::xpath_query& query,
                                    const char* xpath)
{
    // When several nodes match, this is the first in document order. The result is false only if
    // it holds neither a node nor an attribute.
    const pugi::xpath_node result = query.evaluate_node(node);
    if (!result)
        throw std::runtime_error(std::string("Missing result for xpath: ") + xpath + " from node " +
                                 GetNodePath(node));
    return result;
}

float ReadChildFloat(const pugi::xml_node& element, const char* name, float current)
{
    return ReadChild(element, name, current, ParseFloat);
}

int32_t ReadChildInt(const pugi::xml_node& element, const char* name, int32_t current)
{
    return ReadChild(element, name, current, ParseInt);
}

bool ReadChildBool(const pugi::xml_node& element, const char* name, bool current)
{
    return ReadChild(element, name, current, ParseBool);
}

fpVector2 ReadChildVector2(const pugi::xml_node& element, const char* name, const fpVector2& current)
{
    return ReadChild(element, name, current, ParseVector2);
}

iVector2 ReadChildIntVector2(const pugi::xml_node& element, const char* name, const iVector2& current)
{
    return ReadChild(element, name, current, ParseIVector2);
}

fpRect ReadChildRect(const pugi::xml_node& element, const char* name, const fpRect& current)
{
    return ReadChild(element, name, current, ParseRect);
}

uint32_t ReadChildColor(const pugi::xml_node& element, const char* name, uint32_t current)
{
    return ReadChild(element, name, current, ParseColor32);
}

const_string_ref ReadChildName(const pugi::xml_node& element, const char* name, const_string_ref current)
{
    return ReadChild(element, name, current, [](const char* text) { return const_string_ref(text); });
}

float ReadAttributeFloat(const pugi::xml_node& element, const char* name, float current)
{
    return ReadAttribute(element, name, current, ParseFloat);
}

int32_t ReadAttributeInt(const pugi::xml_node& element, const char* name, int32_t current)
{
    return ReadAttribute(element, name, current, ParseInt);
}

bool ReadAttributeBool(const pugi::xml_node& element, const char* name, bool current)
{
    return ReadAttribute(element, name, current, ParseBool);
}

fpVector2 ReadAttributeVector2(const pugi::xml_node& element, const char* name, const fpVector2& current)
{
    return ReadAttribute(element, name, current, ParseVector2);
}

std::string ReadAttributeString(const pugi::xml_node& element, const char* name, const std::string& current)
{
    // Unlike ReadAttributeName, this goes through SingleToken, so a value with inner white space
    // is dropped here but kept whole there.
    return ReadAttribute(element, name, current, SingleToken);
}

const_string_ref ReadAttributeName(const pugi::xml_node& element, const char* name, const_string_ref current)
{
    return ReadAttribute(element, name, current, [](const char* text) { return const_string_ref(text); });
}

pugi::xml_attribute GetRequiredAttribute(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    // Only absence throws; an attribute present with an empty value is returned, and the typed
    // variants then parse "".
    if (!attribute)
        throw std::runtime_error("Missing attribute: " + GetNodePath(element) + "/@" + name);
    return attribute;
}

pugi::xml_node GetRequiredChild(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_node child = element.child(name);
    if (!child)
        throw std::runtime_error("Missing node: " + GetNodePath(element) + "/" + name);
    return child;
}

float GetRequiredAttributeFloat(const pugi::xml_node& element, const char* name)
{
    return static_cast<float>(ParseFloat(GetRequiredAttribute(element, name).value()));
}

int32_t GetRequiredAttributeInt(const pugi::xml_node& element, const char* name)
{
    return static_cast<int32_t>(ParseInt(GetRequiredAttribute(element, name).value()));
}

void ReadChildNameList(const pugi::xml_node& element, std::vector<const_string_ref>& list,
                       const char* listElement, const char* itemElement)
{
    const pugi::xml_node listNode = element.child(listElement);
    if (!listNode)
        return;
    // Without the attribute the list is extended: a list of a and b with the single item c becomes
    // a, b, c, or just c when Inherit is false. This comes before the items are read, so a list
    // element with no items can still empty the list.
    if (!ReadAttributeBool(listNode, "Inherit", true))
        list.clear();
    const auto items = listNode.children(itemElement);
    // Counts the matching items first, so the list grows at most once. Items already in the list
    // are not looked for, so duplicates stay.
    list.reserve(list.size() + static_cast<size_t>(std::distance(items.begin(), items.end())));
    for (const pugi::xml_node& item : items)
        list.emplace_back(item.text().get());
}

} // namespace vek
