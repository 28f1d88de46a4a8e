/*
 * Gives the world tests a fresh campaign record, session and world for each test. The session is
 * built on the record and the world on a plain pointer to the session, so they are made in that
 * order and released in reverse. A derived SetUp must call this one before it uses any of them.
 */
#pragma once

#include "engine/foundation/math/Random.h"
#include "game/definitions/actors/ActorDefinition.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/entities/Actor.h"
#include "game/world/World.h"

#include "../../support/SampleEntityTest.h"

#include <memory>

namespace vek::test {

// An actor of a sample definition.
inline std::unique_ptr<Actor> MakeActor(const char* definition = "crew_gunner")
{
    // The lookup needs the sample definitions that SetUp loads.
    return std::make_unique<Actor>(ActorDefinition::GetTable().Find(definition), Random::GetGlobal());
}

// A world over a fresh session and campaign record, with the sample definitions loaded.
class WorldFixture : public SampleEntityTest
{
protected:
    void SetUp() override
    {
        SampleEntityTest::SetUp();
        persistent = std::make_shared<Persistent>();
        session = std::make_unique<GameSession>(persistent);
        world = std::make_unique<World>(session.get());
    }

    void TearDown() override
    {
        world.reset();
        session.reset();
        persistent.reset();
        SampleEntityTest::TearDown();
    }

    std::shared_ptr<Persistent> persistent;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<World> world;
};

} // namespace vek::test
