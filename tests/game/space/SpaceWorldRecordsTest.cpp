/*
 * Saves and loads SpaceWorld's actors and camera records, good ones and spoiled ones. The records
 * are built field by field, loaded through the fixture and judged by the error text, by the bytes
 * the world then writes, and by the ids its added and removed events announced. A refused actors
 * record has to leave the world empty, with each actor it had already announced announced as
 * removed.
 */
#include "game/space/SpaceActorDefinition.h"

#include "SpaceWorldFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

using test::ActorsRecord;
using test::Bytes;
using test::SavedActor;
using test::SpaceWorldTest;
using test::WrittenBytes;

// Ids run from 1 to count, as an id of 0 is refused. The other fields keep SavedActor's defaults,
// so a case spoils only the field it is about.
std::vector<SavedActor> ManyActors(uint32_t count)
{
    std::vector<SavedActor> actors(count);
    for (uint32_t index = 0; index < count; ++index)
        actors[index].id = index + 1;
    return actors;
}

Bytes CameraRecord(uint32_t version)
{
    return WrittenBytes([&](OutputArchive& out) {
        out.WriteVarint(version);
        CameraTween tween;
        tween.active = true;
        tween.targetPosition = {40.0f, -8.0f};
        tween.speed = 300.0f;
        tween.easing = 2;
        tween.Save(out);
    });
}

TEST_F(SpaceWorldTest, ActorsAreWrittenInAscendingIdWithTheirFacingAndAngle)
{
    // The ids come out of order and the last id, 4, is below two of them, so the saved record has
    // to show both the sorting and a last id raised to 9.
    const std::vector<SavedActor> read = {
        {"player_ship", 5, {-1.0f, 0.0f}, 1.5f}, {"player_ship", 2, {0.0f, 1.0f}, 0.25f}, {"player_ship", 9}};
    InputArchive in = test::ArchiveOver(ActorsRecord(4, 5, read));
    world.LoadActors(in);

    EXPECT_EQ(SavedActors(), ActorsRecord(9, 5, {read[1], read[0], read[2]}));
    // The events follow the order of reading, not the ascending order of saving.
    EXPECT_EQ(added, (std::vector<uint32_t>{5, 2, 9}));
    ASSERT_NE(world.GetPlayerShip(), nullptr);
    EXPECT_EQ(world.GetPlayerShip()->id, 5u);
    EXPECT_EQ(world.GetPlayerShip()->definition, SpaceActorDefinition::GetTable().Find("player_ship"));
}

TEST_F(SpaceWorldTest, AnActorMarkedForRemovalIsNotSaved)
{
    world.AddActor("player_ship", {});
    SpaceActor& leaving = world.AddActor("player_ship", {});
    world.SetPlayerShip(leaving.id);
    world.MarkForRemoval(leaving);

    // Actor 2 is left out before ProcessRemovals has run, and the ship id becomes 0 because the
    // ship is the one leaving. The last id stays 2, so a world loaded from this record does not
    // give out 2 again.
    EXPECT_EQ(SavedActors(), ActorsRecord(2, 0, {SavedActor{}}));
}

// Every refused record leaves no actor behind, and each actor it announced is announced removed again.
struct ActorsCase
{
    const char* name;
    Bytes bytes;
    const char* error;
    std::vector<uint32_t> announced;
};

TEST_F(SpaceWorldTest, ActorsRecordsAreReadOrRefused)
{
    // The second actor is the spoiled one, so the first is already in the world when the load
    // fails and has to be taken out again.
    std::vector<SavedActor> wrongVersion = ManyActors(2);
    wrongVersion[1].version = 1;
    std::vector<SavedActor> unknown = ManyActors(2);
    unknown[1].definition = "no_such_ship";
    const std::vector<ActorsCase> cases = {
        {"a world without a ship", ActorsRecord(0, 0, {}), "(no error)", {}},
        {"a record of version 1", ActorsRecord(0, 0, {}, 1), "Invalid version", {}},
        {"an actor of version 1", ActorsRecord(2, 1, wrongVersion), "Invalid version", {1}},
        {"an unknown definition", ActorsRecord(2, 1, unknown), "Invalid space actor definition", {1}},
        {"a ship id naming no actor", ActorsRecord(2, 3, ManyActors(2)), "Invalid player ship id", {1, 2}},
        {"a ship id with no actors", ActorsRecord(2, 1, {}), "Invalid player ship id", {}},
        {"a duplicate id",
         ActorsRecord(3, 3, {{"player_ship", 3}, {"player_ship", 3}}),
         "Invalid space actor id",
         {3}},
        {"an id of 0", ActorsRecord(3, 0, {{"player_ship", 0}}), "Invalid space actor id", {}},
        {"4097 actors", ActorsRecord(4097, 1, ManyActors(4097)), "Too many space actors", {}},
        // Last, as the record's last id stays.
        {"4096 actors", ActorsRecord(4096, 4096, ManyActors(4096)), "(no error)", {}},
    };
    for (const ActorsCase& test : cases) {
        SCOPED_TRACE(test.name);
        added.clear();
        removed.clear();
        world.Clear();
        // Clear announces the removal of whatever an earlier case left behind, so the list is
        // emptied after it to hold only what the load does.
        removed.clear();
        EXPECT_EQ(LoadActorsError(test.bytes), test.error);
        // A record that loads may leave actors in the world, so the checks below do not apply and
        // its announced list is not compared: the case of 4096 actors lists none.
        if (std::string(test.error) == "(no error)")
            continue;
        EXPECT_EQ(added, test.announced);
        EXPECT_EQ(removed, test.announced);
        EXPECT_EQ(world.GetPlayerShip(), nullptr);
        // The last id is 0 as well: a refused record does not pass on the one it carried.
        EXPECT_EQ(SavedActors(), ActorsRecord(0, 0, {}));
    }
}

TEST_F(SpaceWorldTest, AWorldWithoutAShipLoadsWithNone)
{
    // Actor 1 is the ship beforehand, so the load has to remove the old actors, announce that, and
    // leave no ship set.
    world.SetPlayerShip(world.AddActor("player_ship", {}).id);
    EXPECT_EQ(LoadActorsError(ActorsRecord(0, 0, {})), "(no error)");
    EXPECT_EQ(world.GetPlayerShip(), nullptr);
    EXPECT_EQ(removed, (std::vector<uint32_t>{1}));
}

TEST_F(SpaceWorldTest, NoIdReadIsGivenAgain)
{
    // The record claims a last id of 3 but holds actor 7. The higher of the two counts, so the
    // next id is 8.
    InputArchive in = test::ArchiveOver(ActorsRecord(3, 0, {{"player_ship", 7}}));
    world.LoadActors(in);
    EXPECT_EQ(world.AddActor("player_ship", {}).id, 8u);
}

TEST_F(SpaceWorldTest, CutRecordsAreRefusedAtEveryLength)
{
    const Bytes actors = ActorsRecord(9, 2, {{"player_ship", 2}, {"player_ship", 9, {0.5f, 0.5f}, 3.0f}});
    // The full length is left out, as that record loads. The ship id is matched only after the
    // actors are read, so a cut between them reports the end of the stream and not a bad ship id.
    for (size_t length = 0; length < actors.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(LoadActorsError(Bytes(actors.begin(), actors.begin() + length)),
                  "Unexpected end of stream");
        EXPECT_EQ(SavedActors(), ActorsRecord(0, 0, {}));
    }
    // Over all the cuts together, the actors announced as added were announced as removed in the
    // same order.
    EXPECT_EQ(added, removed);

    const Bytes camera = CameraRecord(0);
    for (size_t length = 0; length < camera.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(LoadCameraError(Bytes(camera.begin(), camera.begin() + length)),
                  "Unexpected end of stream");
    }
}

TEST_F(SpaceWorldTest, TheCameraRecordHoldsTheTween)
{
    EXPECT_EQ(LoadCameraError(CameraRecord(0)), "(no error)");
    EXPECT_TRUE(world.tween.active);
    EXPECT_EQ(world.tween.targetPosition, (fpVector2{40.0f, -8.0f}));
    // Writing the same bytes again also covers the speed and the easing, which are not compared
    // above.
    EXPECT_EQ(WrittenBytes([&](OutputArchive& out) { world.SaveCamera(out); }), CameraRecord(0));

    // The refused record carries a speed of 300, so a speed still at 12 shows that the version is
    // checked before the tween is overwritten.
    world.tween.speed = 12.0f;
    EXPECT_EQ(LoadCameraError(CameraRecord(1)), "Invalid version");
    EXPECT_EQ(world.tween.speed, 12.0f);
}

} // namespace
} // namespace vek
