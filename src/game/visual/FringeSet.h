#pragma once

#include "engine/runtime/Asset.h"

namespace vek {

// The game's fringe set asset ("FringeSet"), registered by the game's registration hook and obtained with
// AssetHandler::Get. Until the battle rendering reads fringe files, loading only marks it loaded.
class FringeSet : public Asset
{
public:
    void Load(const char*, AssetHandler&) override
    {
        SetLoadState(kLoading);
        SetLoadState(kLoaded);
    }
};

} // namespace vek
