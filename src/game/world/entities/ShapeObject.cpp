/*
 * Writes a level shape to the save and reads it back after the base entity record. Load must read
 * the fields in the order Save writes them, as the stream carries no names.
 */
#include "game/world/entities/ShapeObject.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

ShapeObject::ShapeObject(ShapeTypeEnum shapeType, Random& random)
    : Entity(EntityType::ShapeObject, random), ShapeType(shapeType)
{
    if (shapeType == kPoint)
        Size = {1.0f, 1.0f};
}

void ShapeObject::Save(OutputArchive& out) const
{
    Entity::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteRaw(Size);
    out.WriteString(Name);
    out.WriteByte(static_cast<uint8_t>(ShapeType));
    out.WriteBool(Occupied);
}

void ShapeObject::Load(InputArchive& in)
{
    Entity::Load(in);
    in.ReadVersion(kRecordVersion);
    in.ReadRaw64(Size);
    Name = in.ReadString();
    const uint32_t shapeType = in.ReadU8();
    Occupied = in.ReadBool();
    // The byte is checked before the cast: 1 becomes kRectangle, while 2 throws and leaves
    // ShapeType as it was.
    InputArchive::Check(shapeType <= kRectangle, "Invalid shape type");
    ShapeType = static_cast<ShapeTypeEnum>(shapeType);
}

} // namespace vek
