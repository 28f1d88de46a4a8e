#pragma once

#include "engine/runtime/Asset.h"

namespace vek {

// The sprite set of one folder, named by the folder that holds its "spriteset.dat" ("SpriteSet"). Until the
// graphics engine reads it, loading only checks that the folder's "spriteset.dat" exists (CheckReleaseError
// "File missing in bundle: " otherwise).
class SpriteManager : public Asset
{
public:
    void Load(const char* name, AssetHandler& handler) override;
};

} // namespace vek
