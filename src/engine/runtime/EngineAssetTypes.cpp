/*
 * Registers the engine's content classes under their type names. AssetHandler returns null for a
 * type the registry cannot create, so this must run before such assets are requested.
 */
#include "engine/runtime/EngineAssetTypes.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/ParticleDefinitionTable.h"
#include "engine/graphics/RigidCharacterDefinition.h"
#include "engine/graphics/SpriteManager.h"
#include "engine/runtime/AssetSet.h"
#include "engine/runtime/AssetTypeRegistry.h"

namespace vek {

void RegisterEngineAssetTypes()
{
    RegisterAssetType<AssetSet>("AssetSet");
    RegisterAssetType<Font>("Font");
    RegisterAssetType<ParticleDefinitionTable>("ParticleSet");
    RegisterAssetType<RigidCharacterDefinition>("Character");
    RegisterAssetType<SpriteManager>("SpriteSet");
}

} // namespace vek
