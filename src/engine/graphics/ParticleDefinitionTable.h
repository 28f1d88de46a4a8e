#pragma once

#include "engine/runtime/Asset.h"

namespace vek {

// The particle definitions of one particle file, such as "Effects/ui.pe" ("ParticleSet"). Until the graphics
// engine reads it, loading only checks that the file exists (CheckReleaseError "File missing in bundle: "
// otherwise).
class ParticleDefinitionTable : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;
};

} // namespace vek
