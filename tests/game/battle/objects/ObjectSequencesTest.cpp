// The steps the object rules play out of the sequence queue: a spawn point's presentation, effects on or at
// objects in their two phases, and the won mission's victory.
#include "game/battle/ships/TileMapSimulator.h"
#include "game/definitions/objects/PathBlockFlags.h"
#include "game/definitions/objects/SpecialType.h"
#include "game/mission/objects/InteractionSimulator.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceGameObjectEffect.h"
#include "game/script/sequences/SequenceSpawn.h"
#include "game/script/sequences/SequenceVictory.h"
#include "game/session/game/GameSession.h"
#include "game/world/entities/Door.h"
#include "game/world/paths/Graph.h"

#include "HitFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vek::test {
namespace {

class ObjectSequencesTest : public HitFixture
{
protected:
    void Hide(iVector2 tile)
    {
        // Tiles are counted in the world and cells from the ship's own corner, row by row. With
        // the ship at {1, 1} and layers 10 wide, tile {6, 2} would be cell {5, 1} at index 15. The
        // tile has to lie on the ship, as the index isn't checked.
        const iVector2 cell = tile - ship->GetTilePosition();
        for (const std::shared_ptr<TileMapLayer>& layer : ship->layers)
            layer->cells[size_t(cell.y * layer->width + cell.x)] &= ~TileCell::kHoleOrNoFog;
    }
    // No time passes by default, so a step's clock stands wherever the test puts it by writing
    // Elapsed. That lets the tests probe the exact moments at which a step moves on.
    void Step(float dt = 0.0f) { Objects().Update(UpdateInfo{dt, 0.0, false}); }
    size_t SoundsNamed(std::string_view cue) const
    {
        size_t count = 0;
        for (const auto& request : session->soundRequests)
            count += request.cue.view() == cue ? 1u : 0u;
        return count;
    }
    size_t CratesCount() const
    {
        size_t count = 0;
        // Objects already marked for removal are left out, so the count drops as soon as a crate
        // is taken away and not first when it is flushed.
        world->Registry.GameObjects.ForEach([&count](const GameObject& object) {
            count +=
                object.Definition->GetName().view() == "cargo_crate" && object.RemovalState == 0 ? 1u : 0u;
        });
        return count;
    }
    // A newcomer waiting to be shown, as a group spawn leaves it.
    Actor& Newcomer(iVector2 tile)
    {
        Actor& actor = SpawnAt("pirate_grunt", tile);
        // A Fade of 1 is fully faded out and 0 fully shown. All three fields have to be undone
        // before the actor counts as presented, which is what the spawn tests check.
        actor.FadingOut = true;
        actor.Fade = 1.0f;
        actor.SpawnHidden = 100;
        return actor;
    }
};

// Walks one step through its states by setting its clock by hand: 0 until the clock has started, 1
// while the point is activated, 2 once the newcomers are released, and Done after the second hold.
TEST_F(ObjectSequencesTest, AVisibleSpawnPointActivatesShowsItsNewcomersAndDeactivates)
{
    GameObject& point = *Entities().SpawnGameObject("cargo_crate", Middle({3, 2}), true);
    Redefine(point, [](GameObjectDefinition& d) {
        d.specialType = kSpecialTypeSpawnPoint;
        d.activateSound = const_string_ref("door_open");
        d.spawnPointHoldTime = 1.0f;
        d.spawnPointHoldTimePost = 2.0f;
    });
    Actor& newcomer = Newcomer({4, 2});
    // The queue hands back a reference to the step it holds, which is how the test can wind the
    // clock. It is good only as long as the step stays queued.
    SequenceSpawn& spawn =
        simulator->GetSequenceSimulator().QueueSpawn(point, {newcomer.Id}, 4, "spawn", 1000.0f);
    Step();
    EXPECT_EQ(spawn.State, 0) << "waits for its clock to start";
    spawn.Elapsed = 0.1f;
    Step();
    EXPECT_EQ(spawn.State, 1);
    EXPECT_EQ(SoundsNamed("door_open"), 1u);
    // The first hold is 1 s and the comparison is strict, so at exactly 1.0 the step stays in
    // state 1 and at 1.01 it moves on.
    spawn.Elapsed = 1.0f;
    Step();
    EXPECT_EQ(spawn.State, 1) << "the hold time must be exceeded";
    spawn.Elapsed = 1.01f;
    Step();
    EXPECT_EQ(spawn.State, 2);
    // The newcomer is now free to fade in. Its Fade isn't checked, since no time passes in these
    // steps.
    EXPECT_FALSE(newcomer.FadingOut);
    EXPECT_EQ(newcomer.SpawnHidden, 0);
    // The clock isn't restarted between the holds, so their times add up: 1 + 2 = 3 s, which again
    // must be exceeded.
    spawn.Elapsed = 3.0f;
    Step();
    EXPECT_FALSE(spawn.Done);
    spawn.Elapsed = 3.01f;
    Step();
    EXPECT_TRUE(spawn.Done);
}

TEST_F(ObjectSequencesTest, ASpawnPointInTheFogOrASkippedStepShowsItsNewcomersAtOnce)
{
    for (const bool skipped : {false, true}) {
        GameObject& point = *Entities().SpawnGameObject("cargo_crate", Middle({6, 2}), true);
        if (!skipped)
            Hide({6, 2});
        Actor& newcomer = Newcomer({5, 2});
        // The second id is meant to match no entity. The step has to pass over it and still show
        // the real newcomer and finish.
        SequenceSpawn& spawn =
            simulator->GetSequenceSimulator().QueueSpawn(point, {newcomer.Id, 99999u}, 4, "spawn", 1000.0f);
        spawn.Skip = skipped;
        Step();
        EXPECT_TRUE(spawn.Done) << skipped;
        EXPECT_FALSE(newcomer.FadingOut);
        // Nothing is gained from a fade nobody watches, so Fade itself drops to 0 although no time
        // has passed.
        EXPECT_EQ(newcomer.Fade, 0.0f);
        EXPECT_EQ(newcomer.SpawnHidden, 0);
        // Empties the queue for the next pass; `spawn` refers to a step in it and must not be used
        // after this.
        world->Sequences.clear();
    }
}

TEST_F(ObjectSequencesTest, ASpawnStepWhoseSpawnPointIsGoneEnds)
{
    GameObject& point = *Entities().SpawnGameObject("cargo_crate", Middle({3, 2}), true);
    SequenceSpawn& spawn = simulator->GetSequenceSimulator().QueueSpawn(point, {}, 4, "spawn", 1000.0f);
    // The point is removed and flushed while its step is still queued, so the step finds nothing
    // to present. It must end at once even though its clock has not started, or it would hold up
    // the queue.
    Entities().RemoveEntity(point, true);
    Entities().FlushPendingRemovals();
    Step();
    EXPECT_TRUE(spawn.Done);
}

// Each kind, hidden (in the fog), skipped and shown: hidden and skipped play both phases in one frame. Kinds
// 5 and 6 act on a door (kind 5 also on another object), whose own node tells whether it is hidden.
TEST_F(ObjectSequencesTest, EveryEffectKindPlaysItsStartAndItsEnd)
{
    enum class Way
    {
        Hidden,
        Skipped,
        Shown
    };
    struct Case
    {
        int32_t kind;
        bool onDoor;
    };
    // Kind 5 appears twice because it leaves a door and another object in different states to
    // check. Nine cases played in three ways make 27 runs.
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false},
                          {5, false}, {5, true},  {6, true},  {7, false}};
    const iVector2 tile{5, 2};
    for (const Case& c : cases) {
        for (const Way way : {Way::Hidden, Way::Skipped, Way::Shown}) {
            const std::string name = "kind " + std::to_string(c.kind) + (c.onDoor ? " door" : "") + " way " +
                                     std::to_string(int(way));
            GameObject& crate = *Entities().SpawnGameObject("cargo_crate", Middle(tile), true);
            // Kind 3 is expected to switch the crate on, so there it starts switched off. For the
            // other kinds it starts on, which makes switching it off, or leaving it alone,
            // visible.
            crate.Activation.Active = c.kind != 3;
            Door& door = static_cast<Door&>(*Entities().SpawnGameObject("door", Middle({2, 2}), true));
            simulator->GetInteractionSimulator().SetDoorState(door, true, false, false);
            const GameObject& target = c.onDoor ? static_cast<GameObject&>(door) : crate;
            // Counted after this run's own crate is in place, so the spawning kind must give
            // exactly one more and the others no more.
            const size_t crates = CratesCount();
            if (way == Way::Hidden)
                Hide(tile);
            GraphNode* doorNode = simulator->GetTileMapSimulator().GetNode(door.GetTilePosition());
            ASSERT_NE(doorNode, nullptr);
            // The door stands on tile {2, 2}, which Hide doesn't touch, so its fog is set on its
            // path node instead. The flag is cleared first so that just the hidden run has it.
            doorNode->blockingFlags &= ~kPathBlockFogOfWar;
            if (way == Way::Hidden)
                doorNode->blockingFlags |= kPathBlockFogOfWar;
            // Kind 1 makes a new object and so gets no target, only the position and the
            // definition name. The other kinds are given the id of the crate or the door.
            SequenceGameObjectEffect& effect = simulator->GetSequenceSimulator().QueueGameObjectEffect(
                c.kind, c.kind == 1 ? 0u : target.Id, Middle(tile), const_string_ref("cargo_crate"),
                const_string_ref(), 1.0f, name);
            effect.Skip = way == Way::Skipped;
            Step();
            // Kind 0 is over after a single step even when it is shown. The others need their
            // clock to start, play their first phase, and then run a second phase timed from zero.
            if (way == Way::Shown && c.kind != 0) {
                EXPECT_EQ(effect.Phase, 0) << name;
                effect.Elapsed = 0.1f;
                Step();
                EXPECT_EQ(effect.Phase, 1) << name;
                // The clock is reset between the phases, so the 1.0 set below counts from the
                // start of the second phase. Reaching it is enough here, whereas a spawn point's
                // hold has to be exceeded.
                EXPECT_EQ(effect.Elapsed, 0.0f) << name;
                EXPECT_FALSE(effect.Done) << name;
                effect.Elapsed = 1.0f;
                Step();
            }
            EXPECT_TRUE(effect.Done) << name;
            switch (c.kind) {
            case 1:
                EXPECT_EQ(CratesCount(), crates + 1) << name;
                break;
            case 2:
                // The crate is fading and marked for removal at the same time; it can still be
                // read because removals are not flushed until the end of the run.
                EXPECT_TRUE(crate.FadingOut) << name;
                EXPECT_NE(crate.RemovalState, 0) << name;
                break;
            case 3:
                EXPECT_TRUE(crate.Activation.Active) << name;
                break;
            case 5:
                if (c.onDoor) {
                    // Kind 5 leaves the door both inactive and disabled, while kind 6 below makes
                    // it inactive but keeps it enabled. Checking Active alone would not tell the
                    // two apart.
                    EXPECT_FALSE(door.Activation.Active) << name;
                    EXPECT_FALSE(door.Activation.Enabled) << name;
                } else {
                    EXPECT_FALSE(crate.Activation.Active) << name;
                }
                break;
            case 6:
                EXPECT_FALSE(door.Activation.Active) << name;
                EXPECT_TRUE(door.Activation.Enabled) << name;
                break;
            case 7:
                EXPECT_FALSE(crate.Activation.Enabled) << name;
                break;
            default:
                // Kinds 0 and 4 end up here: they must leave the number of crates, the crate and
                // the door just as they were.
                EXPECT_EQ(CratesCount(), crates) << name;
                EXPECT_TRUE(crate.Activation.Active && crate.Activation.Enabled && !crate.FadingOut) << name;
                EXPECT_TRUE(door.Activation.Active) << name;
                break;
            }
            world->Sequences.clear();
            // Clears away the crates and the door, including one that kind 1 has made. Actors are
            // spared, and the removals take effect together in the flush below.
            world->Registry.GameObjects.ForEach([this](GameObject& object) {
                if (!object.IsActor())
                    Entities().RemoveEntity(object, true);
            });
            Entities().FlushPendingRemovals();
            // Undoes Hide. Without this the skipped and shown runs that follow a hidden one would
            // also find the tile in the fog.
            for (const std::shared_ptr<TileMapLayer>& layer : ship->layers)
                for (uint32_t& cell : layer->cells)
                    cell |= TileCell::kHoleOrNoFog;
        }
    }
}

TEST_F(ObjectSequencesTest, ASpawnEffectThatCannotSpawnEndsAndTheNextStepFollowsInTheSameFrame)
{
    SequenceSimulator& sequences = simulator->GetSequenceSimulator();
    SequenceGameObjectEffect& failed =
        sequences.QueueGameObjectEffect(kObjectEffectSpawn, 0, Middle({3, 2}),
                                        const_string_ref("no_such_object"), const_string_ref(), 1.0f, "");
    // Skipping lets the step play without waiting for its clock. As its definition name can't be
    // found, there is nothing to spawn, and it must end all the same to let the queue go on.
    failed.Skip = true;
    SequenceGameObjectEffect& next = sequences.QueueGameObjectEffect(
        kObjectEffectWait, 0, Middle({3, 2}), const_string_ref(), const_string_ref(), 1.0f, "");
    next.Skip = true;
    SequenceGameObjectEffect& last = sequences.QueueGameObjectEffect(
        kObjectEffectWait, 0, Middle({3, 2}), const_string_ref(), const_string_ref(), 1.0f, "");
    // One update runs on through the queue for as long as steps end: the failed spawn, then the
    // skipped wait. It stops at the third, whose clock is still at zero.
    Step();
    EXPECT_TRUE(failed.Done);
    EXPECT_TRUE(next.Done);
    EXPECT_FALSE(last.Done) << "shown, it waits for its clock";
}

TEST_F(ObjectSequencesTest, TheVictoryShakesPlaysItsFanfareBannerAndMusicOnTimeAndEnds)
{
    // The test keeps its own shared pointer, so the victory can still be read whatever happens to
    // its place in the queue.
    auto victory = std::make_shared<SequenceVictory>();
    victory->BannerStyle = const_string_ref("banner_zone");
    victory->BannerHeader = const_string_ref("");
    victory->Music = const_string_ref("victory_theme");
    victory->TotalTime = 3.0f;
    victory->FanfareTime = 0.5f;
    victory->BannerTime = 1.0f;
    victory->MusicTime = 2.0f;
    victory->MusicLevel = 1.0f;
    victory->ShakeRequested = true;
    // Anywhere in the queue.
    simulator->GetSequenceSimulator().QueueWait(0, "before", 100.0f);
    world->Sequences.push_back(victory);

    // Quarter seconds are exact in binary, so the sums below land precisely on 0.5, 2 and 3 s and
    // the events can be expected in that very step.
    Step(0.25f);
    EXPECT_FALSE(victory->ShakeRequested);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.TimeLeft, 0.6f);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.Amplitude, 10.0f);
    // The level falls by 1.5 per second: 0.625 after the first step, 0.25 after the second, and
    // the third would give -0.125 but stops at 0.
    EXPECT_FLOAT_EQ(victory->MusicLevel, 1.0f - 1.5f * 0.25f);
    EXPECT_EQ(SoundsNamed("victory_fanfare"), 0u);
    Step(0.25f);
    EXPECT_EQ(SoundsNamed("victory_fanfare"), 1u) << "at 0.5 s";
    EXPECT_FLOAT_EQ(victory->MusicLevel, 0.25f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(victory->MusicLevel, 0.0f) << "never below 0";
    Step(0.25f);
    // The step before brought the clock to 1 s and these three bring it to 1.75 s, one step short
    // of the music.
    for (int frame = 0; frame < 3; ++frame)
        Step(0.25f);
    EXPECT_TRUE(session->musicChoice.empty());
    Step(0.25f);
    EXPECT_EQ(session->musicChoice, "victory_theme") << "at 2 s";
    // From 2 s to 2.75 s, so the next step is the one that reaches TotalTime.
    for (int frame = 0; frame < 3; ++frame)
        Step(0.25f);
    EXPECT_FALSE(victory->Done);
    Step(0.25f);
    EXPECT_TRUE(victory->Done) << "at 3 s";
    EXPECT_EQ(SoundsNamed("victory_fanfare"), 1u) << "once";
}

TEST_F(ObjectSequencesTest, AVictoryShakeOnARunningShakeOnlyRaisesItsAmplitude)
{
    // A shake is already running with 0.8 s left and an amplitude of 4. The victory lifts the
    // amplitude to 10 but keeps the time left, where a fresh shake would be given 0.6 s, and
    // leaves the easing alone.
    world->CameraState.Shake = {0.8f, 1.0f, 4.0f, 2};
    auto victory = std::make_shared<SequenceVictory>();
    victory->ShakeRequested = true;
    victory->TotalTime = 1.0f;
    world->Sequences.push_back(victory);
    Step(0.1f);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.TimeLeft, 0.8f);
    EXPECT_FLOAT_EQ(world->CameraState.Shake.Amplitude, 10.0f);
    EXPECT_EQ(world->CameraState.Shake.Easing, 2);
}

} // namespace
} // namespace vek::test
