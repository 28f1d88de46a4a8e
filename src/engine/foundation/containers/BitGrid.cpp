#include "engine/foundation/containers/BitGrid.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>

namespace vek {

BitGrid::BitGrid(int width, int height)
    : m_width(width), m_height(height), m_wordsPerRow(static_cast<size_t>(std::max(width, 0) + 31) / 32)
{
    VEK_CHECK(width >= 0 && height >= 0, "BitGrid: negative size");
    // Zeroed, so a grid read before its first Clear holds no garbage.
    m_bits = std::make_unique<uint32_t[]>(static_cast<size_t>(height) * m_wordsPerRow);
}

void BitGrid::Clear()
{
    std::fill_n(m_bits.get(), static_cast<size_t>(m_height) * m_wordsPerRow, 0u);
}

} // namespace vek
