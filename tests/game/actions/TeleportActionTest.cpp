/*
 * Checks how a teleport chooses its tile and how the action then waits for the sequence that
 * carries it out. Begin and AutoConfirm, in that order, either queue a sequence in the world or
 * set Failed; UpdatePerform afterwards reports the end through the context's Proceed. Sequences of
 * all actors share one list, so an action may have to wait for another's. The random draw among
 * scored tiles is tested separately, without a world.
 */
#include "engine/foundation/math/Random.h"
#include "game/actions/ActionContext.h"
#include "game/actions/interaction/ActionTeleport.h"
#include "game/battle/actors/ActorSimulator.h"
#include "game/definitions/actors/ActionDefinition.h"
#include "game/script/SequenceSimulator.h"
#include "game/script/sequences/SequenceTeleport.h"

#include "../../support/HeadlessBattle.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace vek {
namespace {

class TeleportActionTest : public test::HeadlessBattle
{
protected:
    ActionTeleport MakeTeleport() const
    {
        return ActionTeleport(ActionDefinition::GetTable().Find("teleport"));
    }
    // Returns the teleports in queue order, oldest first, which lets tests take front and back as
    // first and last queued. The world keeps ownership of them.
    std::vector<SequenceTeleport*> Teleports() const
    {
        std::vector<SequenceTeleport*> found;
        for (const SequencePtr& sequence : world->Sequences)
            if (sequence && sequence->GetTypeName() == "teleport")
                found.push_back(static_cast<SequenceTeleport*>(sequence.get()));
        return found;
    }
    // Runs one update and reads Proceed from a context made for this call, so an earlier answer
    // cannot carry over. No world frame runs, so the sequences do not advance.
    bool Finishes(ActionTeleport& teleport, Actor& actor)
    {
        ActionContext context{*simulator, *world, actor};
        teleport.UpdatePerform(kDt, context);
        return context.Proceed;
    }
};

TEST(TeleportDraw, TheDrawIsEvenAmongTheBestAndTheSlackAdmitsTheNextBest)
{
    struct Case
    {
        const char* name;
        int32_t slack;
        std::vector<int32_t> drawnColumns;
    };
    // Scores by column: 2, 5, 3, 5, 4.
    const std::vector<int32_t> scores = {2, 5, 3, 5, 4};
    // The best score is 5. A slack of 0 admits only columns 1 and 3; a slack of 1 lowers the limit
    // to 4 and lets column 4 in.
    const std::vector<Case> cases = {{"the two best", 0, {1, 3}}, {"the best and best - 1", 1, {1, 3, 4}}};
    constexpr int kDraws = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixed seed, set anew for each case, gives the same draws on every run.
        Random random(12345);
        std::map<int32_t, int> counts;
        for (int draw = 0; draw < kDraws; ++draw) {
            std::vector<TeleportCandidate> candidates;
            for (int32_t x = 0; x < int32_t(scores.size()); ++x)
                candidates.push_back({iVector2(x, 0), scores[size_t(x)]});
            ++counts[ActionTeleport::DrawAmongBest(candidates, c.slack, random).x];
        }
        // Must come before the loop below, whose lookups would add missing columns to the map.
        // Together with the shares it shows that no other column was drawn.
        ASSERT_EQ(counts.size(), c.drawnColumns.size());
        // Of 2000 draws, two columns should get 900 to 1100 each, and three columns about 567 to
        // 767 each.
        const double share = 1.0 / double(c.drawnColumns.size());
        for (const int32_t column : c.drawnColumns)
            EXPECT_NEAR(counts[column] / double(kDraws), share, 0.05) << "column " << column;
    }
}

TEST_F(TeleportActionTest, ATeleportFarFromTheCrewQueuesItsSequenceOntoAFreeTile)
{
    SpawnAt("crew_gunner", {0, 2});
    Actor& pirate = SpawnAt("pirate_grunt", {3, 2});
    Actor& other = SpawnAt("pirate_grunt", {11, 2});
    Step();
    test::ClearNodeFog(*world);
    ActionTeleport teleport = MakeTeleport();
    ActionContext context{*simulator, *world, pirate};
    teleport.Begin(context);
    teleport.AutoConfirm(context);
    ASSERT_FALSE(teleport.Failed);
    ASSERT_EQ(Teleports().size(), 1u);
    const SequenceTeleport& sequence = *Teleports().front();
    EXPECT_EQ(sequence.ActorId, pirate.Id);
    EXPECT_EQ(sequence.VanishEffect, "teleport_vanish");
    EXPECT_EQ(sequence.AppearEffect, "teleport_appear");
    // The other pirate's node is read here, so it has to stand on the ship.
    EXPECT_NE(sequence.TargetTile, other.Node->worldTile) << "a tile someone stands on is skipped";
    EXPECT_TRUE(pirate.NoIntro);
}

TEST_F(TeleportActionTest, AFailedSearchQueuesNothingAndTheActionFinishesAtOnce)
{
    struct Case
    {
        const char* name;
        const char* mode;
        iVector2 tile;
    };
    // Only the search near an enemy needs one; the other fails where no ship is.
    const std::vector<Case> cases = {{"no enemy to search near", "near_enemy", {3, 2}},
                                     {"no start node", "max_distance", {40, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Actor& pirate = SpawnAt("pirate_grunt", c.tile);
        Step();
        // A copy, since the table's row is shared and a changed mode would reach later cases and
        // tests.
        auto definition = std::make_shared<ActionDefinition>(*ActionDefinition::GetTable().Find("teleport"));
        definition->properties.GetOrAdd("TeleportMode") = Variant(c.mode);
        ActionTeleport teleport(definition);
        ActionContext context{*simulator, *world, pirate};
        teleport.Begin(context);
        teleport.AutoConfirm(context);
        EXPECT_TRUE(teleport.Failed);
        EXPECT_TRUE(Teleports().empty());
        // A failed search has no sequence to wait for, so the first update already proceeds.
        EXPECT_TRUE(Finishes(teleport, pirate));
    }
}

TEST_F(TeleportActionTest, ATeleportWaitsBehindAnotherAndFinishesOnceItsOwnHasPlayed)
{
    Actor& crew = SpawnAt("crew_gunner", {0, 2});
    Actor& pirate = SpawnAt("pirate_grunt", {3, 2});
    Actor& other = SpawnAt("pirate_grunt", {11, 2});
    Step();
    test::ClearNodeFog(*world);
    // Queued before the action begins, so it stands ahead of the action's own teleport.
    SequenceTeleport& first = simulator->GetSequenceSimulator().QueueTeleport(
        other, crew.Node->worldTile + iVector2(1, 0), const_string_ref(), const_string_ref(),
        const_string_ref());
    ActionTeleport teleport = MakeTeleport();
    ActionContext context{*simulator, *world, pirate};
    teleport.Begin(context);
    teleport.AutoConfirm(context);
    ASSERT_EQ(Teleports().size(), 2u);
    SequenceTeleport& own = *Teleports().back();
    EXPECT_FALSE(Finishes(teleport, pirate)) << "another's teleport at the head";
    // Marked by hand, as no frame runs here to play the sequence.
    first.Done = true;
    EXPECT_FALSE(Finishes(teleport, pirate)) << "its own at the head";
    // Seen records that its own teleport has been at the head; the action finishes only after that
    // one is done as well.
    EXPECT_TRUE(teleport.Seen);
    own.Done = true;
    EXPECT_TRUE(Finishes(teleport, pirate));
}

} // namespace
} // namespace vek
