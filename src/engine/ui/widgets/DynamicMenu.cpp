/*
 * Creates buttons from a sprite template at run time and stacks them centred in a band of the
 * menu. AddButton makes the button a child but leaves adding it to `buttons` to the caller, who
 * should do so before the next call: the layout walks that list, and an empty list is what marks a
 * button as the first. Update and Draw both lay the stack out before the base class runs.
 */
#include "engine/ui/widgets/DynamicMenu.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/menus/MenuDefaults.h"

namespace vek {
namespace {

// A button on a sprite tree of its own, which it keeps alive.
class TemplateButton : public CompoundButton
{
public:
    TemplateButton(MenuComponents* context, MenuItem* parent, SpritePtr tree)
        : CompoundButton(context, parent, MenuItemDesc::Empty(), tree.get())
    {
        // The base is built from the raw pointer while the parameter still owns the tree, so
        // ownership can only be handed over here, in the body.
        OwnLayoutTree(std::move(tree));
    }
};

} // namespace

DynamicMenu::DynamicMenu(MenuComponents* context, const std::string& file, const std::string& spriteName)
    : Menu(context, file, spriteName)
{
    const MenuDefaults& defaults = MenuDefaults::Get();
    spacing = Screen::IsPhone() ? 2 * defaults.smallScreenDynamicButtonMargin : defaults.buttonPadding;
}

std::shared_ptr<CompoundButton> DynamicMenu::AddButton(const std::string& textId,
                                                       std::function<void()> callback)
{
    const Sprite* root = GetLayoutNode();
    SpritePtr tree = root != nullptr && root->manager != nullptr
                         ? root->manager->CreateSprite(kButtonTemplate)
                         : SpritePtr();
    // The failure is only logged: the button is still created with a null node and gets its text
    // and callback.
    if (!tree)
        LogHandler::Log(LogChannel::kSystem, LogHandler::kError,
                        std::string("Dynamic menu has no '") + kButtonTemplate +
                            "' sprite; its button has no art");
    auto button = std::make_shared<TemplateButton>(GetContext(), this, std::move(tree));
    button->SetTextId(textId);
    button->callback = std::move(callback);
    if (Screen::IsPhone())
        button->touchMargin =
            fpVector2(0.0f, static_cast<float>(MenuDefaults::Get().smallScreenDynamicButtonHitPadding));
    AddChild(button);
    // The menu chose its first focus before any button existed: the first button takes it, so the first
    // accept press acts on what the player sees.
    if (buttons.empty())
        navigation->SetFocus(button);
    return button;
}

fpRect DynamicMenu::GetBand() const
{
    fpRect band;
    if (const Sprite* root = GetLayoutNode(); root != nullptr && root->GetShapeBounds("dynamic_bounds", band))
        return band;
    // Fallback band: a menu 600 high with a top bar of 40 and a bottom bar of 60 leaves 500,
    // starting 40 down. A bar that is not found takes nothing off.
    band = GetScreenRect();
    if (const auto top = FindChildByName("statusbar_top")) {
        band.y += top->GetScreenRect().height;
        band.height -= top->GetScreenRect().height;
    }
    if (const auto bottom = FindChildByName("indicatorbar_bot"))
        band.height -= bottom->GetScreenRect().height;
    return band;
}

void DynamicMenu::LayoutButtons()
{
    if (buttons.empty())
        return;
    const fpRect band = GetBand();
    // The index of the stack's centre. Three buttons give 1, so with height 80 and spacing 20 the
    // steps are -100, 0 and 100; two give 0.5, so -50 and 50.
    const float middle = (static_cast<float>(buttons.size()) - 1.0f) / 2.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const fpRect& own = buttons[i]->GetScreenRect();
        const float step = (static_cast<float>(i) - middle) * (own.height + static_cast<float>(spacing));
        buttons[i]->SetRect(fpRect(band.x + (band.width - own.width) / 2,
                                   band.y + verticalOffset + (band.height - own.height) / 2 + step, own.width,
                                   own.height));
    }
}

void DynamicMenu::Update(const UpdateInfo& info)
{
    LayoutButtons();
    Menu::Update(info);
}

void DynamicMenu::Draw(DrawContext& context)
{
    LayoutButtons();
    Menu::Draw(context);
}

} // namespace vek
