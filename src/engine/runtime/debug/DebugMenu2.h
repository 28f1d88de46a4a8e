#pragma once

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/widgets/ScrollArea.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vek {

class Font;
class PrimitiveBatch;

// Where a debug item goes and how it looks. Without a colour the item is outlined in dark red.
struct DebugItemPlacement
{
    fpRect rect;
    // Null: the menu itself.
    MenuItem* parent = nullptr;
    int align = 0;
    int resize = 0;
    bool hasColour = false;
    Color4 colour;
    bool unfocusable = false;
};

// The outline and fill of a debug item's frame in the given states; no fill when it is only outlined.
struct DebugFrameColours
{
    Color4 outline;
    std::optional<Color4> fill;

    static DebugFrameColours For(bool selected, bool pressed, bool hover, bool toggled, const Color4& colour);
};

// Draws the frame into the primitive batch, premultiplied.
void DrawDebugFrame(PrimitiveBatch& batch, const fpRect& rect, const DebugFrameColours& colours);

// A code-built menu of framed labels, buttons and lists on the last screen, over a dimmed background, in
// the debug font. It takes every input, so nothing below it reacts; "menu_cancel" closes it.
class DebugMenu2 : public Menu
{
public:
    static constexpr const char* kFontName = "debug_small";
    static Color4 DefaultColour() { return Color4(0.8f, 0.0f, 0.0f, 1.0f); }

    class DebugLabel : public Label
    {
    public:
        using Label::Label;
        void Draw(DrawContext& context) override;
        Color4 colour = DefaultColour();
    };
    class DebugButton : public Button
    {
    public:
        using Button::Button;
        void Draw(DrawContext& context) override;
        Color4 colour = DefaultColour();
    };
    class DebugList : public ScrollArea
    {
    public:
        using ScrollArea::ScrollArea;
        void Draw(DrawContext& context) override;
        Color4 colour = DefaultColour();
    };

    explicit DebugMenu2(MenuComponents* context);

    std::shared_ptr<DebugLabel> AddLabel(const DebugItemPlacement& placement, const std::string& text,
                                         int textAlignment);
    std::shared_ptr<DebugButton> AddButton(const DebugItemPlacement& placement, const std::string& text,
                                           int textAlignment, std::function<void()> callback);
    std::shared_ptr<DebugList> AddList(const DebugItemPlacement& placement);

    bool HandleInput(UserInput& input) override;
    void Draw(DrawContext& context) override;

    // Null when the registry has no debug font.
    Font* font = nullptr;
    bool dimBackground = true;

private:
    void Place(MenuItem& item, const DebugItemPlacement& placement);
};

} // namespace vek
