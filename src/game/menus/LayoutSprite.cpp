/*
 * Creates a sprite tree from a layout file by way of the asset handler and turns failures into an
 * empty pointer, so callers test the result instead of catching exceptions.
 */
#include "game/menus/LayoutSprite.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"

#include <exception>

namespace vek {
namespace {

void LogMissing(const std::string& message)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kError, message);
}

} // namespace

SpritePtr CreateLayoutSprite(MenuComponents* context, const std::string& file, const std::string& spriteName)
{
    // Without a context or asset handler the result is empty too, but nothing is logged.
    if (!context || !context->assetHandler)
        return SpritePtr();
    SpritePtr tree;
    try {
        if (const auto set = context->assetHandler->Get<SpriteManager>(const_string_ref(file)))
            tree = set->CreateSprite(spriteName);
    } catch (const std::exception& error) {
        LogMissing("Layout '" + file + "' cannot be read: " + error.what());
        return SpritePtr();
    }
    // Also reached when the handler returns no sprite set without throwing, so that case logs the
    // same message.
    if (!tree)
        LogMissing("Layout '" + file + "' has no sprite '" + spriteName + "'");
    return tree;
}

} // namespace vek
