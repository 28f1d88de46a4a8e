/*
 * Searches a character range by explicit length, so no terminator is needed. The forward search
 * goes through std::string_view; the backward ones share a single loop and differ only in the
 * predicate they pass.
 */
#include "engine/foundation/text/const_string_range.h"

namespace vek {

namespace {

template <typename Predicate> size_t FindLastWhere(const_string_range range, size_t position, Predicate matches)
{
    if (range.length == 0)
        return const_string_range::npos;
    // The condition decrements before the body runs, so the index starts one past the first
    // candidate and position 0 is still tested. With length 5, position 2 tests 2, 1, 0, and npos
    // starts at 4.
    for (size_t i = position < range.length ? position + 1 : range.length; i-- > 0;) {
        if (matches(range.begin[i]))
            return i;
    }
    return const_string_range::npos;
}

bool InSet(const char* set, char character)
{
    // strchr also finds the set's own terminator, so without the first test a NUL would count as a
    // member.
    return character != '\0' && std::strchr(set, character) != nullptr;
}

} // namespace

size_t const_string_range::find(const char* needle, size_t needleLength, size_t start) const
{
    // Testing start first keeps the unsigned subtraction from wrapping.
    if (start > length || needleLength > length - start)
        return npos;
    const size_t found = view().find(std::string_view(needle, needleLength), start);
    return found == std::string_view::npos ? npos : found;
}

size_t const_string_range::rfind(char character, size_t position) const
{
    return FindLastWhere(*this, position, [character](char c) { return c == character; });
}

size_t const_string_range::find_last_of(const char* set, size_t position) const
{
    return FindLastWhere(*this, position, [set](char c) { return InSet(set, c); });
}

size_t const_string_range::find_last_not_of(const char* set, size_t position) const
{
    return FindLastWhere(*this, position, [set](char c) { return !InSet(set, c); });
}

} // namespace vek
