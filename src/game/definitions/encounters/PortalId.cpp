/*
 * Translates between portal id text and a 64-bit mask. FromChar fixes which bit a character stands
 * for, Parse combines its results, and ToString repeats the same three ranges in reverse, so a
 * change to the mapping has to be made in both places.
 */
#include "game/definitions/encounters/PortalId.h"

#include "engine/foundation/settings/CheckReleaseError.h"

namespace vek::PortalId {

// Digits take bits 0 to 8, lower case 9 to 34 and upper case 35 to 60; 'b' is 1 + 9, so bit 10.
uint64_t FromChar(char character)
{
    if (character >= '1' && character <= '9')
        return uint64_t(1) << (character - '1');
    if (character >= 'a' && character <= 'z')
        return uint64_t(1) << (character - 'a' + 9);
    if (character >= 'A' && character <= 'Z')
        return uint64_t(1) << (character - 'A' + 35);
    if (character == ' ' || character == '0')
        return 0;
    throw CheckReleaseError("Invalid portal id: " + std::string(1, character) +
                            ". Must be a sequence of character 1-9, a-z, A-Z.");
}

uint64_t Parse(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() == 1)
        return FromChar(text[0]);

    uint64_t id = 0;
    size_t start = 0;
    // "1+b" gives 1 | 1024 = 1025. A trailing '+' leaves a last part of length 0, which throws
    // like a part that is too long.
    while (true) {
        const size_t separator = text.find('+', start);
        const size_t end = separator == std::string_view::npos ? text.size() : separator;
        if (end - start != 1)
            throw CheckReleaseError("Invalid portal string: " + std::string(text) +
                                    ". Must be a sequence of character 1-9, a-z, A-Z, separated by a '+'.");
        id |= FromChar(text[start]);
        if (separator == std::string_view::npos)
            return id;
        start = separator + 1;
    }
}

std::string ToString(uint64_t id)
{
    if (id == 0)
        return "0";
    std::string text;
    for (int bit = 0; bit < 64; ++bit) {
        if ((id & (uint64_t(1) << bit)) == 0)
            continue;
        if (!text.empty())
            text += '+';
        if (bit < 9)
            text += char('1' + bit);
        else if (bit < 35)
            text += char('a' + bit - 9);
        else
            text += char('A' + bit - 35);
    }
    return text;
}

} // namespace vek::PortalId
