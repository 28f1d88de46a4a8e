#include "game/menus/options/OptionsMenuItem.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/Label.h"

#include <boost/format.hpp>

#include <utility>

namespace vek {
namespace {

SpritePtr CreateRowTree(MenuComponents* context, const std::string& spriteName)
{
    if (context == nullptr || context->assetHandler == nullptr)
        return nullptr;
    SpritePtr tree;
    try {
        if (const auto set = context->assetHandler->GetSpriteManager(OptionsMenuItem::kLayoutFile))
            tree = set->CreateSprite(spriteName);
    } catch (const AssetLoadError& error) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError, error.what());
        return nullptr;
    }
    if (!tree)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        (boost::format("Options row '%1%' is missing from '%2%'; the row stays empty") %
                         spriteName % OptionsMenuItem::kLayoutFile)
                            .str());
    return tree;
}

} // namespace

OptionsMenuItem::OptionsMenuItem(MenuComponents* context, const std::string& spriteName,
                                 const std::string& labelTextId, std::string descriptionTextId)
    : OptionsMenuItem(context, CreateRowTree(context, spriteName), labelTextId, std::move(descriptionTextId))
{
}

OptionsMenuItem::OptionsMenuItem(MenuComponents* context, SpritePtr tree, const std::string& labelTextId,
                                 std::string descriptionTextId)
    : MenuItem(context, nullptr, MenuItemDesc::Empty(), tree.get(), 0),
      m_descriptionTextId(std::move(descriptionTextId)), m_header(FindChild<Label>("label_header"))
{
    OwnLayoutTree(std::move(tree));
    if (m_header != nullptr)
        m_header->SetTextId(labelTextId);
    // Until a segment is set the row's timeline runs through the art of every state.
    if (HasAnimation(kIdleSegment))
        SetAnimation(kIdleSegment);
}

bool OptionsMenuItem::IsSelected() const
{
    return m_inner != nullptr && m_inner->IsSelected();
}

void OptionsMenuItem::Select()
{
    if (m_inner)
        m_inner->Select();
    if (HasAnimation(kSelectedSegment))
        SetAnimation(kSelectedSegment);
}

void OptionsMenuItem::Deselect()
{
    if (m_inner)
        m_inner->Deselect();
    if (HasAnimation(kIdleSegment))
        SetAnimation(kIdleSegment);
}

void OptionsMenuItem::Activate()
{
    if (m_inner)
        m_inner->Activate();
}

} // namespace vek
