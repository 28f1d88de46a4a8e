// Arbitrary bytes as a menu's "spriteset.dat": every sprite of the set, or none, must build a menu with
// every registered widget type that updates, draws, takes input and closes; the bytes as a part name must
// parse within themselves.
#include "OneFileBundle.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/QuadBatch.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteSetReader.h"
#include "engine/runtime/AssetHandler.h"
#include "engine/runtime/AssetLoadError.h"
#include "engine/runtime/EngineAssetTypes.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/UpdateInfo.h"
#include "engine/runtime/UserInput.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuComponents.h"
#include "engine/ui/MenuItemFactory.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxMenus = 4;

std::vector<std::string> SpriteNames(const std::string& text)
{
    std::vector<std::string> names{"missing"};
    try {
        const vek::SpriteSetData set = vek::ReadSpriteSet(text, "fuzz", [](const std::string&) { return vek::Texture(); });
        for (const auto& sprite : set.sprites)
            if (names.size() < kMaxMenus)
                names.push_back(sprite->name);
    } catch (const vek::AssetLoadError&) {
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static OneFileBundle bundle("Menus/fuzz/spriteset.dat");
    static const bool ready = [] {
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::MenuItemFactory::RegisterBuiltins();
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(-100, 0, 2120, 1080), 1920, 1080)});
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vek::MenuItemDesc desc;
    vek::MenuItemDesc::Parse(text, desc);

    bundle.Write(data, size);
    vek::AssetHandler assets;
    vek::MenuComponents components(&assets, nullptr, nullptr, nullptr, "", "");
    vek::QuadBatch batch(64);
    vek::DrawContext context;
    context.quadBatch = &batch;
    for (const std::string& name : SpriteNames(text)) {
        vek::Menu menu(&components, "Menus/fuzz", name);
        vek::UpdateInfo info;
        info.dt = 0.25f;
        vek::UserInput input;
        input.GetAction("menu_right").flags = vek::kActionPressed | vek::kActionRepeat;
        for (int frame = 0; frame < 3; ++frame) {
            menu.HandleInput(input);
            menu.Update(info);
            menu.Draw(context);
            batch.Reset();
        }
        menu.Close();
        for (int frame = 0; frame < 40 && !menu.closed; ++frame)
            menu.Update(info);
    }
    return 0;
}
