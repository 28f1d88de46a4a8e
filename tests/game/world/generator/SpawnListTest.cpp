/*
 * Tests how a spawn list is read from XML and how it chooses actors under a unit limit, a budget,
 * per-entry caps and a quota. The fixture turns plain entries into XML and parses them, so the
 * selection tests run the real parser too. Pick works on state that the caller owns: the
 * candidates already placed, a count for each entry, and a result that collects names, used
 * candidates, units and cost. TryEntry makes one attempt on one entry with the same kind of state.
 * The quota is built over a counter of live actors and limits a selection to what that counter
 * still allows.
 */
#include "game/world/generator/SpawnList.h"

#include "engine/foundation/math/Random.h"
#include "game/world/SpawnCounter.h"
#include "game/world/generator/SpawnQuota.h"

#include "../../../support/XmlText.h"
#include "../WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using Entry = SpawnList::Entry;
using Candidate = SpawnList::PreplacedCandidate;

TEST(SpawnList, EntriesAppendWithTheirDefaults)
{
    // The first two tiers each add to the same list and the third adds nothing. The element Other
    // is skipped, while an Entry without attributes still becomes an entry and keeps the defaults.
    const auto document = test::ParseXml("<Rows><Tier><Entry Name='grunt' Preplaced='1' Priority='3' Min='1' "
                                         "Max='4'/><Other Name='x'/><Entry/></Tier><Tier><Entry Name='boss'/>"
                                         "</Tier><Tier/></Rows>");
    SpawnList list;
    for (const pugi::xml_node tier : document.child("Rows").children())
        list.Parse(tier);
    const std::vector<SpawnList::Entry> expected = {
        {"grunt", true, 3, 1, 4},
        {"", false, 0, 0, 0},
        {"boss", false, 0, 0, 0},
    };
    EXPECT_EQ(list.GetEntries(), expected);
}

// The sample actors: pirate_grunt costs 3, pirate_drone 4, crew_gunner nothing; the group pirate_pair is
// one of each pirate, pirate_squad two grunts.
class SpawnListPick : public test::WorldFixture
{
protected:
    // Min is not written to the text, so the parsed entries have the default of 0. Names go in
    // unescaped and must hold no quotes or markup characters.
    static SpawnList ListOf(const std::vector<Entry>& entries)
    {
        std::string xml = "<List>";
        for (const Entry& entry : entries)
            xml += "<Entry Name='" + std::string(entry.name.view()) + "' Preplaced='" +
                   (entry.preplaced ? "1" : "0") + "' Priority='" + std::to_string(entry.priority) +
                   "' Max='" + std::to_string(entry.max) + "'/>";
        const auto document = test::ParseXml((xml + "</List>").c_str());
        SpawnList list;
        list.Parse(document.child("List"));
        return list;
    }

    // Live grunts so that the counter allows only `remaining` more.
    void LeaveGruntsRemaining(int32_t remaining)
    {
        // The cap comes from the actor's definition, so the helper still fits if the sample cap
        // changes: a cap of 5 with 1 remaining would add four grunts.
        const int32_t total = ActorDefinition::GetTable().Find("pirate_grunt")->maxSpawnCount;
        for (int32_t i = 0; i < total - remaining; ++i) {
            actors.push_back(test::MakeActor("pirate_grunt"));
            actors.back()->Id = uint32_t(100 + i);
            counter.AddActor(*actors.back(), 0);
        }
        ASSERT_EQ(counter.GetRemaining("pirate_grunt", 0), remaining);
    }

    // One Pick without candidates, from fresh counts.
    static SpawnList::Selection Picked(const SpawnList& list, int32_t unitLimit, float budget,
                                       SpawnQuota* quota)
    {
        std::vector<Candidate> candidates;
        std::vector<int32_t> counts;
        SpawnList::Selection result;
        list.Pick(candidates, counts, unitLimit, result, quota, budget, Random::GetGlobal());
        return result;
    }

    // Owns the live grunts. It is declared before the counter, so the counter is destroyed first
    // and the actors outlive it.
    std::vector<std::unique_ptr<Actor>> actors;
    SpawnCounter counter;
};

// One call of Pick with its inputs and expected result. The names are those of newly placed actors
// only, while units and cost also include the preplaced candidates that were taken.
struct PickCase
{
    const char* what;
    std::vector<Entry> entries;
    std::vector<const char*> candidates;
    int32_t unitLimit;
    float budget;
    std::vector<const char*> names;
    int32_t units;
    float cost;
};

TEST_F(SpawnListPick, PicksByPriorityWithinTheLimitAndBudget)
{
    // Every ordered comparison with NaN is false; the case expects that even crew_gunner, which
    // costs nothing, is refused.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Priority comes first and the lower group fills what is left. With a limit of 3 and a budget
    // of 4, one pirate_grunt costs 3 and leaves 1, too little for another, so two free crew_gunner
    // take the remaining places and the cost stays 3.
    const PickCase cases[] = {
        // clang-format off
        {"a higher entry that fits keeps the lower one out",
         {{"pirate_grunt", false, 5}, {"crew_gunner", false, 1}}, {}, 2, 100.0f,
         {"pirate_grunt", "pirate_grunt"}, 2, 6.0f},
        {"the lower group once the higher no longer fits the budget",
         {{"pirate_grunt", false, 5}, {"crew_gunner", false, 1}}, {}, 3, 4.0f,
         {"pirate_grunt", "crew_gunner", "crew_gunner"}, 3, 3.0f},
        {"Max caps an entry of the highest priority",
         {{"pirate_grunt", false, 9, 0, 2}, {"crew_gunner", false, 0}}, {}, 3, 100.0f,
         {"pirate_grunt", "pirate_grunt", "crew_gunner"}, 3, 6.0f},
        {"a group needs its whole cost", {{"pirate_pair"}}, {}, 2, 7.0f, {"pirate_grunt", "pirate_drone"}, 2, 7.0f},
        {"a group short of budget adds nothing", {{"pirate_pair"}}, {}, 2, 6.9f, {}, 0, 0.0f},
        {"a group fails whole under a limit of one", {{"pirate_pair"}}, {}, 1, 100.0f, {}, 0, 0.0f},
        {"a group's members in order", {{"mixed_squad"}}, {}, 3, 6.0f,
         {"pirate_grunt", "pirate_grunt", "crew_gunner"}, 3, 6.0f},
        {"a preplaced entry without its candidate", {{"pirate_grunt", true}}, {"pirate_drone"}, 5, 100.0f, {}, 0, 0.0f},
        {"a preplaced entry takes each candidate once, placing nothing new", {{"pirate_grunt", true}},
         {"pirate_drone", "pirate_grunt", "pirate_grunt"}, 5, 100.0f, {}, 2, 6.0f},
        {"unknown names add nothing", {{"no_such_actor"}}, {}, 5, 100.0f, {}, 0, 0.0f},
        {"an empty list", {}, {}, 5, 100.0f, {}, 0, 0.0f},
        {"a budget of 0 with positive costs", {{"pirate_grunt"}}, {}, 5, 0.0f, {}, 0, 0.0f},
        {"a budget that is not a number", {{"crew_gunner"}}, {}, 5, nan, {}, 0, 0.0f},
        // clang-format on
    };
    for (const PickCase& c : cases) {
        // Built anew for each case, because Pick marks the candidates it takes as no longer
        // available.
        std::vector<Candidate> candidates;
        for (size_t i = 0; i < c.candidates.size(); ++i)
            candidates.push_back({c.candidates[i], int32_t(10 + i)});
        std::vector<int32_t> counts;
        SpawnList::Selection result;
        ListOf(c.entries).Pick(candidates, counts, c.unitLimit, result, nullptr, c.budget,
                               Random::GetGlobal());
        EXPECT_EQ(result.names, std::vector<const_string_ref>(c.names.begin(), c.names.end())) << c.what;
        EXPECT_EQ(result.units, c.units) << c.what;
        EXPECT_FLOAT_EQ(result.cost, c.cost) << c.what;
        // These are indexes into the candidates and not the numbers from 10 upwards given above,
        // so a mix-up would make at() throw.
        for (const int32_t used : result.preplaced) {
            EXPECT_FALSE(candidates.at(size_t(used)).available) << c.what;
            EXPECT_EQ(candidates[size_t(used)].name, const_string_ref(c.entries.at(0).name)) << c.what;
        }
    }
}

// Equal priorities come in shuffled order, so over several draws both entries of the top group lead.
TEST_F(SpawnListPick, EqualPrioritiesAreReshuffledAfterEverySuccess)
{
    // With a limit of 2 and a budget of 100 the two pirates can always fill both places, which
    // leaves none for crew_gunner.
    const SpawnList list =
        ListOf({{"pirate_grunt", false, 5}, {"pirate_drone", false, 5}, {"crew_gunner", false, 1}});
    bool firstWasGrunt = false;
    bool firstWasDrone = false;
    // If both orders are equally likely, the chance that one pirate leads all 20 rounds is 2 in
    // 2^20, about one in half a million.
    for (int round = 0; round < 20; ++round) {
        const SpawnList::Selection result = Picked(list, 2, 100.0f, nullptr);
        ASSERT_EQ(result.units, 2);
        for (const const_string_ref name : result.names)
            EXPECT_NE(name, const_string_ref("crew_gunner"));
        firstWasGrunt |= result.names[0] == const_string_ref("pirate_grunt");
        firstWasDrone |= result.names[0] == const_string_ref("pirate_drone");
    }
    EXPECT_TRUE(firstWasGrunt);
    EXPECT_TRUE(firstWasDrone);
}

TEST_F(SpawnListPick, MaxHoldsAcrossCallsSharingOneCountVector)
{
    const SpawnList list = ListOf({{"pirate_grunt", false, 9, 0, 2}, {"crew_gunner", false, 0}});
    std::vector<Candidate> candidates;
    // Starts empty and ends with one number per entry, in list order. The first call brings
    // pirate_grunt to 1; the second may add only one more before its Max of 2, so two of its three
    // places go to crew_gunner.
    std::vector<int32_t> counts;
    SpawnList::Selection first;
    list.Pick(candidates, counts, 1, first, nullptr, 100.0f, Random::GetGlobal());
    SpawnList::Selection second;
    list.Pick(candidates, counts, 3, second, nullptr, 100.0f, Random::GetGlobal());
    EXPECT_EQ(first.names, std::vector<const_string_ref>{"pirate_grunt"});
    EXPECT_EQ(second.names, (std::vector<const_string_ref>{"pirate_grunt", "crew_gunner", "crew_gunner"}));
    EXPECT_EQ(counts, (std::vector<int32_t>{2, 2}));
}

TEST_F(SpawnListPick, TryEntryCountsOnlyItsSuccesses)
{
    const SpawnList list = ListOf({{"crew_gunner"}, {"pirate_grunt", true}});
    const std::vector<Candidate> candidates = {{"pirate_grunt", 4}};
    std::vector<int32_t> counts;
    SpawnList::Selection result;
    // The budget of 3 equals the cost of the preplaced grunt, so an exact match is enough. The
    // candidates are const here: unlike Pick, TryEntry cannot mark one as taken.
    EXPECT_TRUE(list.TryEntry(1, candidates, counts, 1, result, nullptr, 3.0f));
    // The unit limit of 0 refuses even an actor without cost, and the failed attempt must leave
    // the entry's count at 0.
    EXPECT_FALSE(list.TryEntry(0, candidates, counts, 0, result, nullptr, 3.0f));
    EXPECT_EQ(counts, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(result.preplaced, std::vector<int32_t>{0});
    EXPECT_TRUE(result.names.empty());
    EXPECT_FLOAT_EQ(result.cost, 3.0f);
}

TEST_F(SpawnListPick, TheQuotaFollowsTheLiveActors)
{
    LeaveGruntsRemaining(1);
    {
        // A group holding the name twice adds it once; a lone name then finds the quota spent.
        SpawnQuota quota(counter);
        // pirate_squad would cost 6 with both grunts. The quota lets one through, so only 3 is
        // charged and the lower entry gets nothing.
        const auto result =
            Picked(ListOf({{"pirate_squad", false, 5}, {"pirate_grunt"}}), 10, 100.0f, &quota);
        EXPECT_EQ(result.names, std::vector<const_string_ref>{"pirate_grunt"});
        EXPECT_FLOAT_EQ(result.cost, 3.0f);
    }
    {
        // A group that failed on its budget leaves its units for the entries after it.
        SpawnQuota quota(counter);
        // pirate_pair costs 7 and fails on the budget of 5. Had it used up the one grunt on the
        // way, the single entry after it would find none.
        const auto result = Picked(ListOf({{"pirate_pair", false, 5}, {"pirate_grunt"}}), 10, 5.0f, &quota);
        EXPECT_EQ(result.names, std::vector<const_string_ref>{"pirate_grunt"});
    }
    {
        // Each block needs its own quota, since the one before has spent its only grunt. The
        // counter still reports one remaining, because selections do not add live actors to it.
        SpawnQuota quota(counter);
        const std::vector<Candidate> candidates = {{"pirate_grunt", 0}, {"pirate_grunt", 1}};
        std::vector<int32_t> counts;
        SpawnList::Selection result;
        const SpawnList list = ListOf({{"pirate_grunt", true}});
        EXPECT_TRUE(list.TryEntry(0, candidates, counts, 5, result, &quota, 100.0f));
        // The candidate passed here is still available and budget and limit have room, so the
        // refusal comes from the quota: taking a preplaced grunt spends it just as placing a new
        // one does.
        EXPECT_FALSE(list.TryEntry(0, {{"pirate_grunt", 1}}, counts, 5, result, &quota, 100.0f));
    }
}

} // namespace
} // namespace vek
