// Arbitrary bytes as a menu's "spriteset.dat": every sprite of the set, or none, must build a dynamic menu
// with every registered widget type (and the game's compound buttons, typewriter labels, indicator bars and
// indicators) that takes added buttons, bar and slider values, bar entries, scrolls, types, updates, draws,
// takes input and closes; the bytes as a part name must parse within themselves.
#include "OneFileBundle.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/Bar.h"
#include "engine/ui/widgets/ComplexLabel.h"
#include "engine/ui/widgets/CompoundButton.h"
#include "engine/ui/widgets/DynamicMenu.h"
#include "engine/ui/widgets/FrameMenuItem.h"
#include "engine/ui/indicators/IndicatorBar.h"
#include "engine/ui/indicators/IndicatorMenuItem.h"
#include "engine/ui/widgets/ScrollArea.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The "missing" entry counts towards this limit, so at most three sprites of the set are tried for
// one input.
constexpr size_t kMaxMenus = 4;

// Starts from a name that is there whatever the bytes hold, so a menu is built even when the set
// is empty or unreadable. Names are added only after the whole set has been read, so a load error
// leaves "missing" alone in the list.
std::vector<std::string> SpriteNames(const std::string& text)
{
    std::vector<std::string> names{"missing"};
    try {
        // The callback answers each texture request with an empty texture, so reading the set
        // needs no image files.
        const vek::SpriteSetData set = vek::ReadSpriteSet(text, "fuzz", [](const std::string&) { return vek::Texture(); });
        for (const auto& sprite : set.sprites)
            if (names.size() < kMaxMenus)
                names.push_back(sprite->name);
    } catch (const vek::AssetLoadError&) {
    }
    return names;
}

std::shared_ptr<vek::MenuItem> MakeCompoundButton(vek::MenuComponents* context, vek::MenuItem* parent,
                                                  const vek::MenuItemDesc& desc, vek::Sprite* node)
{
    return std::make_shared<vek::CompoundButton>(context, parent, desc, node);
}

std::shared_ptr<vek::MenuItem> MakeComplexLabel(vek::MenuComponents* context, vek::MenuItem* parent,
                                                const vek::MenuItemDesc& desc, vek::Sprite* node)
{
    // The extra focus argument is why this label has its own function and does not go through
    // MakeGameWidget.
    return std::make_shared<vek::ComplexLabel>(context, parent, desc, node, vek::MenuItem::kNeverFocusable);
}

// Serves widgets whose constructor takes just these four arguments. Each instantiation is a plain
// function, so its address can be registered like those of the two functions above.
template <class T>
std::shared_ptr<vek::MenuItem> MakeGameWidget(vek::MenuComponents* context, vek::MenuItem* parent,
                                              const vek::MenuItemDesc& desc, vek::Sprite* node)
{
    return std::make_shared<T>(context, parent, desc, node);
}

// An indicator bar's row of every kind, each other one in centre mode, grouped or not.
void DriveIndicatorBar(vek::IndicatorBar& bar, int count)
{
    // The count is the widget's place in the walk and picks the mix, which repeats every six
    // widgets. Widget 1 is centred as a group without the cross button, widget 2 has only the
    // cross button, widget 3 is centred but not grouped, and widget 4 is grouped with the cross
    // button.
    bar.centreButtons = count % 2 == 1;
    bar.centreAsGroup = count % 3 == 1;
    bar.crossBackButton = count % 2 == 0;
    vek::IndicatorBarEntry hint("menu_accept", "", [] {});
    hint.text = "continue";
    hint.toggled = true;
    vek::IndicatorBarEntry pause("menu_pause", "", [] {});
    pause.kind = vek::IndicatorBarEntry::kPause;
    // The entries go in first, because the two calls after this one address them by index.
    bar.SetEntries4(vek::IndicatorBarEntry::MakeCancel([] {}), hint, pause, vek::IndicatorBarEntry());
    bar.SetEntryInvisible(3, true);
    bar.SetEntryFrozen(2, true);
}

// Every bar of the tree through its crops, each other one horizontal or in frame mode; every frame's corners;
// every slider, scroll area and typewriter label moved off its start.
void DriveWidgets(vek::MenuItem& item, int& count)
{
    // The casts are separate tests and not an else chain, so a widget that is more than one of
    // these types gets each matching treatment. A cast to a type the widget lacks gives null and
    // is passed over.
    if (auto* bar = dynamic_cast<vek::Bar*>(&item)) {
        // Widget 1 is horizontal, widget 2 is in frame mode but not horizontal, and widget 5 is
        // both, since 5 % 2 is 1 and 5 % 3 is 2.
        bar->horizontal = count % 2 == 1;
        bar->frameMode = count % 3 == 2;
        // The values go down to zero, past one and back to a thin sliver, so each change of crop
        // starts from a different one.
        for (const float value : {0.3f, 0.0f, 1.5f, 0.01f})
            bar->SetValue(value);
    }
    if (auto* indicatorBar = dynamic_cast<vek::IndicatorBar*>(&item))
        DriveIndicatorBar(*indicatorBar, count);
    if (auto* frame = dynamic_cast<vek::FrameMenuItem*>(&item))
        frame->SetCorners(true, false, count % 2 == 0, true);
    if (auto* slider = dynamic_cast<vek::Slider*>(&item)) {
        slider->SetValue(0.7f);
        slider->Activate();
    }
    if (auto* area = dynamic_cast<vek::ScrollArea*>(&item)) {
        // The target is moved away from the origin first, so that the reset has an offset to deal
        // with.
        area->target = vek::fpVector2(0.0f, 250.0f);
        area->ResetScroll();
    }
    if (auto* label = dynamic_cast<vek::ComplexLabel*>(&item)) {
        label->SetTypingSound("type", 20.0f);
        // The text mixes plain runs with a colour tag and its reset, so the markup is parsed
        // whatever the sprite set holds.
        label->SetText("a {color 1, 0, 0, 1}page{color reset} of text", "> ", "...");
    }
    // Counting before the children numbers the tree from the root down: the menu is 0, its first
    // child 1, and that child's first child 2. The count is passed by reference, so siblings carry
    // on the numbering and do not repeat it.
    ++count;
    for (const auto& child : item.GetChildren())
        DriveWidgets(*child, count);
}

} // namespace

// The bytes take three roads: they are parsed as a part name, read directly to learn the sprite
// names, and written into the bundle as the file behind the "Menus/fuzz" menus. Each name found
// then gets a menu of its own, which is filled, driven, drawn and closed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OneFileBundle bundle("Menus/fuzz/spriteset.dat");
    // The static initialiser runs this setup once per process, before the first menu is built, so
    // later inputs do not register the types again.
    static const bool ready = [] {
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::MenuItemFactory::RegisterBuiltins();
        vek::MenuItemFactory::Register("compoundbutton", &MakeCompoundButton);
        vek::MenuItemFactory::Register("complexlabel", &MakeComplexLabel);
        vek::MenuItemFactory::Register("indicatorbar", &MakeGameWidget<vek::IndicatorBar>);
        vek::MenuItemFactory::Register("indicator", &MakeGameWidget<vek::IndicatorMenuItem>);
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(-100, 0, 2120, 1080), 1920, 1080)});
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vek::MenuItemDesc desc;
    // The filled description is not used afterwards; the call is here for the parsing alone.
    vek::MenuItemDesc::Parse(text, desc);

    bundle.Write(data, size);
    // The handler is new for each input and made after the file is written, so nothing loaded for
    // an earlier input can take the place of these bytes.
    vek::AssetHandler assets;
    vek::MenuComponents components(&assets, nullptr, nullptr, nullptr, "", "");
    vek::QuadBatch batch(64);
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
    // The context holds bare pointers, so both batches must outlive each draw made with it.
    context.quadBatch = &batch;
    context.primitiveBatch = &primitives;
    for (const std::string& name : SpriteNames(text)) {
        vek::DynamicMenu menu(&components, "Menus/fuzz", name);
        for (int i = 0; i < 2; ++i)
            menu.buttons.push_back(menu.AddButton("caption", [] {}));
        int count = 0;
        DriveWidgets(menu, count);
        vek::UpdateInfo info;
        info.dt = 0.25f;
        vek::UserInput input;
        input.GetAction("menu_right").flags = vek::kActionPressed | vek::kActionRepeat;
        input.pointer.position = vek::fpVector2(100.0f, 100.0f);
        input.pointer.pressPosition = input.pointer.position;
        // Held down and sliding with a delta of -20, the pointer stands for a drag in progress,
        // while the wheel turns and the right action is pressed as well.
        input.pointer.down = input.pointer.slide = true;
        input.pointer.delta = vek::fpVector2(0.0f, -20.0f);
        input.pointer.wheel = 1.0f;
        for (int frame = 0; frame < 3; ++frame) {
            menu.HandleInput(input);
            menu.Update(info);
            menu.Draw(context);
            // Emptied after each draw, so quads do not pile up from one frame to the next.
            batch.Reset();
        }
        menu.Close();
        // Closing may take several updates. The loop stops as soon as the menu reports itself
        // closed and gives up after 40 steps of 0.25, which is 10 seconds of menu time; a menu
        // still open by then is not treated as an error.
        for (int frame = 0; frame < 40 && !menu.closed; ++frame)
            menu.Update(info);
    }
    return 0;
}
