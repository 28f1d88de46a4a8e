#include "engine/graphics/text/TextMarkup.h"

namespace vek {

size_t CountMarkupGlyphs(std::string_view text)
{
    size_t count = 0;
    ForEachMarkupItem(text, [&](const MarkupItem&) { ++count; });
    return count;
}

size_t CountVisibleCharacters(std::string_view text)
{
    size_t count = 0;
    bool valid = true;
    ForEachMarkupItem(text, [&](const MarkupItem& item) {
        if (!valid || item.kind == MarkupItem::kTag)
            return;
        // A bad sequence reads as one replacement byte; a real replacement character takes three.
        valid = item.kind == MarkupItem::kCode &&
                !(item.code == kReplacementCharacter && item.end - item.begin == 1);
        if (valid)
            ++count;
    });
    return count;
}

} // namespace vek
