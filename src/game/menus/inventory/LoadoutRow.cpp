/*
 * Turns the layout sprite of one loadout row into a working menu item with five slot buttons.
 * Construction either uses the buttons found in the layout or, when one is missing, replaces them
 * with plain ones, so every entry of the button array is set afterwards. Input is offered to the
 * focused item before the row's navigation, and the update carries the selected flag over to the
 * animation.
 */
#include "game/menus/inventory/LoadoutRow.h"

#include "engine/ui/menus/MenuNavigation.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/LayoutSprite.h"
#include "game/menus/inventory/LoadoutButton.h"

namespace vek {

LoadoutRow::LoadoutRow(MenuComponents* context, MenuItem* parent, RigidCharacterFactory* factory)
    : LoadoutRow(context, parent, CreateLayoutSprite(context, kLayoutFile, kSpriteName), factory)
{
}

LoadoutRow::LoadoutRow(MenuComponents* context, MenuItem* parent, SpritePtr tree,
                       RigidCharacterFactory* factory)
    : MenuItem(context, parent, MenuItemDesc::Empty(), tree.get(), 0),
      navigation(std::make_unique<MenuNavigation>(this))
{
    // The base class was handed only the raw pointer, so ownership is passed on here, before the
    // parameter goes out of scope.
    OwnLayoutTree(std::move(tree));
    navigation->flags &= ~MenuNavigation::kKeepFocus;
    bool complete = true;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        m_buttons[static_cast<size_t>(slot)] = FindChild<LoadoutButton>(kButtonNames[slot]);
        complete = complete && m_buttons[static_cast<size_t>(slot)] != nullptr;
    }
    if (complete) {
        // Without a default definition, the offset comes from a freshly constructed
        // MenuDefinition.
        const MenuDefinition* options = MenuDefinition::GetDefault();
        for (LoadoutButton* button : m_buttons)
            button->SetCharacterFactory(factory);
        m_buttons[kSlotCrew]->SetNewMarkerOffset(options ? options->LoadoutCrewNewIconOffset
                                                         : MenuDefinition().LoadoutCrewNewIconOffset);
        return;
    }
    // A layout without its buttons: five plain ones a quarter of the row apart, centred vertically.
    for (LoadoutButton* partial : m_buttons)
        if (partial != nullptr)
            partial->RemoveFromParent();
    const fpRect own = GetRect();
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        auto button =
            std::make_shared<LoadoutButton>(context, this, LoadoutButton::kPlain, fpVector2(), factory);
        const fpRect size = button->GetRect();
        // A row 400 wide gives left edges at 0, 100, 200, 300 and 400, so the last button starts
        // at the row's right edge.
        button->SetRect(fpRect(static_cast<float>(slot) * own.width / 4.0f, (own.height - size.height) / 2.0f,
                               size.width, size.height));
        // The array keeps only a raw pointer; the shared pointer goes to AddChild.
        m_buttons[static_cast<size_t>(slot)] = button.get();
        AddChild(button);
    }
}

// Defined here because destroying the navigation's unique_ptr needs the complete MenuNavigation
// type.
LoadoutRow::~LoadoutRow() = default;

bool LoadoutRow::HandleInput(UserInput& input)
{
    if (const auto focused = navigation->GetFocused(); focused && focused->HandleInput(input))
        return true;
    if (navigation->HandleInput(input))
        return true;
    return MenuItem::HandleInput(input);
}

void LoadoutRow::Update(const UpdateInfo& info)
{
    // The shown state starts at -1, which matches neither 0 nor 1, so the first update sets an
    // animation; later ones do so only when the selection has changed.
    if (m_shownSelected != static_cast<int32_t>(m_selected)) {
        m_shownSelected = m_selected;
        SetAnimation(m_selected ? "active" : "idle");
    }
    navigation->Update();
    MenuItem::Update(info);
}

} // namespace vek
