#pragma once

#include <cstdint>
#include <vector>

namespace vek::assetgen {

struct PackedSize
{
    int32_t width = 0;
    int32_t height = 0;
};

struct PackedPlace
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t page = 0;
};

// Places rectangles on square pages in shelves, tallest first (ties by input order), with `spacing`
// texels between them and from the page's top and left edges; empty sizes take no room. Deterministic.
// A rectangle larger than a page still gets a page of its own and lies outside it: callers check sizes.
std::vector<PackedPlace> PackShelves(const std::vector<PackedSize>& sizes, int32_t pageSize, int32_t spacing);
int32_t CountPages(const std::vector<PackedPlace>& places);

} // namespace vek::assetgen
