#pragma once

#include "engine/foundation/math/iRect.h"
#include "game/world/entities/Entity.h"

#include <cstdint>

namespace vek {

// A ladder of a ship (entity type 3); its position is the middle of the bottom edge of its lowest tile.
class Ladder : public Entity
{
public:
    explicit Ladder(Random& random);

    void Save(OutputArchive& out) const override;
    void Load(InputArchive& in) override;

    // The tiles it covers, from `Length` tiles above its own down to just above it; empty for length 0.
    iRect GetTileRect() const;

    int32_t Length = 0; // tiles
};

} // namespace vek
