/*
 * Checks the queries that turn an actor's charges into damage, healing and step lists. Each case
 * gives a fresh actor the charge perk with a set number of charges, or no perk at all. The amounts
 * are looked up by charge count and stay at the last entry once a list runs out, while the charge
 * level itself is not capped.
 */
#include "game/mission/perks/PerkDataChargebeam.h"
#include "game/mission/perks/PerkSimulator.h"

#include "../../../support/BattleFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

// The sample charge perk deals 1, 2, 4 and heals 2, 4 for one, two, three charges.
class PerkChargeQueriesTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        Build();
    }
};

TEST_F(PerkChargeQueriesTest, TheCurrentStepIsTheChargesOwnOrTheLastOne)
{
    struct Case
    {
        const char* name;
        // When false, charges is not applied to anything and every query has to report zero or an
        // empty list.
        bool perk;
        int32_t charges;
        int32_t damage;
        int32_t heal;
    };
    // Worked through for three charges: damage takes the third entry, 4, while healing has only
    // two entries and stays at its last, also 4. Five charges give the same amounts.
    const Case cases[] = {
        {"no charges", true, 0, 0, 0},
        {"one charge", true, 1, 1, 2},
        {"three charges: past the heal list", true, 3, 4, 4},
        {"five charges: past both lists", true, 5, 4, 4},
        {"no charge perk", false, 3, 0, 0},
    };
    const PerkSimulator& perks = simulator->GetPerkSimulator();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor& actor = SpawnActor("ava", {0.0f, 0.0f});
        // Drops perks the actor may have been spawned with, so the charge perk is the only one or
        // there is none.
        actor.Perks.clear();
        if (c.perk) {
            auto data = std::dynamic_pointer_cast<PerkDataChargebeam>(PerkData::Create("chargebeam"));
            ASSERT_NE(data, nullptr);
            data->Charges = c.charges;
            actor.Perks.push_back(data);
        }
        // Five charges report a level of 5, although there are only three steps.
        EXPECT_EQ(perks.GetChargeLevel(actor), c.perk ? c.charges : 0);
        // Three damage entries against two heal entries give 3.
        EXPECT_EQ(perks.GetChargeStepCount(actor), c.perk ? 3 : 0) << "the longer list";
        EXPECT_EQ(perks.GetChargeBeamDamage(actor), c.damage);
        EXPECT_EQ(perks.GetChargeHealAmount(actor), c.heal);
        // The stray 9 shows that the list is replaced, and that it is emptied even when the query
        // returns false.
        std::vector<int32_t> steps{9};
        EXPECT_EQ(perks.GetChargeHealSteps(actor, steps), c.perk);
        EXPECT_EQ(steps, c.perk ? std::vector<int32_t>({2, 4}) : std::vector<int32_t>());
        // The list still holds the heal steps here, so this also shows that the damage steps are
        // not appended to them.
        EXPECT_EQ(perks.GetChargeBeamSteps(actor, steps), c.perk);
        EXPECT_EQ(steps, c.perk ? std::vector<int32_t>({1, 2, 4}) : std::vector<int32_t>());
    }
}

} // namespace
} // namespace vek
