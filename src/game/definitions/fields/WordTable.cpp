/*
 * Turns a list of words into one mask by looking each word up in a table.
 */
#include "game/definitions/fields/WordTable.h"

#include "engine/foundation/text/StringUtils.h"

namespace vek {

uint32_t ParseFlagList(const_string_range text, std::span<const WordValue<uint32_t>> table)
{
    uint32_t mask = 0;
    // NextToken takes the item off the front of `text`, which is what ends the loop.
    while (!text.empty())
        mask |= LookUpWord(table, NextToken(text, ";|", " \t").view(), 0u);
    return mask;
}

} // namespace vek
