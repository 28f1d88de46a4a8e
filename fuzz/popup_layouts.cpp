// Arbitrary bytes as the two popup layouts, "Menus/popups" (the bytes up to the first NUL) and
// "Menus/popups_platform" (the rest): the popup menu must show a message, an OK popup, a yes/no popup with
// a countdown and a popup of three labels, and answer them by each frame's input, without a fault.
#include "../tests/support/TempFolder.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/menus/popups/PopupMenu.h"
#include "game/menus/popups/PopupMenuMessage.h"

#include "WidgetHost.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr int kMaxFrames = 400;

// The frame's input: accept, cancel, a move or a tap in the middle of the screen, in turn.
vek::UserInput FrameInput(int frame)
{
    vek::UserInput input;
    switch (frame % 4) {
    case 0: input.GetAction("menu_left").flags = vek::kActionPressed | vek::kActionRepeat; break;
    case 1: input.GetAction("menu_accept").flags = vek::kActionPressed; break;
    case 2:
        input.pointer.position = vek::fpVector2(960.0f, 760.0f);
        input.pointer.pressed = input.pointer.released = input.pointer.hover = true;
        break;
    default: input.GetAction("menu_cancel").flags = vek::kActionPressed; break;
    }
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vek::test::TempFolder folder;
    PrepareWidgetHost();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(bytes.find('\0'), bytes.size());
    folder.Write("Bundle/Menus/popups/spriteset.dat", bytes.substr(0, split));
    folder.Write("Bundle/Menus/popups_platform/spriteset.dat", bytes.substr(std::min(split + 1, bytes.size())));
    vek::FileHandler::Init(folder / "Bundle", folder / "user");
    vek::FileHandler::ScanBundle();

    vek::AssetHandler assets;
    vek::MenuComponents components(&assets, nullptr, nullptr, nullptr, "menu_ok", "menu_cancel");
    vek::QuadBatch batch(64);
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
    context.quadBatch = &batch;
    context.primitiveBatch = &primitives;
    {
        vek::PopupMenu menu(&components);
        vek::ShowPopupMessage("Title", "Text", 0.2f)->SetCloseDelay(0.3f);
        vek::ShowPopupOk("Title", "Text", -1.0f);
        vek::ShowPopupYesNo("Title", "Text", 1, 0.6f);
        vek::UpdateInfo info;
        info.dt = 0.05f;
        for (int frame = 0; frame < kMaxFrames && vek::HasPopup(); ++frame) {
            vek::UserInput input = FrameInput(frame);
            menu.HandleInput(input);
            menu.Update(info);
            menu.Draw(context);
            batch.Reset();
        }
    }
    const auto popup = std::make_shared<vek::BasicPopup>("Title", "Text", std::vector<std::string>{"a", "b", "c"},
                                                          0, 0.3f);
    vek::PopupMenuMessage window(&components, popup);
    vek::UpdateInfo info;
    info.dt = 0.1f;
    for (int frame = 0; frame < 8 && !popup->IsClosed(); ++frame) {
        vek::UserInput input = FrameInput(frame);
        window.HandleInput(input);
        window.Update(info);
    }
    while (vek::HasPopup())
        vek::RemovePopup(vek::GetPopupStack().front());
    return 0;
}
