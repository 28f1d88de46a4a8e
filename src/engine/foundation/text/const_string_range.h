#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vek {

// Non-owning view of characters; not NUL-terminated. The characters must outlive the range.
struct const_string_range
{
    static constexpr size_t npos = static_cast<size_t>(-1);

    const char* begin = "";
    size_t length = 0;

    constexpr const_string_range() = default;
    constexpr const_string_range(const char* first, size_t count) : begin(first), length(count) {}
    const_string_range(const char* text) : begin(text), length(std::strlen(text)) {}
    constexpr const_string_range(std::string_view text) : begin(text.data()), length(text.size()) {}
    const_string_range(const std::string& text) : begin(text.data()), length(text.size()) {}

    const char* end() const { return begin + length; }
    bool empty() const { return length == 0; }
    char operator[](size_t index) const { return begin[index]; }
    std::string_view view() const { return {begin, length}; }
    std::string str() const { return {begin, length}; }

    // First position >= start where the needle occurs, else npos.
    size_t find(const char* needle, size_t needleLength, size_t start = 0) const;
    // The backward searches clamp the position to length - 1 and give npos on an empty range.
    size_t rfind(char character, size_t position = npos) const;
    size_t find_last_of(const char* set, size_t position = npos) const;
    size_t find_last_not_of(const char* set, size_t position = npos) const;

    friend bool operator==(const_string_range a, const_string_range b) { return a.view() == b.view(); }
};

} // namespace vek
