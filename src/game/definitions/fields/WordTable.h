#pragma once

#include "engine/foundation/text/const_string_range.h"

#include <cstdint>
#include <span>
#include <string_view>

// Small word tables of the definition files: a word to a value, compared exactly and case-sensitively.
namespace vek {

template <class Value> struct WordValue
{
    std::string_view word;
    Value value;
};

// The value of the first entry with that word, else the fallback.
template <class Value>
Value LookUpWord(std::span<const WordValue<Value>> table, std::string_view word, Value fallback)
{
    for (const WordValue<Value>& entry : table) {
        if (entry.word == word)
            return entry.value;
    }
    return fallback;
}

// A flag list: items separated by ';' or '|', each trimmed of spaces and tabs, the OR of their bits.
// Empty items and words outside the table add nothing.
uint32_t ParseFlagList(const_string_range text, std::span<const WordValue<uint32_t>> table);

} // namespace vek
