#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/math/iVector2.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Typed values taken from XML elements and attributes. The Read... readers return the current value when
// the child element or attribute is absent; a present but empty one reads as the parse of "" (0, false, an
// empty name). A child element is read through its first text child. The element may be an empty handle.
// Errors are std::runtime_error, which the definition loader wraps with table, row and file.
namespace vek {

// The names of the node and its ancestors from the document root, each preceded by '/'.
std::string GetNodePath(const pugi::xml_node& node);

// The single node or attribute the expression selects on the node; throws "Missing result for xpath: ".
pugi::xpath_node SelectRequiredNode(const pugi::xml_node& node, const char* xpath);
// The same with an expression compiled once by the caller; the text is only used in the message.
pugi::xpath_node SelectRequiredNode(const pugi::xml_node& node, const pugi::xpath_query& query,
                                    const char* xpath);

float ReadChildFloat(const pugi::xml_node& element, const char* name, float current);
int32_t ReadChildInt(const pugi::xml_node& element, const char* name, int32_t current);
bool ReadChildBool(const pugi::xml_node& element, const char* name, bool current);
fpVector2 ReadChildVector2(const pugi::xml_node& element, const char* name, const fpVector2& current);
iVector2 ReadChildIntVector2(const pugi::xml_node& element, const char* name, const iVector2& current);
fpRect ReadChildRect(const pugi::xml_node& element, const char* name, const fpRect& current);
// Packed: red in the lowest byte, alpha in the highest.
uint32_t ReadChildColor(const pugi::xml_node& element, const char* name, uint32_t current);
// The child's text interned.
const_string_ref ReadChildName(const pugi::xml_node& element, const char* name, const_string_ref current);

float ReadAttributeFloat(const pugi::xml_node& element, const char* name, float current);
int32_t ReadAttributeInt(const pugi::xml_node& element, const char* name, int32_t current);
bool ReadAttributeBool(const pugi::xml_node& element, const char* name, bool current);
fpVector2 ReadAttributeVector2(const pugi::xml_node& element, const char* name, const fpVector2& current);
// A present value must be one white-space-free token (surrounding white space dropped); an empty value or
// one of several tokens reads as "", not as the default.
std::string ReadAttributeString(const pugi::xml_node& element, const char* name, const std::string& current);
// The attribute's value interned as it is.
const_string_ref ReadAttributeName(const pugi::xml_node& element, const char* name, const_string_ref current);

// Throw "Missing attribute: " + element path + "/@" + name, or "Missing node: " + element path + "/" + name.
pugi::xml_attribute GetRequiredAttribute(const pugi::xml_node& element, const char* name);
pugi::xml_node GetRequiredChild(const pugi::xml_node& element, const char* name);
float GetRequiredAttributeFloat(const pugi::xml_node& element, const char* name);
int32_t GetRequiredAttributeInt(const pugi::xml_node& element, const char* name);

// Appends the interned texts of the list element's items in document order; the list element's
// "Inherit" set to false empties the list first. An absent list element leaves the list unchanged.
void ReadChildNameList(const pugi::xml_node& element, std::vector<const_string_ref>& list,
                       const char* listElement, const char* itemElement);

} // namespace vek
