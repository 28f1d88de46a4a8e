#pragma once

#include "engine/runtime/Asset.h"

namespace vek {

// The shapes, bones and animations of one ".kbz" character file ("Character"). Until the graphics engine
// reads it, loading only checks that the file exists (CheckReleaseError "File missing in bundle: "
// otherwise).
class RigidCharacterDefinition : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;
};

} // namespace vek
