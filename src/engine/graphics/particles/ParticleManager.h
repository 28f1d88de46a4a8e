#pragma once

#include "engine/graphics/particles/ParticleEffect.h"

#include <memory>
#include <string>

namespace vek {

class AssetHandler;
class ParticleDefinitionTable;

// One particle set with the sets it includes, and every texture they name, held while it lives.
class ParticleManager
{
public:
    // Throws AssetLoadError when the set does not load.
    ParticleManager(AssetHandler& assets, const std::string& path);

    // A new effect of the first definition of the name in search order; an empty effect (no emitters,
    // finished at once) for an unknown name.
    std::shared_ptr<ParticleEffect> CreateEffect(const std::string& name);
    // Whether the set or a set it includes defines the name.
    bool HasEffect(const std::string& name) const;

private:
    std::shared_ptr<const ParticleDefinitionTable> m_table;
    std::shared_ptr<const ParticleEffect::TextureMap> m_textures;
    uint32_t m_nextSeed = 1;
};

} // namespace vek
