#pragma once

#include "game/session/game/StandInAsset.h"

namespace vek {

// The game's fringe set asset ("FringeSet"), registered by the game's registration hook and obtained with
// AssetHandler::Get. Until the battle rendering reads fringe files, it holds nothing.
class FringeSet : public StandInAsset
{
};

} // namespace vek
