/*
 * Tests decks of loot cards, one per table and tier, that are dealt until used up and then
 * refilled from a lookup. The lookup is built first from item rows, the set takes it together with
 * a random generator, and Fill makes the decks the tests look into. Draw then removes cards. The
 * generator decides the shuffles, so expected orders are sorted, read from the deck or compared
 * between runs. Save and Load are checked for carrying on the same sequence, for the exact bytes
 * and for refusing damaged records.
 */
#include "game/definitions/items/LootDeckSet.h"
#include "engine/foundation/math/Random.h"

#include "../../../support/ArchiveBytes.h"
#include "../LootItemTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

using Excluded = std::set<std::string, std::less<>>;

// guns 1: three distinct items; guns 2: one item listed twice; supplies 1: one item.
struct Decks
{
    Decks()
        : tables("",
                 "<Weapon><Name>pistol</Name><Loot><Table Name='guns' Tier='1'/></Loot></Weapon>"
                 "<Weapon><Name>rifle</Name><Loot><Table Name='guns' Tier='1'/></Loot></Weapon>"
                 "<Weapon><Name>cannon</Name><Loot><Table Name='guns' Tier='1'/>"
                 "<Table Name='guns' Tier='2'/><Table Name='guns' Tier='2'/></Loot></Weapon>",
                 "<Utility><Name>kit</Name><Loot><Table Name='supplies' Tier='1'/></Loot></Utility>")
    {
        // Files the loot slots under their table and tier. A slot listed twice gives two entries,
        // which is how guns tier 2 gets two cannon cards.
        lookup.Build(tables.Sources());
    }

    // Declared before lookup and so destroyed after it, because the entries of the lookup point at
    // definitions held here.
    test::LootItemTables tables;
    LootTableLookup lookup;
};

std::string NameOf(const LootTableEntry* entry)
{
    return entry ? std::string(entry->GetName().view()) : "(null)";
}

// The drawn cards leave the set, so a second call goes on where the first stopped instead of
// repeating it.
std::vector<std::string> DrawNames(LootDeckSet& set, const char* table, int32_t tier, int count,
                                   const Excluded& excluded = {})
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(NameOf(set.Draw(table, excluded, tier, nullptr)));
    return names;
}

TEST(LootDeckSet, FillMakesOneFullDeckPerTableAndTier)
{
    Decks decks;
    Random random(7, 11);
    LootDeckSet set(random, decks.lookup);
    set.Fill();
    // The two tables are guns and supplies. The tiers sit one level below, so guns 1 and guns 2
    // are separate decks.
    ASSERT_EQ(set.GetDecks().size(), 2u);
    const auto& guns = set.GetDecks().at("guns");
    ASSERT_EQ(guns.size(), 2u);
    // The shuffle decides the order, so a copy is sorted before comparing. Tier 2 needs no sort,
    // as both its cards are the same.
    std::vector<std::string> cards = guns.at(1).GetCards();
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<std::string>{"cannon", "pistol", "rifle"}));
    EXPECT_EQ(guns.at(2).GetCards(), (std::vector<std::string>{"cannon", "cannon"}));
    EXPECT_EQ(guns.at(2).GetTableName(), "guns");
    EXPECT_EQ(guns.at(2).GetTier(), 2);
}

TEST(LootDeckSet, ADeckDealsEveryCardOnceThenRefills)
{
    Decks decks;
    Random random(7, 11);
    LootDeckSet set(random, decks.lookup);
    set.Fill();
    std::vector<std::string> expected = set.GetDecks().at("guns").at(1).GetCards();
    // Cards are dealt from the back of the list, so the reversed list is the order of the next
    // three draws.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(DrawNames(set, "guns", 1, 3), expected);
    EXPECT_TRUE(set.GetDecks().at("guns").at(1).GetCards().empty());
    // The deck stays empty after its last card and refills only at the next draw: three cards go
    // in, one is dealt and two remain.
    const std::string fourth = NameOf(set.Draw("guns", {}, 1, nullptr));
    EXPECT_EQ(set.GetDecks().at("guns").at(1).GetCards().size(), 2u);
    EXPECT_NE(fourth, "(null)");

    // Three draws from a deck of two cross a refill. Below, a tier or a table that the lookup does
    // not have gives null instead of an error.
    EXPECT_EQ(DrawNames(set, "guns", 2, 3), (std::vector<std::string>{"cannon", "cannon", "cannon"}));
    EXPECT_EQ(NameOf(set.Draw("guns", {}, 3, nullptr)), "(null)");
    EXPECT_EQ(NameOf(set.Draw("knives", {}, 1, nullptr)), "(null)");
}

TEST(LootDeckSet, ExclusionsSkipCardsAndDivideTheChance)
{
    Decks decks;
    Random random(3, 5);
    LootDeckSet set(random, decks.lookup);
    set.Fill();
    float chance = 1.0f;
    const Excluded withoutPistol{"pistol"};
    // With pistol excluded, two of the three cards are open, so the chance goes from 1.0 to 0.5.
    // It is handed on to the second draw without being reset. Only one open card is left by then,
    // and the chance stays at 0.5.
    const std::string first = NameOf(set.Draw("guns", withoutPistol, 1, &chance));
    EXPECT_NE(first, "pistol");
    EXPECT_FLOAT_EQ(chance, 0.5f);
    const std::string second = NameOf(set.Draw("guns", withoutPistol, 1, &chance));
    EXPECT_NE(second, "pistol");
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(chance, 0.5f);
    // The excluded card was passed over but not used up, so it remains for a later draw that
    // allows it.
    EXPECT_EQ(set.GetDecks().at("guns").at(1).GetCards(), std::vector<std::string>{"pistol"});

    // Only excluded cards: refilled twice, nothing dealt, and the deck stays full.
    chance = 1.0f;
    EXPECT_EQ(set.Draw("supplies", {"kit"}, 1, &chance), nullptr);
    EXPECT_FLOAT_EQ(chance, 1.0f);
    EXPECT_EQ(set.GetDecks().at("supplies").at(1).GetCards(), std::vector<std::string>{"kit"});
}

// The same generator state and definitions give the same draws, across a save and a load as well.
TEST(LootDeckSet, AFixedSeedGivesAFixedSequence)
{
    Decks decks;
    const auto run = [&](bool saveHalfWay) {
        // Each run starts a new generator from the same two seeds. With a reload both sets share
        // it, so the loaded set goes on from the state the first one left. The saved record holds
        // only decks, not the state of the generator.
        Random random(123, 456);
        LootDeckSet set(random, decks.lookup);
        set.Fill();
        // Four draws use up one round of three and one card of the next, so the save falls in the
        // middle of a deck. Five more make nine names, which is three full rounds.
        std::vector<std::string> names = DrawNames(set, "guns", 1, 4);
        if (saveHalfWay) {
            const auto bytes = test::WrittenBytes([&](OutputArchive& out) { set.Save(out); });
            LootDeckSet loaded(random, decks.lookup);
            InputArchive in = test::ArchiveOver(bytes);
            loaded.Load(in);
            // After a load, Fill has to leave the saved decks alone and use no random numbers on
            // them. Otherwise the draws after the next refill would differ from the run without a
            // save.
            loaded.Fill();
            const auto more = DrawNames(loaded, "guns", 1, 5);
            names.insert(names.end(), more.begin(), more.end());
        } else {
            const auto more = DrawNames(set, "guns", 1, 5);
            names.insert(names.end(), more.begin(), more.end());
        }
        return names;
    };
    const std::vector<std::string> once = run(false);
    EXPECT_EQ(run(false), once);
    EXPECT_EQ(run(true), once);
    // Every card once per round of three.
    for (size_t round = 0; round + 3 <= once.size(); round += 3) {
        std::vector<std::string> dealt(once.begin() + round, once.begin() + round + 3);
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, (std::vector<std::string>{"cannon", "pistol", "rifle"})) << round;
    }
}

TEST(LootDeckSet, FillAfterLoadAddsNewDecksAndKeepsSavedCards)
{
    Decks decks;
    Random random(1, 2);
    LootDeckSet set(random, decks.lookup);
    set.Fill();
    // Takes one card out of guns tier 1, so the saved deck can be told from a freshly filled one.
    set.Draw("guns", {}, 1, nullptr);
    const auto bytes = test::WrittenBytes([&](OutputArchive& out) { set.Save(out); });

    const test::LootItemTables more(
        "", "<Weapon><Name>pistol</Name><Loot><Table Name='guns' Tier='1'/></Loot></Weapon>"
            "<Weapon><Name>axe</Name><Loot><Table Name='blades' Tier='4'/></Loot></Weapon>");
    // Compared with the saved decks, this lookup has pistol alone in guns tier 1, no guns tier 2
    // and no supplies, but a new blades tier 4.
    LootTableLookup grown;
    grown.Build(more.Sources());
    LootDeckSet loaded(random, grown);
    InputArchive in = test::ArchiveOver(bytes);
    loaded.Load(in);
    loaded.Fill();
    // Fill does not correct a deck that is already there: both saved cards stay, although the
    // lookup now lists only pistol for this tier.
    EXPECT_EQ(loaded.GetDecks().at("guns").at(1).GetCards(), set.GetDecks().at("guns").at(1).GetCards());
    EXPECT_EQ(loaded.GetDecks().at("guns").at(2).GetCards().size(), 2u); // no longer in the lookup, kept
    EXPECT_EQ(loaded.GetDecks().at("blades").at(4).GetCards(), std::vector<std::string>{"axe"});

    // Reset drops the saved decks and rebuilds from the lookup alone, so guns tier 2 and supplies
    // vanish and the old cards of guns tier 1 give way to pistol.
    loaded.Reset();
    EXPECT_EQ(loaded.GetDecks().size(), 2u);
    EXPECT_EQ(loaded.GetDecks().at("guns").size(), 1u);
    EXPECT_EQ(loaded.GetDecks().at("guns").at(1).GetCards(), std::vector<std::string>{"pistol"});
}

TEST(LootDeckSet, RecordLayoutIsSortedAndFixed)
{
    // The row lists its tables and tiers out of order. The bytes below therefore show that Save
    // sorts by name and then by signed tier, with -1 before 2.
    const test::LootItemTables tables(
        "", "<Weapon><Name>b</Name><Loot><Table Name='z' Tier='2'/><Table Name='z' Tier='-1'/>"
            "<Table Name='a' Tier='0'/></Loot></Weapon>");
    LootTableLookup lookup;
    lookup.Build(tables.Sources());
    Random random(1, 2);
    LootDeckSet set(random, lookup);
    set.Fill();
    const auto bytes = test::WrittenBytes([&](OutputArchive& out) { set.Save(out); });
    // A tier is written twice, once as the map key and once inside the deck record, as four bytes
    // with the lowest first, so -1 becomes 0xff four times. The deck record holds its version, the
    // table name with its length, the tier, the card count and the cards. A change in this order
    // makes records that are already saved unreadable.
    const std::vector<uint8_t> expected = {
        0,    2, // version, two table names
        1,    'a',  1,    0,    0, 0, 0,   0,    1,    'a',  0,    0, 0, 0,   1, 1, 'b', // "a": tier 0 deck
        1,    'z',  2,                                                        // "z": two tiers, ascending
        0xff, 0xff, 0xff, 0xff, 0, 1, 'z', 0xff, 0xff, 0xff, 0xff, 1, 1, 'b', //
        2,    0,    0,    0,    0, 1, 'z', 2,    0,    0,    0,    1, 1, 'b',
    };
    EXPECT_EQ(bytes, expected);
}

TEST(LootDeckSet, DamagedRecordsFail)
{
    Decks decks;
    Random random(1, 2);
    LootDeckSet set(random, decks.lookup);
    set.Fill();
    const auto good = test::WrittenBytes([&](OutputArchive& out) { set.Save(out); });
    // Cuts the record at every length from empty to one byte short. Each cut has to end in the
    // same error and not in a set that is quietly smaller.
    for (size_t length = 0; length < good.size(); ++length) {
        LootDeckSet loaded(random, decks.lookup);
        const std::string error = test::LoadError({good.begin(), good.begin() + length}, loaded);
        EXPECT_EQ(error, "Unexpected end of stream") << length;
    }
    const auto write = [](auto body) { return test::WrittenBytes(body); };
    const struct
    {
        // The handwritten bytes follow the layout from the test above. In the third case table "a"
        // comes twice with no tiers, and in the fourth tier 0 comes twice within one table, so
        // both map levels are checked for repeated keys.
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {{1, 0}, "Invalid version"},
        {{0, 1, 1, 'a', 1, 0, 0, 0, 0, 1, 1, 'a', 0, 0, 0, 0, 0}, "Invalid version"}, // the deck's version
        {{0, 2, 1, 'a', 0, 1, 'a', 0}, "Duplicate key in map"},
        {{0, 1, 1, 'a', 2, 0, 0, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 'a', 0, 0, 0, 0, 0},
         "Duplicate key in map"},
        // A count far beyond the bytes left is refused before anything is made.
        {write([](OutputArchive& out) {
             out.WriteVarint(0);
             out.WriteVarint(uint64_t(1) << 60);
         }),
         "Unexpected end of stream"},
        {write([](OutputArchive& out) {
             // The fields up to the card count are valid here, so it is the count of 2 to the
             // power of 40 inside the deck record that fails.
             out.WriteVarint(0);
             out.WriteVarint(1);
             out.WriteString("a");
             out.WriteVarint(1);
             out.WriteRaw(int32_t(0));
             out.WriteVarint(0);
             out.WriteString("a");
             out.WriteRaw(int32_t(0));
             out.WriteVarint(uint64_t(1) << 40);
         }),
         "Unexpected end of stream"},
    };
    for (const auto& c : cases) {
        // A new set for each case, so nothing read before one failure can affect the next.
        LootDeckSet loaded(random, decks.lookup);
        EXPECT_EQ(test::LoadError(c.bytes, loaded), c.error);
    }
}

} // namespace
} // namespace vek
