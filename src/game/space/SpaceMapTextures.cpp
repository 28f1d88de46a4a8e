#include "game/space/SpaceMapTextures.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/textures/TextureHandler.h"

#include <boost/format.hpp>

namespace vek {
namespace {

Texture Cached(const TextureHandler& textures, const char* name)
{
    Texture texture = textures.FindTexture(name);
    if (texture.IsEmpty())
        LogHandler::Log(
            LogChannel::kAssets, LogHandler::kWarning,
            (boost::format("Space map: the texture '%1%' is not loaded, so it is not drawn") % name).str());
    return texture;
}

} // namespace

SpaceMapTextures SpaceMapTextures::Find(const TextureHandler& textures)
{
    SpaceMapTextures found;
    found.nodeFriendly = Cached(textures, "Textures/Space/node_friendly");
    found.nodeHostile = Cached(textures, "Textures/Space/node_hostile");
    found.nodeChallenge = Cached(textures, "Textures/Space/node_challenge");
    found.gate = Cached(textures, "Textures/Space/gate");
    found.blob = Cached(textures, "Textures/IngameMisc/blobsqalpha");
    found.lineOverlay = Cached(textures, "Textures/Space/line_overlay");
    found.reputationActive = Cached(textures, "Textures/Space/rep_active");
    found.reputationPassive = Cached(textures, "Textures/Space/rep_passive");
    return found;
}

} // namespace vek
