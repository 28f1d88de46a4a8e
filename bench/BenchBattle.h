/*
 * Sets up the world, HUD and simulator of a battle for benchmarks that run without a renderer.
 * LoadBattleContent has to run before a BenchBattle is made, because the campaign state reads the
 * definitions as it is built. The battle then starts with no ship and no actors, and the caller
 * spawns both through its simulator.
 */
#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/battle/Simulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/hud/UserInterface.h"
#include "game/mission/perks/PerkData.h"
#include "game/script/ScriptTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <filesystem>
#include <memory>
#include <string>

namespace vek::bench {

// The content a battle needs, loaded once; seeds the global Random with 7.
inline void LoadBattleContent()
{
    // A function-local static runs the lambda on the first call only, so later calls neither
    // reload nor reseed.
    static const bool loaded = [] {
        const std::string user = (std::filesystem::temp_directory_path() / "vek-bench-battle").string();
        FileHandler::Init(VEK_BUNDLE_DIR, user);
        Random::InitGlobal(7);
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        RegisterSequenceTypes();
        PerkData::RegisterTypes();
        return true;
    }();
    (void)loaded;
}

// A battle as the game object builds it, still empty.
struct BenchBattle
{
    BenchBattle()
        : persistent(std::make_shared<Persistent>()), session(persistent), world(&session),
          hud(components, world), simulator(world, hud)
    {
        // Runs in the body, when world and hud, which the simulator refers to, are complete.
        simulator.CreateSimulators();
        world.Characters = std::make_unique<RigidCharacterSimulator>();
    }

    // Declaration order is construction order: each member is built from those above it.
    std::shared_ptr<Persistent> persistent;
    SystemComponents components;
    GameSession session;
    World world;
    UserInterface hud;
    Simulator simulator;
};

} // namespace vek::bench
