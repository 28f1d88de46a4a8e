#include "engine/graphics/text/TextMarkup.h"

namespace vek {

size_t CountMarkupGlyphs(std::string_view text)
{
    size_t count = 0;
    ForEachMarkupItem(text, [&](const MarkupItem&) { ++count; });
    return count;
}

} // namespace vek
