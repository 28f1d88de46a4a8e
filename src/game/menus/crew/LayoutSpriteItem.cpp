#include "game/menus/crew/LayoutSpriteItem.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"

namespace vek {

LayoutSpriteItem::LayoutSpriteItem(MenuComponents* context, const std::string& file,
                                   const std::string& spriteName)
    : LayoutSpriteItem(context, CreateLayoutSprite(context, file, spriteName))
{
}

LayoutSpriteItem::LayoutSpriteItem(MenuComponents* context, SpritePtr tree)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), tree.get(), 0)
{
    OwnLayoutTree(std::move(tree));
}

SpritePtr LayoutSpriteItem::CreateLayoutSprite(MenuComponents* context, const std::string& file,
                                               const std::string& spriteName)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    SpritePtr sprite;
    try {
        if (const auto set = context->assetHandler->GetSpriteManager(const_string_ref(file)))
            sprite = set->CreateSprite(spriteName);
    } catch (const std::exception& error) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Layout '" + file + "' cannot be read: " + error.what());
        return nullptr;
    }
    if (!sprite)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        "Layout '" + file + "' has no sprite '" + spriteName + "'");
    return sprite;
}

} // namespace vek
