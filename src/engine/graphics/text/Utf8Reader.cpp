/*
 * Decodes one UTF-8 code point, answering ASCII directly and leaving longer sequences to the
 * utf8cpp library's validating decoder.
 */
#include "engine/graphics/text/Utf8Reader.h"

#include <utf8.h>

namespace vek {

uint32_t ReadCodePoint(std::string_view text, size_t& pos)
{
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const char* it = text.data() + pos;
    uint32_t code = 0;
    if (utf8::internal::validate_next(it, text.data() + text.size(), code) != utf8::internal::UTF8_OK) {
        // One byte only, so reading can pick up again at the next valid lead byte.
        ++pos;
        return kReplacementCharacter;
    }
    pos = static_cast<size_t>(it - text.data());
    return code;
}

} // namespace vek
