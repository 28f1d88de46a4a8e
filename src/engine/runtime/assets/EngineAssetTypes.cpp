/*
 * Ties the type names used in asset set rows to the classes that load them. AssetSet::LoadEntry
 * compares "SpriteSet" and "Character" literally, so renaming either here breaks folder entries.
 */
#include "engine/runtime/assets/EngineAssetTypes.h"

#include "engine/graphics/text/Font.h"
#include "engine/graphics/particles/ParticleDefinitionTable.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"

namespace vek {

void RegisterEngineAssetTypes()
{
    // Being registered itself, a set can be listed as a member of another set.
    RegisterAssetType<AssetSet>("AssetSet");
    RegisterAssetType<Font>("Font");
    RegisterAssetType<ParticleDefinitionTable>("ParticleSet");
    RegisterAssetType<RigidCharacterDefinition>("Character");
    RegisterAssetType<SpriteManager>("SpriteSet");
}

} // namespace vek
