#pragma once

#include "engine/runtime/assets/Asset.h"

namespace vek {

// Base of a game asset type whose files nothing reads yet: loading only marks it loaded.
class StandInAsset : public Asset
{
public:
    void Load(const char*, AssetHandler&) override
    {
        SetLoadState(kLoading);
        SetLoadState(kLoaded);
    }
};

} // namespace vek
