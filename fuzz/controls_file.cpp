// Arbitrary bytes as the user's "controls.cfg" over a small preset: every action it binds must show its two
// slots on a keyboard and on a pad, take a new input in either slot and lose one by a clear, be saved and be
// read back, without a fault; after a rewrite the action holds at most two inputs of the new input's kind,
// the new one among them.
#include "../tests/support/TempFolder.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/menus/options/KeyBindingCapture.h"
#include "game/menus/options/OptionsKeyBinding.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxActions = 12;
constexpr const char* kPreset = "menu_pause = Key.P, Gamepad.Start\n"
                                "cancel_or_pause = Key.Escape\n"
                                "mouse_left = Mouse.Left\n"
                                "move_up = Key.W, Key.Up, Gamepad.DpadUp\n"
                                "Sensitivity:Gamepad.AnalogueLeftX = 0.2, 1\n";
// Pressed in turn: keys, pad buttons, the pointer's button, a capture ender and a code without a name.
const char* const kPresses[] = {"Key.K", "Gamepad.X", "Mouse.Left", "Key.Escape", "Mouse.Right", ""};

void Show(vek::OptionsKeyBinding& row, int32_t device)
{
    vek::UserInput input;
    input.device = device;
    row.HandleInput(input);
    vek::UpdateInfo info;
    info.dt = 0.02f;
    row.Update(info);
}

// At most two inputs of the new input's kind, the new one among them.
void CheckRewrite(const vek::InputContext& controls, const std::string& action, const std::string& pressed)
{
    std::vector<std::string> bindings;
    controls.GetBindings(action, bindings);
    const bool gamepad = pressed.starts_with("Gamepad.");
    const auto ofKind = std::count_if(bindings.begin(), bindings.end(), [gamepad](const std::string& input) {
        return input.starts_with("Gamepad.") == gamepad;
    });
    if (ofKind > 2 || std::find(bindings.begin(), bindings.end(), pressed) == bindings.end())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vek::test::TempFolder folder;
    static const bool ready = [] {
        vek::RecordMainThreadAndCpuCount();
        vek::SystemEvents::Create();
        folder.Write("Bundle/Config/default_controls.cfg", kPreset);
        vek::FileHandler::Init(folder / "Bundle", folder / "user");
        vek::FileHandler::ScanBundle();
        return true;
    }();
    (void)ready;
    folder.Write("user/controls.cfg", std::string_view(reinterpret_cast<const char*>(data), size));

    vek::InputHandler handler;
    auto controls = std::make_shared<vek::InputContext>("controls", "controls.cfg");
    controls->Load();
    handler.AddContext(controls);
    handler.ActivateContext("controls");
    vek::MenuComponents components(nullptr, &handler, nullptr, nullptr, "menu_ok", "menu_cancel");
    vek::KeyBindingCapture capture(&components);
    int rewrites = 0;
    const vek::ConnectionHandle counting = vek::SystemEvents::Instance()
                                               ->GetChannel(vek::SystemEvents::kControlBindingsChanged)
                                               .Connect([&rewrites] { ++rewrites; });

    std::vector<std::string> actions;
    for (const auto& [action, inputs] : controls->GetActionInputs())
        actions.push_back(action);
    std::sort(actions.begin(), actions.end());
    actions.resize(std::min(actions.size(), kMaxActions));
    size_t press = 0;
    for (const std::string& action : actions) {
        vek::OptionsKeyBinding row(&components, "", "", action, nullptr, nullptr);
        for (const int32_t device : {vek::kInputDeviceMouseAndKeyboard, vek::kInputDeviceGamepadXbox}) {
            Show(row, device);
            capture.SetInputDevice(device);
            for (int32_t slot = vek::OptionsKeyBinding::kSetFirst; slot <= vek::OptionsKeyBinding::kSetSecond;
                 ++slot) {
                const std::string pressed = kPresses[press++ % std::size(kPresses)];
                capture.OnKeyBindingRequest(slot, action, row.GetShownInput(static_cast<size_t>(slot)));
                const int before = rewrites;
                capture.OnInputPressed(pressed.empty() ? vek::kButtonNone : vek::InputKeyFromName(pressed));
                if (rewrites != before)
                    CheckRewrite(*controls, action, pressed);
                Show(row, device);
            }
            capture.OnKeyBindingRequest(vek::OptionsKeyBinding::kClearSecond, action, row.GetShownInput(1));
        }
    }
    capture.SaveControls();
    vek::InputContext restarted("controls", "controls.cfg");
    restarted.Load();
    while (vek::HasPopup())
        vek::RemovePopup(vek::GetPopupStack().front());
    return 0;
}
