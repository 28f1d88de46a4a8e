#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/items/ProjectileDefinition.h"
#include "game/definitions/presentation/EffectDefinition.h"
#include "game/definitions/presentation/TrailDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/visual/Visualizer.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/entities/Effect.h"
#include "game/world/entities/Projectile.h"
#include "game/world/generator/LevelGenerator.h"
#include "game/world/levels/Tileset.h"
#include "game/world/tilemap/TileMap.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vek::bench {

// The battle renderer's scene of the benchmarks: the generated "pirate_raid" ship with eight actors (their
// characters carry attached effects), thirty effects and ten trails, all in the layout's view.
inline constexpr int kActors = 8;
inline constexpr int kEffects = 30;
inline constexpr int kTrails = 10;
// At the shot speed below, one frame moves a shot by 480 / 60 = 8 pixels.
inline constexpr float kFrameTime = 1.0f / 60.0f;
// Pixels per second: a trail point every frame.
inline constexpr float kShotSpeed = 480.0f;

// The bundle, its settings, texts, fonts and definitions and the in-game asset set, loaded once.
struct Content
{
    // The order matters: files come before everything that reads them, and settings and texts
    // before the definitions.
    Content()
    {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-visual-scene").string();
        vek::FileHandler::Init(VEK_BUNDLE_DIR, user);
        vek::FileHandler::ScanBundle();
        vek::RecordMainThreadAndCpuCount();
        vek::RegisterEngineAssetTypes();
        vek::Screen::SetScreens({vek::Screen(vek::fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        vek::SettingsHandler& settings = vek::SettingsHandler::Create();
        settings.LoadDefinitions("Definitions/settings.xml");
        settings.LoadDefinitions("Definitions/settings_game.xml");
        vek::LocalizationHandler::Create().Load("Language");
        // The font list is loaded through the asset handler, so the asset definitions come first.
        assets.LoadDefinitions();
        fonts.LoadFontList("Fonts", assets);
        // Seeded before the definitions, since loading them can draw random numbers; this keeps
        // runs repeatable.
        vek::Random::InitGlobal(7);
        vek::DefinitionTableBase::LoadTablesOnce(1);
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
        // Kept in a member so that the set stays referenced as long as the content lives.
        ingame = assets.Get<vek::AssetSet>(vek::const_string_ref("ingame"));
        tilesets["Tilesets/drifter.xml"] = std::make_shared<vek::Tileset>("Tilesets/drifter.xml");
        // Drawn in the list rather than into the light map, so that the sort has them.
        vek::TrailDefinition::GetTable().Find("trail_bullet")->IsLight = false;
    }

    // Members are destroyed in reverse, so the tile sets, the asset set and the fonts go before
    // the handler they were loaded through.
    vek::AssetHandler assets;
    vek::FontRegistry fonts;
    std::shared_ptr<vek::AssetSet> ingame;
    vek::LevelGenerator::TilesetMap tilesets;
};

// Built on the first call and shared by every Scene, so that only the first one pays for loading.
inline Content& TheContent()
{
    static Content content;
    return content;
}

// Gives the entity its id, hands ownership to the world and returns it under its own type. The
// reference stays usable only while the world keeps the entity.
template <class T> T& Add(vek::World& world, std::unique_ptr<T> made)
{
    // Must come before the move, which empties the pointer.
    world.AssignEntityId(*made);
    return static_cast<T&>(world.AddEntity(std::move(made)));
}

// The scene, spread over the ship in view, brought up to date for a few frames.
struct Scene
{
    Scene()
        : content(TheContent()), persistent(std::make_shared<vek::Persistent>()), session(persistent),
          world(&session)
    {
        world.Characters = std::make_unique<vek::RigidCharacterSimulator>();
        visualizer = vek::Visualizer::Create(&content.assets, world);
        vek::Random random(1);
        auto map = std::make_unique<vek::TileMap>(random);
        std::vector<vek::SpawnEntity> spawns;
        vek::LevelGenerator(content.tilesets)
            .Generate(*map, vek::EncounterDefinition::GetTable().Find("pirate_raid")->generator, spawns,
                      random);
        Add(world, std::move(map));
        // The layout's screen over the ship's top-left part; everything stands in view.
        const vek::fpRect view(0.0f, 0.0f, 1920.0f, 1080.0f);
        world.Camera.visibleRect = view;
        const auto at = [&](int i, int count) {
            return vek::fpVector2(view.width * (float(i) + 0.5f) / float(count), view.height * 0.5f);
        };

        for (int i = 0; i < kActors; ++i) {
            auto made = std::make_unique<vek::Actor>(std::make_shared<vek::ActorDefinition>(),
                                                     vek::Random::GetGlobal());
            made->Body.SetPosition(at(i, kActors));
            made->Body.BoxOrigin = vek::fpVector2(-30.0f, -100.0f);
            made->Body.BoxSize = vek::fpVector2(60.0f, 100.0f);
            vek::Actor& actor = Add(world, std::move(made));
            vek::RigidCharacterSimulator::CharacterRecord& record = world.Characters->Registry[actor.Id];
            record.character = visualizer->GetCharacters().Create("Characters/Crew/gunner");
            record.character->position = actor.Body.GetPosition();
            // Posed once, as the battle's character passes do every frame; unposed shapes sit at the origin.
            vek::RigidCharacterFactory::Update(*record.character, vek::fpVector2(), 0.0f);
            record.bounds = vek::fpRect(-30.0f, -100.0f, 60.0f, 100.0f);
        }
        // Looping, so that all stay; each ordering, lit, smoky and plain.
        const int32_t orderings[] = {vek::EffectParticle::kBehindTiles, vek::EffectParticle::kBehind,
                                     vek::EffectParticle::kInFront};
        const uint8_t flags[] = {0, vek::EffectParticle::kIsLit, vek::EffectParticle::kUseSmokeOverlay};
        for (int i = 0; i < kEffects; ++i) {
            auto definition = std::make_shared<vek::EffectDefinition>();
            definition->particleEffects.push_back(
                {vek::const_string_ref("spacegame_node_glow"), orderings[i % 3], flags[i / 3 % 3]});
            auto made = std::make_unique<vek::Effect>(definition, vek::Random::GetGlobal());
            made->Body.SetPosition(at(i, kEffects));
            made->AlwaysShown = true;
            Add(world, std::move(made));
        }
        auto shot = std::make_shared<vek::ProjectileDefinition>();
        shot->Trails = {vek::const_string_ref("trail_bullet")};
        std::vector<vek::Projectile*> shots;
        for (int i = 0; i < kTrails; ++i) {
            auto made = std::make_unique<vek::Projectile>(shot, vek::Random::GetGlobal());
            made->Body.SetPosition(at(i, kTrails));
            made->Velocity = vek::fpVector2(kShotSpeed, 0.0f);
            shots.push_back(&Add(world, std::move(made)));
        }
        // A second of flight: the glows are lit and the shots have laid their trails.
        for (int frame = 0; frame < 60; ++frame) {
            for (vek::Projectile* flying : shots)
                flying->Body.SetPosition(flying->Body.GetPosition() + flying->Velocity * kFrameTime);
            visualizer->Update(vek::UpdateInfo{kFrameTime, 0.0, false});
        }
        visualizer->GatherWorld();
    }

    // First: the session reads the definitions.
    Content& content;
    // Each member below is built from earlier ones, and the visualizer, which was given the world
    // and the assets, is destroyed first.
    std::shared_ptr<vek::Persistent> persistent;
    vek::GameSession session;
    vek::World world;
    std::unique_ptr<vek::Visualizer> visualizer;
};

} // namespace vek::bench
