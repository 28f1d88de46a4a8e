#pragma once

#include "engine/foundation/text/const_string_range.h"

#include <string>
#include <string_view>
#include <vector>

// Matching, splitting and replacing text. Pure functions: safe on any thread. Delimiter and trim sets are
// NUL-terminated character sets (nullptr counts as empty); a NUL in the text is never a delimiter. Returned
// ranges point into the text they were given.
namespace vek {

// '*' matches any run (also empty, also across '.' and '/'), '?' exactly one character, anything else
// itself, case-sensitively. The whole name must be matched.
bool WildcardMatch(const_string_range name, const char* pattern);

// Splits at dropped delimiters (removed) and kept delimiters (each becomes a one-character token); empty
// tokens are dropped. Appends to tokens.
void Tokenize(std::string_view text, const char* droppedDelimiters, const char* keptDelimiters,
              std::vector<std::string>& tokens);
std::vector<std::string> Tokenize(std::string_view text, const char* delimiters);

// The text up to the first delimiter, with trim characters cut from both ends. Advances text past that
// delimiter and every delimiter right after it, so only a text that starts with one gives an empty token.
const_string_range NextToken(const_string_range& text, const char* delimiters, const char* trim);
// NextToken without trimming until the text is used up; appends to tokens.
void SplitTokens(const_string_range text, const char* delimiters, std::vector<const_string_range>& tokens);

// Lines end at "\n", "\r", "\r\n" or "\n\r". The text after the last line end is always a line, so an
// empty text gives one empty line and a trailing line end gives a final empty one.
std::vector<std::string> SplitLines(std::string_view text);
std::vector<const_string_range> SplitLineRanges(const_string_range text);

// Splits at each whole occurrence of separator, keeping empty parts: n occurrences give n + 1 parts. An
// empty separator never occurs.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);

// Replaces every occurrence of search, compared case-insensitively; an empty search changes nothing.
void ReplaceAllInString(std::string& text, std::string_view search, std::string_view replacement);

// Whether the text is a content name of lower-case ASCII letters, digits and '_', at least one.
bool IsLowerCaseName(std::string_view text);

} // namespace vek
