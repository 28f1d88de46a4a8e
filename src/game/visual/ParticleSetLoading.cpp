/*
 * Builds a particle manager for a path and turns an AssetLoadError into a logged warning and a
 * null result, which callers must check for; an exception of another type still passes through to
 * the caller.
 */
#include "game/visual/ParticleSetLoading.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include <boost/format.hpp>

namespace vek {

std::unique_ptr<ParticleManager> LoadParticleSet(AssetHandler& assets, const std::string& path,
                                                 const char* owner)
{
    try {
        return std::make_unique<ParticleManager>(assets, path);
    } catch (const AssetLoadError& error) {
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                        (boost::format("%1%: no particle effects, as %2% did not load: %3%") % owner % path %
                         error.what())
                            .str());
        return nullptr;
    }
}

} // namespace vek
