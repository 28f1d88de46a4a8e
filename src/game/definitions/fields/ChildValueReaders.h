#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Readers of child values that the game's definition kinds share, beside the engine's (XmlReaders.h) and
// the shared colour readers (DefinitionReaders.h), with the same rule: an absent child keeps the value.
namespace vek {

// A present child empties the list. A text with ';' is split there, empty parts dropped, and every part
// must be a plain integer (boost::bad_lexical_cast otherwise); those go into the list and `single` keeps its
// value. Any other text is one integer read as ReadChildInt reads it: into `single` when given, else into
// the list. An absent child changes nothing.
void ReadChildIntList(const pugi::xml_node& element, const char* name, std::vector<int32_t>& list,
                      int32_t* single = nullptr);

// A child with text replaces the text; an absent child, or one without text, keeps it.
void ReadChildText(const pugi::xml_node& element, const char* name, std::string& value);

// A present child's object kind words (ParseObjectKindMask) replace the held mask.
uint32_t ReadChildObjectKindMask(const pugi::xml_node& element, const char* name, uint32_t current);

} // namespace vek
