#include "game/session/game/GameSession.h"

#include "MovementFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Two decks joined by a ladder in column 4, one step from the lower deck (row 3) to the upper (row 1).
const std::vector<std::string> kTwoDecks = {
    "#########", "#...H...#", "####H####", "#...H...#", "#########",
};
const test::LadderAt kLadder{{4, 4}, 3};

class StepsInDirectionTest : public test::MovementFixture
{
protected:
    void SetUp() override
    {
        MovementFixture::SetUp();
        session->SetGameState(GameState::Roaming);
        Ship(kTwoDecks, {}, {kLadder});
    }
};

// A roaming actor at a tile a second asks for one direction: from rest, or back along the step under way.
// It ends where the queued steps lead, with the first one taken first.
TEST_F(StepsInDirectionTest, TheQueuedStepsLeadOnFromWhereTheActorIs)
{
    struct Case
    {
        const char* name;
        iVector2 start;
        // Where a walk under way was going (the start for none) and how many frames it went.
        iVector2 walking;
        int32_t frames;
        iVector2 direction;
        iVector2 end;
    };
    const std::vector<Case> cases = {
        {"from rest, two steps", {2, 3}, {2, 3}, 0, {1, 0}, {4, 3}},
        {"from rest against the wall, none", {1, 3}, {1, 3}, 0, {-1, 0}, {1, 3}},
        {"back along the step, then one more", {2, 3}, {3, 3}, 15, {-1, 0}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& ava = Walker(c.start, [](ActorDefinition& d) { d.walkSpeed = 1.0f; });
        if (c.frames > 0) {
            WalkTo(ava, c.walking);
            Frames(ava, c.frames);
            ASSERT_FALSE(ava.CurrentStep.IsEmpty());
            ava.WalkPath.Clear();
        }
        Movement().QueueStepsInDirection(ava, c.direction);
        if (!ava.WalkPath.steps.empty()) {
            const GraphEdge& taken = ava.WalkPath.steps.back().Resolve();
            EXPECT_TRUE(taken.from == ava.Node || taken.to == ava.Node) << "the first step starts here";
        }
        FramesToArrive(ava);
        ASSERT_NE(ava.Node, nullptr);
        EXPECT_EQ(ava.Node->worldTile, c.end);
        EXPECT_TRUE(ava.CurrentStep.IsEmpty());
        Entities().RemoveEntityById(ava.Id, true, true);
    }
}

TEST_F(StepsInDirectionTest, AStepUnderWayWithNoLadderAtEitherEndQueuesNothingUpwards)
{
    Actor& ava = Walker({2, 3}, [](ActorDefinition& d) { d.walkSpeed = 1.0f; });
    WalkTo(ava, {3, 3});
    Frames(ava, 15);
    ava.WalkPath.Clear();
    Movement().QueueStepsInDirection(ava, {0, -1});
    EXPECT_TRUE(ava.WalkPath.steps.empty());
}

} // namespace
} // namespace vek
