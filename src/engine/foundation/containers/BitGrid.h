#pragma once

#include "engine/foundation/settings/CheckReleaseError.h"

#include <cstdint>
#include <memory>

namespace vek {

// Two-dimensional grid of bits, 32 cells to a word, rows of whole words. A cell outside the grid throws
// CheckReleaseError in every build, since a stray write would corrupt the heap.
class BitGrid
{
public:
    BitGrid(int width, int height);

    void Clear();
    // `bit` is 0 or 1.
    void Set(int x, int y, uint32_t bit)
    {
        VEK_CHECK(Contains(x, y) && bit <= 1, "BitGrid: cell outside the grid or bit above 1");
        uint32_t& word = Word(x, y);
        word = (word & ~(1u << (x % 32))) | (bit << (x % 32));
    }
    uint32_t Get(int x, int y) const
    {
        VEK_CHECK(Contains(x, y), "BitGrid: cell outside the grid");
        return (m_bits[static_cast<size_t>(y) * m_wordsPerRow + static_cast<size_t>(x / 32)] >> (x % 32)) &
               1u;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

private:
    uint32_t& Word(int x, int y)
    {
        return m_bits[static_cast<size_t>(y) * m_wordsPerRow + static_cast<size_t>(x / 32)];
    }

    int m_width;
    int m_height;
    size_t m_wordsPerRow;
    std::unique_ptr<uint32_t[]> m_bits;
};

} // namespace vek
