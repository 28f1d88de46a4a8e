/*
 * Checks how the spawn counter limits the actors of one definition, by a total and, for a given
 * parent id, by that parent's share. The tests add and remove real actors under ids of their own
 * choosing, then read back the remaining places, the two maps behind them, the saved record and
 * the debug lines. Expected counts are computed from the sample definition's limits, so they
 * follow a change of its data.
 */
#include "game/world/SpawnCounter.h"

#include "../../support/ArchiveBytes.h"
#include "WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

class SpawnCounterTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        definition = ActorDefinition::GetTable().Find("pirate_grunt");
        ASSERT_NE(definition, nullptr);
        // The loops below rely on both limits being above 0 and the total being the larger;
        // otherwise the two could not be told apart.
        ASSERT_GT(definition->maxSpawnCountPerParent, 0);
        ASSERT_GT(definition->maxSpawnCount, definition->maxSpawnCountPerParent);
    }

    Actor& NewActor(uint32_t id)
    {
        // The vector holds pointers, so references handed out earlier stay valid when it grows.
        actors.push_back(test::MakeActor("pirate_grunt"));
        actors.back()->Id = id;
        return *actors.back();
    }

    std::shared_ptr<ActorDefinition> definition;
    std::vector<std::unique_ptr<Actor>> actors;
    SpawnCounter counter;
};

TEST_F(SpawnCounterTest, RemainingFollowsTheTotalAndThePerParentLimits)
{
    const int32_t total = definition->maxSpawnCount;
    const int32_t perParent = definition->maxSpawnCountPerParent;
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 0), total);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 5), perParent);
    for (int32_t i = 0; i < perParent; ++i)
        counter.AddActor(NewActor(100 + i), 5);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 5), 0);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 6), perParent);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 0), total - perParent);
    // Parent 0 stands for no parent and has no share to use up, so this goes two actors past the
    // total; the remaining count must stop at 0, not fall to -2.
    for (int32_t i = perParent; i < total + 2; ++i)
        counter.AddActor(NewActor(100 + i), 0);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 0), 0);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 6), 0);
    EXPECT_EQ(counter.GetRemaining("no_such_actor", 0), 0);
    counter.Clear();
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 5), perParent);
}

TEST_F(SpawnCounterTest, RemovingAnActorFreesItsPlaceAndForgetsItsOwnSpawns)
{
    Actor& parent = NewActor(5);
    counter.AddActor(parent, 0);
    Actor& child = NewActor(7);
    counter.AddActor(child, 5);
    counter.AddActor(NewActor(8), 5);
    counter.RemoveActor(child);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 5), definition->maxSpawnCountPerParent - 1);
    EXPECT_EQ(counter.SpawnedByDefinition.at(const_string_ref("pirate_grunt")).count(7), 0u);

    // The parent's whole entry goes with it, although actor 8, which it spawned, is still counted
    // under the definition.
    counter.RemoveActor(parent);
    EXPECT_EQ(counter.SpawnedByParent.count(5), 0u);
    EXPECT_EQ(counter.GetRemaining("pirate_grunt", 5), definition->maxSpawnCountPerParent);
    counter.RemoveActor(parent);
}

TEST_F(SpawnCounterTest, RecordRoundTrips)
{
    counter.AddActor(NewActor(5), 0);
    counter.AddActor(NewActor(7), 5);
    const test::Bytes bytes = test::WrittenBytes([&](OutputArchive& out) { counter.Save(out); });
    SpawnCounter read;
    InputArchive in = test::ArchiveOver(bytes);
    read.Load(in);
    EXPECT_EQ(read.SpawnedByDefinition, counter.SpawnedByDefinition);
    EXPECT_EQ(read.SpawnedByParent, counter.SpawnedByParent);
}

TEST_F(SpawnCounterTest, DebugLinesGoToTheScreenAndToTheParentActor)
{
    auto made = test::MakeActor("pirate_grunt");
    made->Body.SetPosition({300.0f, 400.0f});
    world->AssignEntityId(*made);
    Entity& parent = world->AddEntity(std::move(made));
    // The parent stands in the world but was not added to the counter, so both counts below are 1.
    counter.AddActor(NewActor(7), parent.Id);
    const auto lines = counter.GetDebugLines(*world);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "pirate_grunt: 1");
    EXPECT_EQ(lines[0].at, fpVector2(500.0f, 500.0f));
    EXPECT_FALSE(lines[0].inWorldView);
    EXPECT_EQ(lines[1].text, "pirate_grunt#" + std::to_string(parent.Id));
    EXPECT_EQ(lines[1].at, fpVector2(300.0f, 400.0f));
    EXPECT_TRUE(lines[1].inWorldView);
    EXPECT_EQ(lines[2].text, "pirate_grunt: 1");
    EXPECT_EQ(lines[2].at, fpVector2(300.0f, 426.0f));

    SpawnCounter orphans;
    orphans.AddActor(NewActor(8), 99);
    const auto unknown = orphans.GetDebugLines(*world);
    ASSERT_EQ(unknown.size(), 3u);
    EXPECT_EQ(unknown[1].text, "unknown#99");
    // Lines are 26 apart: 500 + 2 * 26 = 552. A parent the world does not hold leaves its lines on
    // the screen.
    EXPECT_EQ(unknown[2].at, fpVector2(500.0f, 552.0f));
    EXPECT_FALSE(unknown[2].inWorldView);
}

} // namespace
} // namespace vek
