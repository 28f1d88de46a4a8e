// The battle minimap on Mesa's software rasteriser. One frame of two docked ships of 40 x 20 cells with 60
// object icons and the camera's corners, the ship images already painted, against a loop writing as many
// quads (the two images at their drawn size, 60 icons, four corners) into one quad batch: the ratio is the
// widget's overhead, to stay at 1.5 or less. Then painting the image of one 85 x 43 ship, in milliseconds.
#include "../tests/support/GridTileMap.h"
#include "OffscreenGL.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/graphics/view/Camera.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/definitions/objects/GameObjectDefinition.h"
#include "game/hud/GameUIComponents.h"
#include "game/hud/UserInterface.h"
#include "game/hud/minimap/MiniMapRenderer.h"
#include "game/hud/minimap/MiniMapShipImage.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameGraphics.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"
#include "game/world/entities/GameObject.h"
#include "game/world/tilemap/TileCell.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The offscreen surface and the registered screen both take this size, so the projection built in
// ScreenCamera matches the surface it draws to.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Battle gives each of its two ships kIcons / 2 objects, so this must stay even: 60 makes 30 per
// ship, while 61 would make 60 objects against 61 icons in the yardstick.
constexpr int kIcons = 60;
constexpr const char* kIcon = "Textures/Minimap/icon_marker";

// One offscreen GL context, the bundle's definitions and textures, for the whole program.
struct GLSetup
{
    // Declared first, so the context is built before the asset handler and destroyed after it. The
    // destructor's body runs before any member goes, which is why GameGraphics can still release
    // its targets there.
    vek::bench::OffscreenGL gl{kWidth, kHeight, VEK_BUNDLE_DIR, "vek-bench-minimap"};
    vek::AssetHandler assets;
    vek::SystemComponents components;

    GLSetup()
    {
        vek::FileHandler::ScanBundle();
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        // Registers the screen that ScreenCamera later reads at index 0.
        vek::Screen::SetScreens({vek::Screen(vek::iVector2(kWidth, kHeight))});
        vek::SettingsHandler& settings = vek::SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        // A fixed seed, since Battle hands the global generator to each object it makes; every run
        // then starts from the same sequence.
        vek::Random::InitGlobal(7);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        assets.LoadDefinitions();
        components.assetHandler = &assets;
        vek::GameGraphics::Init(components);
    }
    // The targets go while the device still exists.
    ~GLSetup() { vek::GameGraphics::Shutdown(); }
};

// The setup is built on the first call and shared from then on, so its cost must not fall inside a
// timed loop: each benchmark, and Battle's own initialisers, call this before timing starts.
GLSetup& Setup()
{
    static GLSetup setup;
    return setup;
}

// A ship of walls round one revealed room.
std::unique_ptr<vek::TileMap> RevealedShip(int width, int height)
{
    // Each row is a wall, width - 2 open cells and a wall, so a width of 40 gives 38 dots. The
    // width must be at least 2, as a negative count would turn into a huge size_t, and the height
    // at least 1 for front() and back() to exist.
    std::vector<std::string> rows(static_cast<size_t>(height),
                                  "#" + std::string(static_cast<size_t>(width - 2), '.') + "#");
    rows.front() = rows.back() = std::string(static_cast<size_t>(width), '#');
    auto map = vek::test::GridTileMap(rows);
    // The flag is or-ed into walls and floor alike, leaving the other bits of each cell as the
    // grid set them.
    for (uint32_t& cell : map->layers[0]->cells)
        cell |= vek::TileCell::kHoleOrNoFog;
    map->dockingState = vek::DockingState::Docked;
    return map;
}

struct Battle
{
    Battle()
        : persistent(std::make_shared<vek::Persistent>()), session(persistent), world(&session),
          hud(Setup().components, world), simulator(world, hud), ui(Setup().components, world, simulator, hud)
    {
        // One definition is shared by all the objects, so they all name the same icon.
        auto definition = std::make_shared<vek::GameObjectDefinition>();
        definition->mapIcon = vek::const_string_ref(kIcon);
        Setup().assets.GetTexture(kIcon);
        Setup().assets.GetTexture("Textures/Minimap/camera_corner");
        Setup().assets.UploadPending();
        for (int i = 0; i < 2; ++i) {
            auto made = RevealedShip(40, 20);
            made->Body.SetPosition(vek::fpVector2(0.0f, 1500.0f * float(i)));
            // The map keeps a position beside its body's; both must agree before the ship enters
            // the world.
            made->currentPosition = made->Body.GetPosition();
            world.AssignEntityId(*made);
            // The pointer is empty after the move, so the ship's id is read through the returned
            // reference when its objects are attached below.
            const vek::Entity& ship = world.AddEntity(std::move(made));
            for (int k = 0; k < kIcons / 2; ++k) {
                auto object = std::make_unique<vek::GameObject>(vek::GameObject::kPlain, definition,
                                                                vek::Random::GetGlobal());
                // Objects stand in a row per ship: x runs from 150 to 4500, with y at 600 for the
                // first ship and 2100 for the second.
                object->Body.SetPosition(vek::fpVector2(150.0f * float(k + 1), 1500.0f * float(i) + 600.0f));
                world.AssignEntityId(*object);
                object->ParentMapId = static_cast<int32_t>(ship.Id);
                world.AddEntity(std::move(object));
            }
        }
        world.Camera.position = vek::fpVector2(2400.0f, 1200.0f);
        world.Camera.viewport = vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        // Called once position and viewport are both set, so that the transform is worked out from
        // the final values.
        world.Camera.UpdateTransform();
        map = std::make_shared<vek::MiniMapRenderer>(&ui, nullptr, vek::MenuItemDesc::Empty(), nullptr);
        map->SetRect(vek::fpRect(100.0f, 100.0f, 1000.0f, 500.0f));
        map->SetScale(1.0f);
        // The widget's only update. The benchmark's loop calls Draw alone, so the cost of updating
        // is not in the measured frame.
        map->Update(vek::UpdateInfo{1.0f / 60.0f, 0.0, false});
    }

    // The order of these members matters: each is built from the ones above it, and they are
    // destroyed in reverse, so the widget goes before the ui, world and session it was built on.
    std::shared_ptr<vek::Persistent> persistent;
    vek::GameSession session;
    vek::World world;
    vek::UserInterface hud;
    vek::Simulator simulator;
    vek::GameUIComponents ui;
    std::shared_ptr<vek::MiniMapRenderer> map;
};

vek::Camera ScreenCamera()
{
    return vek::Camera::CreateOrthoForScreen(vek::fpMatrix4::Identity(), vek::Screen::Get(0), true, -1024.0f,
                                             1024.0f);
}

void MiniMapFrameWithoutRedraw(benchmark::State& state)
{
    Setup();
    Battle battle;
    vek::QuadBatch batch(2047);
    vek::DrawContext context;
    context.quadBatch = &batch;
    batch.GetCamera() = ScreenCamera();
    // The first frame paints the two images.
    battle.map->Draw(context);
    for (auto _ : state) {
        // Set anew each frame here and in the yardstick, so its cost is on both sides of the
        // ratio.
        batch.GetCamera() = ScreenCamera();
        battle.map->Draw(context);
        // Waits until the GL work is done; without it the loop would mostly time the submitting of
        // commands, not the rasterising.
        glFinish();
    }
}
BENCHMARK(MiniMapFrameWithoutRedraw)->Unit(benchmark::kMicrosecond);

// The yardstick: the same quads through one batch, with none of the widget's work: the two ship images out
// of their targets at their drawn size, the icons and the four corners.
void SameQuadsThroughOneBatch(benchmark::State& state)
{
    GLSetup& gl = Setup();
    const vek::Texture icon = gl.assets.GetTexture(kIcon);
    const vek::Texture corner = gl.assets.GetTexture("Textures/Minimap/camera_corner");
    gl.assets.UploadPending();
    const vek::Texture images[] = {vek::GetLargeRenderTarget(0)->GetTexture(),
                                   vek::GetLargeRenderTarget(1)->GetTexture()};
    // 40 x 20 cells at 18 x 9 texels a cell.
    const vek::fpRect image(0.0f, 0.0f, 720.0f, 180.0f);
    vek::QuadBatch batch(2047);
    batch.GetCamera() = ScreenCamera();
    // The source rectangle starts at 0, 0 and takes only its size from the texture's region.
    const auto whole = [](const vek::Texture& texture) {
        return vek::fpRect(0.0f, 0.0f, texture.region.width, texture.region.height);
    };
    for (auto _ : state) {
        batch.GetCamera() = ScreenCamera();
        // All 2 + 60 + 4 = 66 quads go between a single Begin and End.
        batch.Begin(vek::kBlendAlpha, vek::fpMatrix4::Identity());
        // The step of 225 between the images exceeds their height of 180, so they do not overlap.
        for (int i = 0; i < 2; ++i)
            batch.AddTexture(images[i], image, vek::fpVector2(240.0f, 170.0f + 225.0f * float(i)),
                             vek::ColorWhite(), vek::fpVector2(), vek::fpVector2(1.0f, 1.0f), 0.0f, 0.0f);
        // The last icon, i = 59, lands at 767, 413, so with 60 icons neither remainder wraps and
        // they lie along a diagonal.
        for (int i = 0; i < kIcons; ++i)
            batch.AddTexture(icon, whole(icon), vek::fpVector2(float(i * 13 % 1000), float(i * 7 % 500)),
                             vek::ColorWhite(), vek::fpVector2(), vek::fpVector2(1.0f, 1.0f), 0.0f, 0.0f);
        // Only the number of quads matters here: i % 2 yields just two places, x = 300 and x =
        // 700, each drawn twice.
        for (int i = 0; i < 4; ++i)
            batch.AddTexture(corner, whole(corner), vek::fpVector2(300.0f + 400.0f * float(i % 2), 200.0f),
                             vek::ColorWhite(), vek::fpVector2(), vek::fpVector2(1.0f, 1.0f), 0.0f, 0.0f);
        batch.End();
        glFinish();
    }
}
BENCHMARK(SameQuadsThroughOneBatch)->Unit(benchmark::kMicrosecond);

void PaintOneLargeShip(benchmark::State& state)
{
    GLSetup& gl = Setup();
    const std::unique_ptr<vek::TileMap> ship = RevealedShip(85, 43);
    vek::MiniMapCellTextures looks;
    // The order is the index order of the cell textures that PaintShipImage receives, and there
    // must be at least as many names as looks has entries.
    const char* names[] = {"filled",      "inner",          "ladder",     "platform",
                           "slope_inner", "slope_platform", "slope_outer"};
    for (size_t i = 0; i < looks.size(); ++i)
        looks[i] = gl.assets.GetTexture(std::string("Textures/Minimap/") + names[i]);
    gl.assets.UploadPending();
    vek::RenderTarget& target = *vek::GetLargeRenderTarget(0);
    // The dimensions must be those of the ship made above, as the cell size is fitted from them to
    // the target.
    const vek::MiniMapCells::CellSize size = vek::MiniMapCells::CellSizeFor({85, 43}, target.GetSize());
    vek::QuadBatch batch(2047);
    for (auto _ : state) {
        // Called directly, not through the widget, so the whole image is painted again in every
        // iteration. The predicate answers false for any object.
        vek::PaintShipImage(
            *ship, target, size, looks, {}, [](const vek::GameObject&) { return false; }, batch);
        glFinish();
    }
}
BENCHMARK(PaintOneLargeShip)->Unit(benchmark::kMillisecond);

} // namespace
