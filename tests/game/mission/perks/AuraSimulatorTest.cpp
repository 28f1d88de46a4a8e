/*
 * Checks which actors receive the "leader" modifier from an actor with the leader perk, and when
 * they lose it again. Tests place actors along the x axis with the leader at the origin, so an
 * actor's x is its signed distance. Nothing changes until UpdateLeaderRange runs, so each change
 * of position, faction or hit points is followed by Update before the checks. The perk's Members
 * list holds the ids of those it leads at the moment.
 */
#include "game/mission/perks/AuraSimulator.h"

#include "game/battle/actors/ActorSimulator.h"
#include "game/battle/actors/ModifierSimulator.h"
#include "game/mission/perks/PerkDataLeader.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vek {
namespace {

// The sample "leader" perk reaches 300 px and gives the modifier "leader".
class AuraSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }

    Actor& Leader()
    {
        Actor& leader = SpawnActor("ava", {0.0f, 0.0f});
        leader.Perks.push_back(PerkData::Create("leader"));
        return leader;
    }
    // Made from the same definition as the leader, so it counts as an ally until a test changes
    // its faction or hit points.
    Actor& Ally(float x)
    {
        Actor& ally = SpawnActor("ava", {x, 0.0f});
        return ally;
    }
    bool Led(const Actor& actor) const
    {
        return simulator->GetActorSimulator().GetModifierSimulator().HasModifier(actor, "leader");
    }
    const PerkDataLeader& Data(const Actor& leader) const
    {
        // Reads the first perk and dereferences the cast, so it may only be called on an actor
        // whose first perk is the leader perk.
        return *std::dynamic_pointer_cast<PerkDataLeader>(leader.Perks.front());
    }
    void Update() { simulator->GetAuraSimulator().UpdateLeaderRange(); }
};

TEST_F(AuraSimulatorTest, AlliesWithinTheRangeAreLedAndTheRestAreNot)
{
    Actor& leader = Leader();
    // The range includes its edge: 300 px is led, 301 px is not.
    Actor& atRange = Ally(300.0f);
    Actor& beyond = Ally(301.0f);
    Actor& enemy = Ally(-100.0f);
    enemy.Faction = const_string_ref("pirates");
    Actor& dead = Ally(100.0f);
    dead.HitPoints = 0;
    Update();
    EXPECT_TRUE(Led(atRange));
    EXPECT_FALSE(Led(beyond));
    EXPECT_FALSE(Led(enemy)) << "another faction";
    EXPECT_FALSE(Led(dead));
    EXPECT_FALSE(Led(leader)) << "not the leader itself";
    // The list holds exactly the one led actor, so those turned down are not kept as members
    // either.
    EXPECT_EQ(Data(leader).Members, std::vector<uint32_t>{atRange.Id});

    // Walking away takes the modifier back; the leader's death takes it from everyone.
    atRange.Body.SetPosition({301.0f, 0.0f});
    // The two swap roles: one steps out to 301 and loses the modifier, the other comes in to 300
    // on the left side and gains it.
    beyond.Body.SetPosition({-300.0f, 0.0f});
    Update();
    EXPECT_FALSE(Led(atRange));
    EXPECT_TRUE(Led(beyond));
    // The actor at -300 is still in range, so only the leader's death can explain its losing the
    // modifier.
    leader.HitPoints = 0;
    Update();
    EXPECT_FALSE(Led(beyond));
    EXPECT_TRUE(Data(leader).Members.empty());
}

TEST_F(AuraSimulatorTest, AModifierFromElsewhereIsLeftAlone)
{
    // Far out of range, with a modifier of the same name added by hand. Update must take back only
    // what it gave to its members, not every "leader" modifier it meets.
    Actor& ally = Ally(1000.0f);
    ASSERT_NE(simulator->GetActorSimulator().GetModifierSimulator().AddModifier(ally, "leader"), nullptr);
    Leader();
    Update();
    EXPECT_TRUE(Led(ally)) << "the aura never gave it";
}

} // namespace
} // namespace vek
