#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/Random.h"
#include "engine/runtime/assets/AssetSet.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameSession.h"
#include "game/visual/Visualizer.h"
#include "game/world/World.h"
#include "game/world/entities/Actor.h"

#include "../../support/FrontEndFixture.h"

#include <memory>

namespace vek::test {

// A visualizer over a fresh world on the built bundle, its in-game asset set loaded as the in-game state
// loads it, the world camera showing the layout's 1920 x 1080.
class VisualizerFixture : public FrontEndFixture
{
public:
    static void SetUpTestSuite()
    {
        FileHandler::Init(VEK_BUNDLE_DIR, "");
        DefinitionTableBase::LoadTablesOnce(1);
        LoadFrontEndDefinitions();
        LoadInGameDefinitions();
    }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        Random::InitGlobal(7);
        session = std::make_unique<GameSession>(persistent);
        world = std::make_unique<World>(session.get());
        m_ingame = m_assets.Get<AssetSet>(const_string_ref("ingame"));
        world->Camera.visibleRect = fpRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        visualizer = Visualizer::Create(&m_assets, *world);
    }
    void TearDown() override
    {
        visualizer.reset();
        world.reset();
        session.reset();
        m_ingame.reset();
        Random::ShutdownGlobal();
        FrontEndFixture::TearDown();
    }

    void Frame(float dt) { visualizer->Update(UpdateInfo{dt, 0.0, false}); }
    // Sets the freeze level at once (the lock shows a change on its second tick).
    void Freeze(int32_t level)
    {
        world->InputLock.Set(0, level);
        world->InputLock.Tick();
        world->InputLock.Tick();
    }
    // An actor of the player's faction, with its box 60 wide and 100 high above its position, made current.
    Actor& AddCurrentActor(const fpVector2& position)
    {
        auto made = std::make_unique<Actor>(std::make_shared<ActorDefinition>(), Random::GetGlobal());
        made->Body.SetPosition(position);
        made->Body.BoxOrigin = fpVector2(-30.0f, -100.0f);
        made->Body.BoxSize = fpVector2(60.0f, 100.0f);
        made->Faction = const_string_ref(world->PlayerFaction);
        made->ActionsLeft = 1;
        world->AssignEntityId(*made);
        Actor& actor = static_cast<Actor&>(world->AddEntity(std::move(made)));
        world->TurnActorIds = {actor.Id};
        world->SelectedTurnActor = 0;
        return actor;
    }

    std::shared_ptr<AssetSet> m_ingame;
    std::shared_ptr<Persistent> persistent = std::make_shared<Persistent>();
    std::unique_ptr<GameSession> session;
    std::unique_ptr<World> world;
    std::unique_ptr<Visualizer> visualizer;
};

} // namespace vek::test
