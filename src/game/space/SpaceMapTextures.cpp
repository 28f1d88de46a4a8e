/*
 * Fills one struct with textures looked up by path, so that drawing code can read its fields
 * instead of repeating the lookups.
 */
#include "game/space/SpaceMapTextures.h"

#include "engine/graphics/textures/TextureHandler.h"

namespace vek {

SpaceMapTextures SpaceMapTextures::Find(const TextureHandler& textures)
{
    // One helper for all lookups, so that each passes the same label for its warning.
    const auto find = [&textures](const char* name) { return textures.FindTextureOrWarn(name, "Space map"); };
    SpaceMapTextures found;
    found.nodeFriendly = find("Textures/Space/node_friendly");
    found.nodeHostile = find("Textures/Space/node_hostile");
    found.nodeChallenge = find("Textures/Space/node_challenge");
    found.gate = find("Textures/Space/gate");
    found.blob = find("Textures/IngameMisc/blobsqalpha");
    found.lineOverlay = find("Textures/Space/line_overlay");
    found.reputationActive = find("Textures/Space/rep_active");
    found.reputationPassive = find("Textures/Space/rep_passive");
    return found;
}

} // namespace vek
