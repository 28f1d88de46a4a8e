/*
 * Shows one inventory entry on a button, either as a texture or as an animated character scaled to
 * fit. SetItem resolves a name to one of the two and records the mark states; Update then places
 * the character and overlays at the button's present position and advances the marker's fade, and
 * Draw layers everything in a fixed order. The shown name is remembered, so setting the same
 * content again does not load it again. The character factory has to be set before SetItem for a
 * character to appear.
 */
#include "game/menus/inventory/LoadoutButton.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/actors/PersonaDefinition.h"
#include "game/definitions/items/FindItemDefinition.h"
#include "game/definitions/items/ItemDefinition.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/crew/CentredTexture.h"
#include "game/visual/RigidCharacterFactory.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// Every part of the character and its attachments.
constexpr int32_t kWholeCharacter = -1;

void DrawSprite(DrawContext& context, Sprite* sprite)
{
    if (sprite != nullptr && context.quadBatch != nullptr)
        sprite->Draw(*context.quadBatch);
}

} // namespace

const char* LoadoutButton::SpriteNameOf(int32_t kind)
{
    switch (kind) {
    case kPlain:
        return "loadout_button";
    case kDefault:
        return "loadout_button_default";
    default:
        return "loadout_button_portrait";
    }
}

LoadoutButton::LoadoutButton(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                             Sprite* node)
    : Button(context, parent, desc, node)
{
    Init();
}

LoadoutButton::LoadoutButton(MenuComponents* context, MenuItem* parent, int32_t kind,
                             const fpVector2& position, RigidCharacterFactory* factory)
    : LoadoutButton(context, parent, CreateLayoutSprite(context, kLayoutFile, SpriteNameOf(kind)), position,
                    factory)
{
}

// The base is built on the raw sprite first, and the finished button then takes ownership of the
// tree. The size comes from the sprite; the given position only moves the corner.
LoadoutButton::LoadoutButton(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                             const fpVector2& position, RigidCharacterFactory* factory)
    : LoadoutButton(context, parent, MenuItemDesc::Empty(), tree.get())
{
    OwnLayoutTree(std::move(tree));
    m_factory = factory;
    const fpRect& own = GetScreenRect();
    SetRect(fpRect(position.x, position.y, own.width, own.height));
}

LoadoutButton::~LoadoutButton() = default;

// Either mark may be absent from the layout, so later uses test for null. Both start hidden until
// SetItem says otherwise.
void LoadoutButton::Init()
{
    m_currentChild = FindChild<MenuItem>("animation_current_item");
    m_equippedChild = FindChild<MenuItem>("animation_equipped_item");
    for (MenuItem* child : {m_currentChild, m_equippedChild})
        if (child != nullptr)
            child->hidden = true;
    MenuComponents* context = GetContext();
    m_newMarkerSprite = CreateLayoutSprite(context, kLayoutFile, kNewMarkerSprite);
    m_frozenSprite = CreateLayoutSprite(context, kLayoutFile, kFrozenSprite);
    m_frozenSelectedSprite = CreateLayoutSprite(context, kLayoutFile, kFrozenSelectedSprite);
}

void LoadoutButton::SetItem(const std::string& name, bool current, bool equipped, bool isNew)
{
    m_newMarker.SetNew(isNew);
    m_current = current;
    m_equipped = equipped;
    if (m_currentChild != nullptr)
        m_currentChild->hidden = !current;
    if (m_equippedChild != nullptr)
        m_equippedChild->hidden = !equipped;
    // The name is tried as a persona, then as a carried item, and what is left is taken as a
    // texture name. That last case lets a caller pass an icon path for an empty slot.
    if (name.empty()) {
        Clear();
        return;
    }
    if (const auto persona = PersonaDefinition::GetTable().Find(name)) {
        ShowTexture(persona->icon.str());
        return;
    }
    if (const ItemDefinition* item = FindCarriedItem(name)) {
        ShowCharacter(item->GetCharacter().str());
        return;
    }
    ShowTexture(name);
}

void LoadoutButton::SetFrozenText(const std::string& textId)
{
    m_frozenText = textId;
    frozen = !textId.empty();
    // A tap still focuses it; the menu refuses to choose it.
    frozenInputAllowed = frozen;
    frozenCallbackAllowed = frozen;
}

void LoadoutButton::Clear()
{
    m_icon = Texture();
    m_character.reset();
    m_shownName.clear();
}

void LoadoutButton::ShowTexture(const std::string& name)
{
    // The name is not enough to tell that nothing changed, because a character is remembered under
    // its name in the same field.
    if (name == m_shownName && !m_character)
        return;
    Clear();
    m_shownName = name;
    MenuComponents* context = GetContext();
    if (context != nullptr && context->assetHandler != nullptr)
        m_icon = context->assetHandler->FindTexture(name);
}

void LoadoutButton::ShowCharacter(const std::string& name)
{
    // A character that could not be made leaves the pointer null, so the next call with the same
    // name tries again, for instance once a factory has been set.
    if (name == m_shownName && m_character)
        return;
    Clear();
    m_shownName = name;
    if (m_factory == nullptr || name.empty())
        return;
    m_character = m_factory->Create(name);
    if (!m_character)
        return;
    m_character->Update(0.0f);
    const fpRect bounds = RigidCharacterFactory::GetRigidCharacterBounds(*m_character, kWholeCharacter);
    // The extent is the distance from the origin to the farther edge: bounds from -10 to 20 give
    // 20.
    const float extentX = std::max(std::fabs(bounds.x), std::fabs(bounds.Right()));
    const float extentY = std::max(std::fabs(bounds.y), std::fabs(bounds.Bottom()));
    const fpRect& own = GetScreenRect();
    m_characterScale = FitCharacterScale(own.width, own.height, extentX, extentY, kCharacterScaleCap);
    m_characterCentre = {bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f};
    PlaceCharacter();
}

fpVector2 LoadoutButton::Centre() const
{
    const fpRect& own = GetScreenRect();
    return {own.x + own.width / 2.0f, own.y + own.height / 2.0f};
}

void LoadoutButton::PlaceCharacter()
{
    m_character->scale = {m_characterScale, m_characterScale};
    // The bounds' centre, not the character's origin, has to land on the button's centre. With the
    // button at 100, a bounds centre of 5 and a scale of 4 the position is 80, and 80 + 5 * 4 is
    // 100 again.
    m_character->position = Centre() - m_characterCentre * m_characterScale;
    m_character->tint = Color4White();
}

void LoadoutButton::Update(const UpdateInfo& info)
{
    // The new marker's fade stands still while the button is hidden or disabled. A clipped button
    // is still updated, though Draw skips it.
    if (hidden || disabled)
        return;
    Button::Update(info);
    if (m_character) {
        // Placed again on each update so that the character follows the button when its rectangle
        // moves.
        PlaceCharacter();
        RigidCharacterFactory::Update(*m_character, m_character->position, info.dt);
    }
    m_newMarkerAlpha = m_newMarker.Advance(info.dt);
    const fpVector2 centre = Centre();
    if (m_newMarkerSprite) {
        m_newMarkerSprite->SetPosition(centre + m_newMarkerOffset);
        m_newMarkerSprite->SetColor(Color4{1.0f, 1.0f, 1.0f, m_newMarkerAlpha});
    }
    for (Sprite* sprite : {m_newMarkerSprite.get(), m_frozenSprite.get(), m_frozenSelectedSprite.get()})
        if (sprite != nullptr) {
            // The new marker already has its own place with the offset; the frozen overlays sit on
            // the centre.
            if (sprite != m_newMarkerSprite.get())
                sprite->SetPosition(centre);
            sprite->Update(info.dt);
        }
}

void LoadoutButton::Draw(DrawContext& context)
{
    if (hidden || disabled || clipped)
        return;
    // The marks go over the item, so the base leaves them out.
    for (MenuItem* child : {m_currentChild, m_equippedChild})
        if (child != nullptr)
            child->hidden = true;
    Button::Draw(context);
    // The visibility is restored from the flags SetItem stored, so the temporary hiding above
    // leaves no trace after the draw.
    if (m_currentChild != nullptr)
        m_currentChild->hidden = !m_current;
    if (m_equippedChild != nullptr)
        m_equippedChild->hidden = !m_equipped;
    if (m_character && context.quadBatch != nullptr)
        m_character->Draw(*context.quadBatch);
    const fpRect& own = GetScreenRect();
    // A button 109 high takes the menus' texture scale, while one of exactly 110 draws its texture
    // at 1.
    const float textureScale = own.height < kSmallButtonHeight ? GetUITextureScale() : 1.0f;
    DrawCentredTexture(context, m_icon, own, 0xFFFFFFFFu, textureScale);
    if (!m_frozenText.empty())
        DrawSprite(context, IsSelected() ? m_frozenSelectedSprite.get() : m_frozenSprite.get());
    // Drawn here by hand, after the character, icon and frozen overlay, so that the marks stay
    // visible on top of them.
    for (MenuItem* child : {m_currentChild, m_equippedChild})
        if (child != nullptr && !child->hidden)
            child->Draw(context);
    // The alpha test keeps the marker on screen while it fades out after the entry has stopped
    // being new.
    if (m_newMarker.IsNew() || m_newMarkerAlpha > 0.0f)
        DrawSprite(context, m_newMarkerSprite.get());
}

} // namespace vek
