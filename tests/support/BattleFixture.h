#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/battle/Simulator.h"
#include "game/battle/physics/PhysicsSimulator.h"
#include "game/battle/presentation/RigidCharacterSimulator.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/hud/UserInterface.h"
#include "game/mission/entities/EntitySimulator.h"
#include "game/mission/perks/PerkData.h"
#include "game/script/ScriptTypes.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/RigidCharacterFactory.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"
#include "game/world/levels/Tileset.h"

#include "FrontEndFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::test {

// A battle over the built bundle's definitions as the game object builds it: a session over a fresh
// campaign on "Regular", its world with the sample tile set, the HUD stand-in and the simulator owner with
// its simulators and the world's rigid characters. The global generator is seeded with 7.
class BattleFixture : public FrontEndFixture
{
protected:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
        RegisterSequenceTypes();
        PerkData::RegisterTypes();
    }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        Random::InitGlobal(7);
        persistent->Difficulty = "Regular";
        session = std::make_unique<GameSession>(persistent);
        world = std::make_unique<World>(session.get());
        world->Tilesets["Tilesets/drifter.xml"] = std::make_shared<Tileset>("Tilesets/drifter.xml");
        hud = std::make_unique<UserInterface>(m_components, *world);
        simulator = std::make_unique<Simulator>(*world, *hud);
    }
    void TearDown() override
    {
        simulator.reset();
        if (world)
            world->Characters.reset();
        characterFactory.reset();
        hud.reset();
        world.reset();
        session.reset();
        while (HasPopup())
            RemovePopup(GetPopupStack().back());
        Random::ShutdownGlobal();
        FrontEndFixture::TearDown();
    }

    // The simulators and the world's characters, as the game object makes them.
    void Build()
    {
        simulator->CreateSimulators();
        characterFactory = std::make_unique<RigidCharacterFactory>(m_assets);
        world->Characters = std::make_unique<RigidCharacterSimulator>(*characterFactory, *world, *simulator);
    }
    void Frame(float dt = 1.0f / 60.0f)
    {
        m_time += dt;
        // The game object hands the camera its unscaled frame time; without it the camera never moves.
        session->frameTime = dt;
        simulator->Update(UpdateInfo{dt, m_time, false});
    }
    EntitySimulator& Entities() const { return simulator->GetEntitySimulator(); }
    Actor& SpawnActor(const char* definition, fpVector2 position = {})
    {
        return *Entities().SpawnActor(definition, position, true);
    }
    // The sample actors have no collision box, so physics queries (gathering, targets in a rectangle) miss
    // them; this gives one the box of a standing character, 60 wide and 50 high above its feet.
    void GiveBox(GameObject& actor) const
    {
        simulator->GetPhysicsSimulator().SetCollisionBox(actor, {-30.0f, -50.0f, 60.0f, 50.0f});
    }
    // The definition names of the world's crew, in order.
    std::vector<std::string> CrewNames() const
    {
        std::vector<std::string> names;
        for (const uint32_t id : world->CrewIds)
            if (const Actor* actor = world->Registry.FindActor(id))
                names.push_back(actor->ActorDef->GetName().str());
        return names;
    }

    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    std::unique_ptr<GameSession> session;
    std::unique_ptr<World> world;
    std::unique_ptr<UserInterface> hud;
    std::unique_ptr<Simulator> simulator;
    std::unique_ptr<RigidCharacterFactory> characterFactory;
    double m_time = 0.0;
};

} // namespace vek::test
