#pragma once

namespace vek {

// Registers the engine's asset types: "AssetSet", "Font", "ParticleSet", "Character", "SpriteSet". Engine
// start-up, before the game registers its own types and before any asset is requested.
void RegisterEngineAssetTypes();

} // namespace vek
