#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/world/entities/Entity.h"

#include <cstdint>
#include <string>

namespace vek {

// A trigger area or marker from level data (entity type 6).
class ShapeObject : public Entity
{
public:
    enum ShapeTypeEnum : int32_t
    {
        kPoint = 0,     // level data's "Point"
        kRectangle = 1, // level data's "Rectangle"
    };

    // A point has size (1, 1); a rectangle's size is set from the level data.
    ShapeObject(ShapeTypeEnum shapeType, Random& random);

    void Save(OutputArchive& out) const override;
    // Throws InputArchive::CorruptData, "Invalid shape type" for a type past the rectangle.
    void Load(InputArchive& in) override;

    fpVector2 Size;
    std::string Name;
    ShapeTypeEnum ShapeType;
    // An actor's fixture overlaps the shape's rectangle; the physics step keeps it current.
    bool Occupied = false;
};

} // namespace vek
