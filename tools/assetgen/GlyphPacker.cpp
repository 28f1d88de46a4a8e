/*
 * Packs glyph boxes on square pages in rows. PackShelves walks the boxes from the tallest down,
 * filling a shelf from left to right, then opening a new shelf, then a new page; CountPages reads
 * the page count back from the result.
 */
#include "GlyphPacker.h"

#include <algorithm>
#include <numeric>

namespace vek::assetgen {

std::vector<PackedPlace> PackShelves(const std::vector<PackedSize>& sizes, int32_t pageSize, int32_t spacing)
{
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    std::vector<PackedPlace> places(sizes.size());
    int32_t page = 0;
    int32_t x = spacing;
    int32_t y = spacing;
    int32_t shelfHeight = 0;
    for (const size_t i : order) {
        const PackedSize& size = sizes[i];
        if (size.width == 0 || size.height == 0)
            continue;
        // With a 512 page and spacing 2, boxes 100 wide start at 2, 104, 206, 308 and 410; the
        // fifth ends at exactly 512 with its gap and fits, the sixth wraps.
        if (x + size.width + spacing > pageSize && x > spacing) {
            x = spacing;
            y += shelfHeight + spacing;
            shelfHeight = 0;
        }
        if (y + size.height + spacing > pageSize && y > spacing) {
            ++page;
            x = spacing;
            y = spacing;
            shelfHeight = 0;
        }
        places[i] = {x, y, page};
        x += size.width + spacing;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return places;
}

int32_t CountPages(const std::vector<PackedPlace>& places)
{
    // Starts at 1, so even a list of empty sizes gives one page.
    int32_t pages = 1;
    for (const PackedPlace& place : places)
        pages = std::max(pages, place.page + 1);
    return pages;
}

} // namespace vek::assetgen
