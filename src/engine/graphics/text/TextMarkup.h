#pragma once

#include "engine/graphics/text/Utf8Reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vek {

// One unit of marked-up text: a code point outside tags, a whole tag ("{name argument}"), or an
// unterminated '{' that swallows the rest of the text. Each is one entry of a layout's glyph list and one
// step of the typewriter.
struct MarkupItem
{
    enum KindType
    {
        kCode,
        kTag,
        kUnterminated,
    };

    KindType kind = kCode;
    uint32_t code = 0;
    // Views into the text, for tags.
    std::string_view name;
    std::string_view argument;
    // The item's bytes in the text.
    size_t begin = 0;
    size_t end = 0;
};

// Calls visit with each item in order.
template <class Visit> void ForEachMarkupItem(std::string_view text, Visit&& visit)
{
    size_t pos = 0;
    while (pos < text.size()) {
        MarkupItem item;
        item.begin = pos;
        if (text[pos] != '{') {
            item.code = ReadCodePoint(text, pos);
            item.end = pos;
            visit(item);
            continue;
        }
        const size_t close = text.find('}', pos);
        if (close == std::string_view::npos) {
            item.kind = MarkupItem::kUnterminated;
            item.end = text.size();
            visit(item);
            return;
        }
        item.kind = MarkupItem::kTag;
        const std::string_view body = text.substr(pos + 1, close - pos - 1);
        const size_t space = body.find(' ');
        item.name = body.substr(0, space);
        item.argument = space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
        item.end = close + 1;
        pos = close + 1;
        visit(item);
    }
}

// The number of glyph entries a layout of the text makes: what the typewriter effect counts to.
size_t CountMarkupGlyphs(std::string_view text);
// The code points outside tags up to the first invalid byte sequence: what a message box types out.
size_t CountVisibleCharacters(std::string_view text);

} // namespace vek
