/*
 * Builds the UI's particle manager from one effect file and turns a failed load into a null
 * result.
 */
#include "game/hud/UIParticles.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/particles/ParticleManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"

#include <exception>

namespace vek {

std::unique_ptr<ParticleManager> LoadUIParticles(const MenuComponents* context, const std::string& screen)
{
    // Without a context or asset handler the result is null too, but nothing is logged.
    if (!context || !context->assetHandler)
        return nullptr;
    try {
        return std::make_unique<ParticleManager>(*context->assetHandler, "Effects/ui.pe");
    } catch (const std::exception& error) {
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                        "The " + screen + " shows without effects: " + error.what());
        return nullptr;
    }
}

} // namespace vek
