/*
 * Creates framed debug items under a menu or one of its items and draws them through two batches:
 * frames and the dimmed background into the primitive batch, text through the quad batch. The
 * three Add methods share one path: pick the parent, make the item, style it, place it and attach
 * it. Draw opens both batches around the base menu's drawing, and each item's own Draw adds its
 * frame by way of DebugFrameColours::For. Either batch may be null, in which case its part is left
 * out.
 */
#include "engine/runtime/debug/DebugMenu2.h"

#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuInput.h"

namespace vek {
namespace {

constexpr float kDimAlpha = 128.0f / 255.0f;

// Hidden and clipped items get no frame. The test is needed here because the frame is added
// outside the base widget's own Draw.
void DrawFrame(DrawContext& context, const MenuItem& item, const DebugFrameColours& colours)
{
    if (context.primitiveBatch != nullptr && !item.hidden && !item.clipped)
        DrawDebugFrame(*context.primitiveBatch, item.GetScreenRect(), colours);
}

} // namespace

// Later states override earlier ones: selection sets the base tint, hover replaces outline and
// fill, press replaces the fill only, and toggled wins with an opaque fill. Selected and hovered
// gives red 1 and green 0.25, so the fill is (0.6, 0.15, 0, 0.6); pressing as well makes it (0.5,
// 0.125, 0, 0.5) and keeps the hover outline.
DebugFrameColours DebugFrameColours::For(bool selected, bool pressed, bool hover, bool toggled,
                                         const Color4& colour)
{
    DebugFrameColours colours{colour, std::nullopt};
    float red = 0.8f, green = 0.0f, strength = 0.0f;
    if (selected) {
        colours.fill = Color4(0.7f, 0.175f, 0.0f, 0.7f);
        red = 1.0f;
        green = 0.25f;
        strength = 0.7f;
    }
    if (hover) {
        colours.outline = Color4(red, green, 0.0f, 1.0f);
        colours.fill = Color4(0.6f * red, 0.6f * green, 0.0f, 0.6f);
        strength = 0.6f;
    }
    if (pressed) {
        colours.fill = Color4(0.5f * red, 0.5f * green, 0.0f, 0.5f);
        strength = 0.5f;
    }
    if (toggled)
        colours.fill = Color4(red, green, 0.0f, 1.0f);
    if (!toggled && strength == 0.0f)
        colours.fill.reset();
    return colours;
}

void DrawDebugFrame(PrimitiveBatch& batch, const fpRect& rect, const DebugFrameColours& colours)
{
    if (colours.fill)
        batch.AddFilledRect(rect, Color4::ToPackedPremultiplied(*colours.fill));
    // The outline is added after the fill so that the fill doesn't cover it.
    batch.AddRectOutline(rect, Color4::ToPackedPremultiplied(colours.outline));
}

void DebugMenu2::DebugLabel::Draw(DrawContext& context)
{
    DrawFrame(context, *this, DebugFrameColours::For(false, false, false, false, colour));
    Label::Draw(context);
}

void DebugMenu2::DebugButton::Draw(DrawContext& context)
{
    DrawFrame(context, *this,
              DebugFrameColours::For(IsSelected(), IsPressed(), IsHovered(), toggled, colour));
    Button::Draw(context);
}

// The frame is added after the base class has drawn, so the list's outline lies over any frames
// already in the batch. With all states false it has no fill and can't hide the rows.
void DebugMenu2::DebugList::Draw(DrawContext& context)
{
    ScrollArea::Draw(context);
    DrawFrame(context, *this, DebugFrameColours::For(false, false, false, false, colour));
}

// Keeps a plain pointer that doesn't own the font, so the font has to outlive the menu. Without a
// context or registry it stays null.
DebugMenu2::DebugMenu2(MenuComponents* context) : Menu(context, Screen::GetLastIndex())
{
    if (context != nullptr && context->fontRegistry != nullptr)
        font = context->fontRegistry->FindFont(kFontName).get();
}

void DebugMenu2::Place(MenuItem& item, const DebugItemPlacement& placement)
{
    item.SetRect(placement.rect);
    item.SetLayoutAlignment(placement.align);
    item.SetResizeFlags(placement.resize);
    if (placement.unfocusable)
        item.SetNeverFocusable();
}

// Labels are made never focusable whatever the placement says; its unfocusable flag matters for
// buttons and lists.
std::shared_ptr<DebugMenu2::DebugLabel> DebugMenu2::AddLabel(const DebugItemPlacement& placement,
                                                             const std::string& text, int textAlignment)
{
    MenuItem& parent = placement.parent != nullptr ? *placement.parent : *this;
    auto label =
        std::make_shared<DebugLabel>(GetContext(), &parent, MenuItemDesc::Empty(), nullptr, kNeverFocusable);
    label->SetFont(font);
    label->SetText(text);
    label->SetAlignment(textAlignment);
    label->colour = placement.hasColour ? placement.colour : DefaultColour();
    Place(*label, placement);
    parent.AddChild(label);
    return label;
}

// The callback is stored in the button, so whatever it captures must stay valid for as long as the
// button can be pressed.
std::shared_ptr<DebugMenu2::DebugButton> DebugMenu2::AddButton(const DebugItemPlacement& placement,
                                                               const std::string& text, int textAlignment,
                                                               std::function<void()> callback)
{
    MenuItem& parent = placement.parent != nullptr ? *placement.parent : *this;
    auto button = std::make_shared<DebugButton>(GetContext(), &parent, MenuItemDesc::Empty(), nullptr);
    button->SetFont(font);
    button->SetText(text);
    button->SetAlignment(textAlignment);
    button->callback = std::move(callback);
    button->colour = placement.hasColour ? placement.colour : DefaultColour();
    Place(*button, placement);
    parent.AddChild(button);
    return button;
}

std::shared_ptr<DebugMenu2::DebugList> DebugMenu2::AddList(const DebugItemPlacement& placement)
{
    MenuItem& parent = placement.parent != nullptr ? *placement.parent : *this;
    auto list = std::make_shared<DebugList>(GetContext(), &parent, MenuItemDesc::Empty(), nullptr);
    list->colour = placement.hasColour ? placement.colour : DefaultColour();
    Place(*list, placement);
    parent.AddChild(list);
    return list;
}

// Cancel is tested before the items see the input, so it closes the menu whichever item has focus.
// Both paths return true.
bool DebugMenu2::HandleInput(UserInput& input)
{
    if (IsMenuCancelPressed(input)) {
        Close();
        return true;
    }
    // The menu's own items must read the input before it is consumed, or they would never react.
    Menu::HandleInput(input);
    // Nothing below a debug menu sees this frame's input.
    input.ConsumeAll();
    return true;
}

// Draws only in the pass for the menu's own screen; other passes return before touching a batch.
void DebugMenu2::Draw(DrawContext& context)
{
    if (context.screenIndex != screen)
        return;
    ApplySafeArea();
    if (context.quadBatch != nullptr)
        context.quadBatch->Begin(kBlendAlpha, nullptr, fpMatrix4::Identity());
    if (context.primitiveBatch != nullptr) {
        context.primitiveBatch->Begin(kBlendAlpha, 0, fpMatrix4::Identity());
        // Added before the items so that it lies beneath their frames. The vek:: prefix is needed
        // because the member GetScreenRect would otherwise hide the free function.
        if (dimBackground)
            context.primitiveBatch->AddFilledRect(vek::GetScreenRect(screen),
                                                  Color4::ToPackedPremultiplied(Color4(0, 0, 0, kDimAlpha)));
    }
    Menu::Draw(context);
    // The frames first, so the text lies over their fills.
    if (context.primitiveBatch != nullptr)
        context.primitiveBatch->End();
    if (context.quadBatch != nullptr)
        context.quadBatch->End();
}

} // namespace vek
