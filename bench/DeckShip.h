#pragma once

#include <string>
#include <vector>

namespace vek::bench {

constexpr int kDeckShipWidth = 85;
constexpr int kDeckShipHeight = 43;

// Fourteen decks of two rows over a floor every third row; bulkheads every twelve columns leave the lower
// row open (some as doors); three ladders join each deck to the one below.
inline std::vector<std::string> DeckShipRows()
{
    std::vector<std::string> rows(kDeckShipHeight, std::string(kDeckShipWidth, '.'));
    for (int y = 0; y < kDeckShipHeight; ++y) {
        for (int x = 0; x < kDeckShipWidth; ++x) {
            char& cell = rows[size_t(y)][size_t(x)];
            if (x == 0 || x == kDeckShipWidth - 1 || y == 0 || y == kDeckShipHeight - 1)
                cell = '#';
            else if (y % 3 == 0)
                cell = '_';
            else if (x % 12 == 0)
                cell = y % 3 == 1 ? '#' : (x % 24 == 0 ? 'D' : '.');
        }
    }
    for (int floor = 3; floor < kDeckShipHeight - 1; floor += 3) {
        for (int ladder = 0; ladder < 3; ++ladder) {
            int x = 1 + (floor * 7 + ladder * 29) % (kDeckShipWidth - 2);
            if (x % 12 == 0)
                ++x;
            rows[size_t(floor)][size_t(x)] = 'H';
            rows[size_t(floor + 1)][size_t(x)] = 'H';
        }
    }
    return rows;
}

} // namespace vek::bench
