#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/textures/Texture.h"
#include "engine/ui/widgets/Button.h"
#include "game/menus/inventory/NewMarkerFade.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vek {

class RigidCharacter;
class RigidCharacterFactory;

// One slot of a loadout row or one place of the inventory grid: a crew member's icon, an item's character
// fitted into the button, or a texture of that name; with the marks of the current and the equipped item,
// the new-item marker that fades once seen and the frozen overlay of an item that cannot be chosen. A place
// of spare capacity is an empty place, which carries no item. Main thread only.
class LoadoutButton : public Button
{
public:
    static constexpr const char* kLayoutFile = "Menus/game_menus";
    static constexpr const char* kNewMarkerSprite = "inventory_new_item";
    static constexpr const char* kFrozenSprite = "loadout_button_frozen";
    static constexpr const char* kFrozenSelectedSprite = "loadout_button_frozen_selected";
    static constexpr float kCharacterScaleCap = 80.0f;
    // Buttons lower than this draw their textures at the menus' texture scale.
    static constexpr float kSmallButtonHeight = 110.0f;

    enum Kind : int32_t
    {
        kPlain = 0,
        kDefault = 1,
        kPortrait = 2,
    };

    // The sprite a button of that kind is made of.
    static const char* SpriteNameOf(int32_t kind);

    // From a layout part.
    LoadoutButton(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    // Placed by code, on the sprite of its kind, its corner at position. factory: not owned, may be null.
    LoadoutButton(MenuComponents* context, MenuItem* parent, int32_t kind, const fpVector2& position,
                  RigidCharacterFactory* factory);
    ~LoadoutButton() override;

    // name: a persona, an item or a texture; empty shows nothing.
    void SetItem(const std::string& name, bool current, bool equipped, bool isNew);
    // Not owned; null shows no characters.
    void SetCharacterFactory(RigidCharacterFactory* factory) { m_factory = factory; }
    void SetNewMarkerOffset(const fpVector2& offset) { m_newMarkerOffset = offset; }
    void ClearNew() { m_newMarker.ClearNew(); }
    // An error text id: the button is frozen, shows the overlay, and stays focusable to be looked at.
    void SetFrozenText(const std::string& textId);
    const std::string& GetFrozenText() const { return m_frozenText; }
    // A place of spare capacity in the inventory grid.
    void SetEmptyPlace(bool empty) { m_emptyPlace = empty; }
    bool IsEmptyPlace() const { return m_emptyPlace; }

    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    bool IsNew() const { return m_newMarker.IsNew(); }
    float GetNewMarkerAlpha() const { return m_newMarkerAlpha; }
    bool IsCurrent() const { return m_current; }
    bool IsEquipped() const { return m_equipped; }
    const Texture& GetIcon() const { return m_icon; }
    const RigidCharacter* GetCharacter() const { return m_character.get(); }
    const std::string& GetShownName() const { return m_shownName; }

    // The entry of the inventory this place shows; meaningless for an empty place.
    uint32_t itemId = 0;

private:
    LoadoutButton(MenuComponents* context, MenuItem* parent, SpritePtr tree, const fpVector2& position,
                  RigidCharacterFactory* factory);
    void Init();
    void Clear();
    void ShowTexture(const std::string& name);
    void ShowCharacter(const std::string& name);
    void PlaceCharacter();
    fpVector2 Centre() const;

    RigidCharacterFactory* m_factory = nullptr;
    MenuItem* m_currentChild = nullptr;
    MenuItem* m_equippedChild = nullptr;
    SpritePtr m_newMarkerSprite;
    SpritePtr m_frozenSprite;
    SpritePtr m_frozenSelectedSprite;
    Texture m_icon;
    std::shared_ptr<RigidCharacter> m_character;
    // The character's bounds centre at scale 1 from its origin, and the fitted scale.
    fpVector2 m_characterCentre;
    float m_characterScale = 1.0f;
    std::string m_shownName;
    std::string m_frozenText;
    fpVector2 m_newMarkerOffset;
    NewMarkerFade m_newMarker;
    float m_newMarkerAlpha = 0.0f;
    bool m_current = false;
    bool m_equipped = false;
    bool m_emptyPlace = false;
};

} // namespace vek
