#pragma once

#include "engine/graphics/particles/ParticleSetReader.h"
#include "engine/runtime/assets/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {

// The particle effects of one ".pe" file, such as "Effects/ui.pe" ("ParticleSet"), with the sets it
// includes. Loading throws AssetLoadError for a bad or missing file, include or child.
class ParticleDefinitionTable : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;

    // The first effect of the name in search order: this file's own, then each include's, depth first.
    const ParticleEffectDefinition* FindEffect(const std::string& name) const;
    // Every effect of the search list, for fetching their textures.
    std::vector<const ParticleEffectDefinition*> GetAllEffects() const;
    // How deep the includes below this file go.
    int32_t GetIncludeDepth() const { return m_includeDepth; }

private:
    void CheckChildren(const std::string& label) const;

    ParticleSetData m_data;
    std::vector<std::shared_ptr<ParticleDefinitionTable>> m_includes;
    int32_t m_includeDepth = 0;
};

} // namespace vek
