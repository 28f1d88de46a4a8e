/*
 * Adds the content name to a plain game object and to its record. The base part is written and
 * read first, followed by this class's own version and the name, so the two versions can change
 * independently.
 */
#include "game/world/entities/Loot.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kRecordVersion = 0;

} // namespace

Loot::Loot(std::shared_ptr<const GameObjectDefinition> definition, Random& random)
    : GameObject(kPlain, std::move(definition), random)
{
}

void Loot::Save(OutputArchive& out) const
{
    GameObject::Save(out);
    out.WriteVarint(kRecordVersion);
    out.WriteString(Content);
}

void Loot::Load(InputArchive& in)
{
    GameObject::Load(in);
    in.ReadVersion(kRecordVersion);
    Content = in.ReadString();
}

} // namespace vek
