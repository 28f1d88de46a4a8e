#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/tilemap/RoomType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// One room of a ship; room 0 is the default room covering the whole foreground layer.
struct RoomInfo
{
    // The source layer's name; not saved.
    std::string name;
    std::string environmentName = "default";
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t roomIndex = 0;
    // Position in the environment table plus one, 0 for a name it lacks; never saved.
    int32_t environmentIndex = 0;
    int32_t openCellCount = 0;
    int32_t capacity = -1;
    int32_t openDoors = 0;
    bool disableOpenDoors = false;
    bool noFogOfWar = false;
    RoomType roomType = RoomType::MainRoute;
    // Generation only; not saved.
    int32_t forbid = 0;
    std::vector<iVector2> doorTiles;
    std::vector<uint32_t> listA;
    // Per door tile, the room on its other side (0 when none).
    std::vector<int32_t> doorNeighbours;
    std::vector<uint32_t> listC;
    float averageDistance = 0.0f;
    int32_t candidateCount = 0;

    void UpdateEnvironmentIndex();

    void Save(OutputArchive& out) const;
    // The room is unchanged when the record fails.
    void Load(InputArchive& in);
};

} // namespace vek
