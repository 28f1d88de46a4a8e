#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace vek {

// The number the whole text spells, in the C locale; nothing when any character is left over, the text
// is empty or the value does not fit. For command lines and script words, where "12px" is a mistake.
template <class T> std::optional<T> ParseWholeNumber(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace vek
