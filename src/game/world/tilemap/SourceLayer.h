#pragma once

#include "engine/foundation/math/iVector2.h"
#include "game/world/levels/Patchset.h"
#include "game/world/tilemap/RoomType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class InputArchive;
class OutputArchive;

// One patch layer placed into a tile-map layer.
struct SourceLayer
{
    std::shared_ptr<Patchset::Layer> layer;
    // 1 + the index of the room placement the patch filled.
    int32_t roomNumber = 0;
    // The map cell where the patch layer's cell (0, 0) lies.
    iVector2 tilePosition;
    RoomType roomType = RoomType::MainRoute;
    // Not saved.
    std::string name;

    void Save(OutputArchive& out) const;
    void Load(InputArchive& in);
};

} // namespace vek
