// Arbitrary bytes as one of the battle HUD's layout files, "UI/ui" or (when the first byte is odd) the talk
// box's "UI/ui_talk", the other one the sample's, against the sample definitions and the game's widget
// types: the HUD makes its screens from it (a talk layout without its required parts may refuse instead),
// opens a menu in every slot, shows a banner and an info card, and takes frames of accept, cancel,
// "menu_pause" and a tap in turn, updating and drawing each. No crash and no read outside the data.
#include "../tests/support/TempFolder.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/menus/BlurScreen.h"
#include "game/battle/Simulator.h"
#include "game/hud/UserInterface.h"
#include "game/menus/mission/MissionSummaryMenu.h"
#include "game/menus/mission/PauseMenu.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/space/SpaceGame.h"
#include "game/world/World.h"

#include "SampleStages.h"
#include "WidgetHost.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr int kFrames = 120;

vek::UserInput FrameInput(int frame)
{
    vek::UserInput input;
    switch (frame % 4) {
    case 0:
        input.GetAction("menu_accept").flags = vek::kActionPressed;
        break;
    case 1:
        input.GetAction("menu_cancel").flags = vek::kActionPressed;
        break;
    case 2:
        input.GetAction("menu_pause").flags = vek::kActionPressed;
        break;
    default:
        input.pointer.position = vek::fpVector2(960.0f, 540.0f);
        input.pointer.pressed = input.pointer.released = input.pointer.tap = input.pointer.hover = true;
        break;
    }
    return input;
}

std::string SourceFile(const std::string& path)
{
    std::ifstream in(std::string(VEK_SOURCE_DIR) + "/content/Bundle/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every slot filled, first through the pause menu's buttons, and a banner and an info card.
void OpenEverything(vek::UserInterface& hud)
{
    hud.OpenPauseMenu();
    const auto pause = hud.GetSlots().GetAs<vek::PauseMenu>(vek::ModalSlot::Pause);
    pause->onOptions();
    pause->onLoadout();
    hud.OpenInventory(nullptr);
    hud.OpenDifficultyMenu(true, nullptr);
    hud.OpenLootMenu(nullptr, nullptr);
    hud.OpenLoadoutMenu(3, nullptr, nullptr);
    hud.OpenObjectivesMenu(nullptr, nullptr);
    hud.OpenBuyMenu(vek::const_string_ref("rifle"), "", "Buy", "A rifle", "", nullptr);
    hud.OpenMissionSummary(vek::MissionSummaryValues(), nullptr);
    hud.OpenExperienceMenu(1, 2, 3, nullptr);
    hud.ShowBanner("banner_alarm_activated", "Alarm", "Text");
    hud.ShowBanner("banner_zone", "Zone", "");
    hud.ShowInfoCards("tutorial_aiming");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SampleStages stages;
    static const vek::test::TempFolder folder;
    PrepareWidgetHost();
    static const bool ready = [] {
        vek::BlurScreen::Create();
        folder.Write("Bundle/Effects/ui.pe", SourceFile("Effects/ui.pe"));
        return true;
    }();
    (void)ready;
    const bool talk = size > 0 && (data[0] & 1) != 0;
    const std::string fuzzed = talk ? "UI/ui_talk/spriteset.dat" : "UI/ui/spriteset.dat";
    const std::string sample = talk ? "UI/ui/spriteset.dat" : "UI/ui_talk/spriteset.dat";
    folder.Write("Bundle/" + fuzzed, std::string_view(reinterpret_cast<const char*>(data), size));
    folder.Write("Bundle/" + sample, SourceFile(sample));
    vek::FileHandler::Init(folder / "Bundle", folder / "user");
    vek::FileHandler::ScanBundle();

    vek::AssetHandler assets;
    vek::SystemComponents components;
    components.assetHandler = &assets;
    vek::GameSession session(std::make_shared<vek::Persistent>());
    vek::World world(&session);
    vek::SpaceGame space(components, session);
    vek::UserInterface hud(components, world);
    vek::Simulator simulator(world, hud);
    try {
        hud.CreateScreens(space, simulator);
    } catch (const vek::CheckReleaseError&) {
        if (!talk)
            throw;
        return 0;
    }
    OpenEverything(hud);

    vek::QuadBatch batch(64);
    vek::PrimitiveBatch primitives;
    vek::DrawContext context;
    context.quadBatch = &batch;
    context.primitiveBatch = &primitives;
    vek::UpdateInfo info;
    info.dt = 0.05f;
    for (int frame = 0; frame < kFrames; ++frame) {
        vek::UserInput input = FrameInput(frame);
        hud.HandleInput(input);
        hud.HandleCancelOrPause(input);
        hud.Update(info);
        hud.RequestBlur(context);
        hud.Draw(context);
        batch.Reset();
    }
    return 0;
}
