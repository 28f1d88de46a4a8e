/*
 * Makes a button from a layout sprite and draws an optional icon over it. SetIcon only fetches the
 * texture; Draw looks up the icon panel each time and takes both place and tint from it, so
 * changes to the panel show at once.
 */
#include "game/menus/profiles/ProfileSlotButton.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/LayoutSprite.h"

namespace vek {

ProfileSlotButton::ProfileSlotButton(MenuComponents* context, MenuItem* parent, const std::string& file,
                                     const std::string& spriteName)
    : ProfileSlotButton(context, parent, CreateLayoutSprite(context, file, spriteName))
{
}

ProfileSlotButton::ProfileSlotButton(MenuComponents* context, MenuItem* parent, SpritePtr tree)
    : Button(context, parent, MenuItemDesc::Empty(), tree.get())
{
    // The base was built on the bare pointer, so the tree must be handed on before the parameter
    // ends.
    OwnLayoutTree(std::move(tree));
}

void ProfileSlotButton::SetIcon(const std::string& textureName)
{
    MenuComponents* context = GetContext();
    // Without a context or asset handler the icon becomes an empty texture, which Draw skips.
    m_icon = context && context->assetHandler ? context->assetHandler->GetTexture(textureName) : Texture();
}

void ProfileSlotButton::Draw(DrawContext& context)
{
    Button::Draw(context);
    // The button has already been drawn here, so the icon lies on top.
    if (hidden || clipped || m_icon.IsEmpty() || !context.quadBatch)
        return;
    const std::shared_ptr<MenuItem> panel = FindChildByName(kIconPanel);
    if (!panel)
        return;
    // Before the definitions have loaded the icon keeps its own size.
    const MenuDefinition* options = MenuDefinition::GetDefault();
    const float scale = options ? options->UITextureScale.x : 1.0f;
    const fpRect& rect = panel->GetScreenRect();
    // The panel's centre meets the icon's: a panel at x 100 and 80 wide puts it at 140, with half
    // the natural size as the origin.
    context.quadBatch->DrawTexture(m_icon, {rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f},
                                   m_icon.GetNaturalSize() / 2.0f, {scale, scale}, 0.0f,
                                   Color4::ToPackedPremultiplied(panel->GetColor()));
}

} // namespace vek
