#pragma once

#include "game/session/game/StandInAsset.h"

namespace vek {

// The game's space-map asset ("SpaceMap"), registered by the game's registration hook. Until the space map
// reads its files through the asset cache, it holds nothing.
class SpaceMapAsset : public StandInAsset
{
};

} // namespace vek
