#pragma once

#include "engine/graphics/textures/Texture.h"

namespace vek {

class TextureHandler;

// The textures the space map draws, taken from the cache once: the in-game asset set has loaded them. One
// that is not there stays empty, is logged, and is not drawn.
struct SpaceMapTextures
{
    static SpaceMapTextures Find(const TextureHandler& textures);

    Texture nodeFriendly;
    Texture nodeHostile;
    Texture nodeChallenge;
    Texture gate;
    Texture blob;
    Texture lineOverlay;
    Texture reputationActive;
    Texture reputationPassive;
};

} // namespace vek
