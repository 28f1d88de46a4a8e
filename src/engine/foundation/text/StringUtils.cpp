/*
 * Matches, cuts and replaces text without keeping state between calls. The splitters walk an index
 * over the text and emit a piece at each delimiter, as owned strings or as ranges that last only
 * as long as the caller's text. SplitLines copies what SplitLineRanges finds, SplitTokens repeats
 * NextToken, and the shorter Tokenize runs the longer one with no kept set.
 */
#include "engine/foundation/text/StringUtils.h"

#include <boost/algorithm/string/replace.hpp>

#include <cstring>

namespace vek {

namespace {

// The NUL test is needed because strchr also finds a set's terminator, which would make NUL a
// member of every set.
bool InSet(const char* set, char character)
{
    return set != nullptr && character != '\0' && std::strchr(set, character) != nullptr;
}

} // namespace

// Only the latest star is a restart point. With "*ab" on "aab", 'b' fails at index 1, so the star
// absorbs one 'a' and matching resumes there and succeeds.
bool WildcardMatch(const_string_range name, const char* pattern)
{
    const char* p = pattern;
    size_t n = 0;
    const char* afterStar = nullptr;
    size_t starAbsorbed = 0;
    while (n < name.length) {
        if (*p == '*') {
            afterStar = ++p;
            if (*afterStar == '\0')
                return true;
            starAbsorbed = n;
        } else if (*p != '\0' && (*p == '?' || *p == name[n])) {
            ++p;
            ++n;
        } else if (afterStar != nullptr) {
            p = afterStar;
            n = ++starAbsorbed;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can remain: "a*" matches "a",
    // "a?" does not.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

void Tokenize(std::string_view text, const char* droppedDelimiters, const char* keptDelimiters,
              std::vector<std::string>& tokens)
{
    size_t start = 0;
    // The extra step at text.size() flushes the last token.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        // Tested before the dropped set, so a character in both sets is kept.
        const bool kept = !atEnd && InSet(keptDelimiters, text[i]);
        if (!atEnd && !kept && !InSet(droppedDelimiters, text[i]))
            continue;
        if (i > start)
            tokens.emplace_back(text.substr(start, i - start));
        if (kept)
            tokens.emplace_back(1, text[i]);
        start = i + 1;
    }
}

std::vector<std::string> Tokenize(std::string_view text, const char* delimiters)
{
    std::vector<std::string> tokens;
    Tokenize(text, delimiters, nullptr, tokens);
    return tokens;
}

// With delimiter ',' and trim ' ', "a ,,b" gives "a" and leaves "b".
const_string_range NextToken(const_string_range& text, const char* delimiters, const char* trim)
{
    size_t end = 0;
    while (end < text.length && !InSet(delimiters, text[end]))
        ++end;
    size_t rest = end;
    while (rest < text.length && InSet(delimiters, text[rest]))
        ++rest;

    size_t first = 0;
    while (first < end && InSet(trim, text[first]))
        ++first;
    size_t last = end;
    while (last > first && InSet(trim, text[last - 1]))
        --last;

    const_string_range token(text.begin + first, last - first);
    // Advanced last, since the token is built from the old begin.
    text = const_string_range(text.begin + rest, text.length - rest);
    return token;
}

void SplitTokens(const_string_range text, const char* delimiters, std::vector<const_string_range>& tokens)
{
    // Ends because NextToken consumes at least one character of a non-empty text. ",a,,b," gives
    // "", "a" and "b".
    while (!text.empty())
        tokens.push_back(NextToken(text, delimiters, nullptr));
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (const const_string_range& line : SplitLineRanges(text))
        lines.emplace_back(line.view());
    return lines;
}

std::vector<const_string_range> SplitLineRanges(const_string_range text)
{
    std::vector<const_string_range> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.length; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        lines.emplace_back(text.begin + start, i - start);
        // Only the opposite character completes a line end, so "a\n\nb" keeps its empty middle
        // line.
        const char partner = c == '\n' ? '\r' : '\n';
        if (i + 1 < text.length && text[i + 1] == partner)
            ++i;
        start = i + 1;
    }
    lines.emplace_back(text.begin + start, text.length - start);
    return lines;
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // find would match an empty separator at start forever, without advancing.
    if (!separator.empty()) {
        for (size_t at = text.find(separator); at != std::string_view::npos;
             at = text.find(separator, start)) {
            parts.emplace_back(text.substr(start, at - start));
            start = at + separator.size();
        }
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

void ReplaceAllInString(std::string& text, std::string_view search, std::string_view replacement)
{
    if (!search.empty())
        boost::algorithm::ireplace_all(text, search, replacement);
}

bool IsLowerCaseName(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace vek
