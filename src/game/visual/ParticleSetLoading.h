#pragma once

#include <memory>
#include <string>

namespace vek {

class AssetHandler;
class ParticleManager;

// The particle set at path, or null when it does not load: that is logged with the owner's name, and the
// owner runs without effects.
std::unique_ptr<ParticleManager> LoadParticleSet(AssetHandler& assets, const std::string& path,
                                                 const char* owner);

} // namespace vek
