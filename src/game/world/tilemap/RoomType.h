#pragma once

#include <cstdint>

namespace vek {

// The part a generated room plays in its ship.
enum class RoomType : uint8_t
{
    MainRoute = 0,
    Connector = 1,
    Annex = 2,
    InstanceRoom = 3,
    Filler = 4,
    PlayerShip = 5, // never in a room list
};

constexpr uint8_t kRoomTypeCount = 6;

} // namespace vek
