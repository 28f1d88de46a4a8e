/*
 * Tests decks of named cards kept per pickup, where drawing starts at the main deck and a card
 * that names another deck of the same pickup leads on into that deck. Reset makes the decks anew,
 * Refill adds the missing ones, and Draw takes cards and refills a deck that has run out. The set
 * shares its random generator with the test, so the amount of numbers used is checked along with
 * the cards. Further tests save and load the set, feed it broken records and look at circles
 * between decks, which are refused in data and cut off in saved cards.
 */
#include "game/definitions/items/PickupDeckSet.h"
#include "game/definitions/items/PickupDefinition.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vek {
namespace {

using Pickups = test::RowTable<PickupDefinition>;

// The pickup "nested" chains three decks: two of the four main cards lead to weapons, and one of
// the two cards there leads to rare. The deck of "empty" has counts of 0 and -2, which make no
// cards, and "no_decks" has no deck at all.
const char kPickupRows[] = R"(
<Pickup><Name>crate</Name><Decks>
  <Deck Name="main"><Entry Name="a" Count="2"/><Entry Name="b" Count="1"/></Deck>
</Decks></Pickup>
<Pickup><Name>nested</Name><Decks>
  <Deck Name="main"><Entry Name="scrap" Count="2"/><Entry Name="weapons" Count="2"/></Deck>
  <Deck Name="weapons"><Entry Name="pistol" Count="1"/><Entry Name="rare" Count="1"/></Deck>
  <Deck Name="rare"><Entry Name="laser" Count="1"/><Entry Name="cannon" Count="1"/></Deck>
</Decks></Pickup>
<Pickup><Name>empty</Name><Decks><Deck Name="main"><Entry Name="a" Count="0"/><Entry Name="b" Count="-2"/></Deck></Decks></Pickup>
<Pickup><Name>no_decks</Name></Pickup>
)";

// Parses the rows into a table, so an error in a row, such as a circle of decks, is thrown from
// here.
Pickups LoadPickups(const std::string& rows = kPickupRows)
{
    return Pickups("PickupDefinitions", "Pickup", rows);
}

std::vector<std::string> Draws(PickupDeckSet& set, const std::string& pickup, int count)
{
    std::vector<std::string> cards;
    for (int i = 0; i < count; ++i)
        cards.push_back(set.Draw(pickup));
    return cards;
}

// Generator states compared by their next draw.
uint32_t NextOf(Random random)
{
    // The parameter is a copy, so looking at the next number does not move the generator of the
    // caller.
    return random.NextUInt32();
}

TEST(PickupDeckSet, ADeckIsDrawnToTheEndThenRefilledWithOneDrawPerCard)
{
    const Pickups pickups = LoadPickups();
    Random random(11, 23);
    PickupDeckSet set(random, &pickups.Table());
    set.Reset();

    // A second generator with the same seeds is stepped by hand to the state the set should have
    // reached. Filling takes one number per card: 3 for crate and 4 + 2 + 2 for the decks of
    // nested, 11 in all.
    Random expected(11, 23);
    for (int i = 0; i < 3; ++i) // filling crate's three cards
        expected.NextUInt32();
    // Only crate has cards to shuffle: nested's decks shuffle too, in table order after it.
    for (int i = 0; i < 4 + 2 + 2; ++i)
        expected.NextUInt32();
    EXPECT_EQ(NextOf(random), NextOf(expected));

    // Takes the last card as well. The refill waits for the next draw, so the generator has not
    // moved when it is compared below.
    std::vector<std::string> first = Draws(set, "crate", 3);
    EXPECT_EQ(NextOf(random), NextOf(expected)) << "drawing remaining cards uses no numbers";
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"a", "a", "b"}));

    // This draw finds the deck empty, and putting its three cards back takes three more numbers.
    set.Draw("crate");
    for (int i = 0; i < 3; ++i)
        expected.NextUInt32();
    EXPECT_EQ(NextOf(random), NextOf(expected)) << "the fourth draw refills and reshuffles";
}

TEST(PickupDeckSet, NestedDecksWithAFixedSeed)
{
    const Pickups pickups = LoadPickups();
    // The expected list belongs to these seeds and to the exact order in which the set uses random
    // numbers. Filling the decks in another order or drawing one extra number changes it, even
    // when the mix of cards per round stays right.
    Random random(7, 99);
    PickupDeckSet set(random, &pickups.Table());
    // The twelve draws are three rounds of the main deck. In the first, the weapons cards give
    // pistol and, by way of rare, cannon. The second round gets laser, the last card of rare, so
    // the third has to refill rare and gets cannon again.
    set.Reset();
    // A card naming another deck of the pickup is never handed out: each round of four main cards gives two
    // scraps and two draws from the weapons deck, one of which goes on to the rare deck.
    EXPECT_EQ(Draws(set, "nested", 12),
              (std::vector<std::string>{"pistol", "scrap", "scrap", "cannon", "scrap", "laser", "pistol",
                                        "scrap", "scrap", "cannon", "pistol", "scrap"}));
}

TEST(PickupDeckSet, NothingToDrawGivesAnEmptyCard)
{
    const Pickups pickups = LoadPickups();
    Random random(5, 6);
    PickupDeckSet set(random, &pickups.Table());
    set.Refill();
    // Copied after the filling, so only the draws below can make a difference.
    const Random before = random;
    EXPECT_EQ(set.Draw("unknown"), "");
    EXPECT_EQ(set.Draw("no_decks"), "");
    EXPECT_EQ(NextOf(random), NextOf(before)) << "unknown pickups leave the generator alone";
    EXPECT_EQ(Draws(set, "empty", 2), (std::vector<std::string>{"", ""}));
    // A pickup without decks still has an entry with an empty list. If the key were missing, at
    // would throw.
    EXPECT_TRUE(set.GetDecks().at("no_decks").empty());
}

TEST(PickupDeckSet, RefillKeepsSavedCardsAndAddsNewDecks)
{
    const Pickups before = LoadPickups();
    Random random(3, 4);
    PickupDeckSet set(random, &before.Table());
    set.Reset();
    // Leaves two of the three cards, which tells the saved deck from a full one.
    set.Draw("crate");
    OutputArchive out;
    set.Save(out);

    // The data gained a deck since the save.
    const Pickups after = LoadPickups(R"(<Pickup><Name>crate</Name><Decks>
  <Deck Name="main"><Entry Name="a" Count="5"/></Deck><Deck Name="bonus"><Entry Name="c" Count="1"/></Deck>
</Decks></Pickup>)");
    PickupDeckSet loaded(random, &after.Table());
    // Moves the bytes out of the output archive, which is not used again after this.
    InputArchive in(std::move(out.Buffer()));
    loaded.Load(in);
    loaded.Refill();
    const std::vector<PickupDeck>& crate = loaded.GetDecks().at("crate");
    ASSERT_EQ(crate.size(), 2u);
    // The saved deck keeps its two cards, though the data now asks for five of "a". The deck that
    // was not in the record comes after it and is filled.
    EXPECT_EQ(crate[0].GetCards(), set.GetDecks().at("crate")[0].GetCards());
    EXPECT_EQ(crate[1].GetDeckName(), "bonus");
    EXPECT_EQ(crate[1].GetCards(), std::vector<std::string>{"c"});
}

TEST(PickupDeckSet, SaveThenLoadResumesTheSameDraws)
{
    const Pickups pickups = LoadPickups();
    Random random(1, 2);
    PickupDeckSet set(random, &pickups.Table());
    set.Reset();
    // Leaves one card in the main deck, so the draws compared at the end run through refills and
    // depend on the generator as well as on the saved cards.
    Draws(set, "nested", 3);
    OutputArchive out;
    set.Save(out);

    // The bytes are copied here because the buffer is moved into the input archive below.
    const std::vector<uint8_t> saved(out.Buffer().Data(), out.Buffer().Data() + out.Size());

    // Each set has its own generator in the same state. With a shared one, a refill in one set
    // would use up numbers the other needs, and the results would depend on which side of the
    // comparison runs first.
    Random copy = random;
    PickupDeckSet loaded(copy, &pickups.Table());
    InputArchive in(std::move(out.Buffer()));
    loaded.Load(in);
    // A map filled in another order, with other buckets, still saves the same bytes.
    OutputArchive again;
    loaded.Save(again);
    EXPECT_EQ(std::vector<uint8_t>(again.Buffer().Data(), again.Buffer().Data() + again.Size()), saved);
    EXPECT_EQ(Draws(loaded, "nested", 10), Draws(set, "nested", 10));
    EXPECT_EQ(Draws(loaded, "crate", 5), Draws(set, "crate", 5));
}

// One record by hand: set version, N, then per pickup its key, list version, M and M deck records.
std::string DeckSetRecord(uint8_t setVersion, const std::vector<std::string>& keys, uint8_t deckVersion = 0)
{
    // Sizes are written as single characters. That matches the variable length numbers of the
    // archive only below 128, so the keys and the list of keys have to stay short.
    std::string bytes(1, char(setVersion));
    bytes += char(keys.size());
    for (const std::string& key : keys) {
        bytes += char(key.size()) + key;
        bytes += '\0';                   // list version
        bytes += '\1';                   // one deck
        bytes += char(deckVersion);      // deck version
        bytes += char(key.size()) + key; // pickup name
        bytes += "\4main";
        bytes += "\2\1a\1b"; // two cards
    }
    return bytes;
}

std::string LoadError(const std::string& bytes)
{
    // The set is made without a pickup table, so the errors come from the record alone and not
    // from a mismatch with definitions.
    Random random(1, 1);
    PickupDeckSet set(random);
    ByteBuffer buffer;
    buffer.Append(bytes.data(), bytes.size());
    InputArchive in(std::move(buffer));
    return test::ErrorOf([&] { set.Load(in); });
}

TEST(PickupDeckSet, BrokenRecordsFailWithTheArchivesMessages)
{
    // Checked first, so that the cases below fail through the one thing changed in them and not
    // through a wrong layout in the helper.
    const std::string good = DeckSetRecord(0, {"crate", "barrel"});
    ASSERT_EQ(LoadError(good), "(no error)");
    const struct
    {
        // The cut at 7 bytes keeps the version, the count, the length 5 and "crat", so it ends
        // inside the first key. The last two records end in five bytes that stand for 4294967295,
        // once as the number of pickups and once as the number of decks of pickup "c". Their
        // lengths are given because the zero byte in front would end a plain C string.
        std::string bytes;
        const char* message;
    } cases[] = {
        {DeckSetRecord(1, {"crate"}), "Invalid version"},
        {DeckSetRecord(0, {"crate"}, 1), "Invalid version"},
        {DeckSetRecord(0, {"crate", "crate"}), "Duplicate key in map"},
        {good.substr(0, good.size() - 1), "Unexpected end of stream"},
        {good.substr(0, 7), "Unexpected end of stream"},
        // A count far beyond the remaining bytes is refused before anything is reserved.
        {std::string("\0\xff\xff\xff\xff\x0f", 6), "Unexpected end of stream"},
        {std::string("\0\1\1c\0\xff\xff\xff\xff\x0f", 10), "Unexpected end of stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(c.bytes), c.message) << testing::PrintToString(c.bytes);
}

TEST(PickupDefinition, DecksLeadingBackToThemselvesFailTheRow)
{
    const struct
    {
        // The reported circle starts at the deck that is met again, not where the search began. In
        // the third case main only leads into the circle, so the text names just more and last.
        const char* decks;
        const char* circle;
    } cases[] = {
        {"<Deck Name='main'><Entry Name='main' Count='1'/></Deck>", "'main' -> 'main'"},
        {"<Deck Name='main'><Entry Name='x' Count='1'/><Entry Name='more' Count='1'/></Deck>"
         "<Deck Name='more'><Entry Name='main' Count='2'/></Deck>",
         "'main' -> 'more' -> 'main'"},
        {"<Deck Name='main'><Entry Name='more' Count='1'/></Deck><Deck Name='more'><Entry Name='last' "
         "Count='1'/>"
         "</Deck><Deck Name='last'><Entry Name='more' Count='1'/></Deck>",
         "'more' -> 'last' -> 'more'"},
    };
    for (const auto& c : cases) {
        const std::string rows =
            std::string("<Pickup><Name>loop</Name><Decks>") + c.decks + "</Decks></Pickup>";
        // The error already comes while the rows are loaded, before a deck set is made from them.
        EXPECT_THAT(test::ErrorOf([&] { LoadPickups(rows); }),
                    testing::HasSubstr(std::string("Pickup decks lead back to themselves: ") + c.circle));
    }
    // A card naming a deck with no cards of its own, or a zero count, is no circle.
    EXPECT_EQ(test::ErrorOf([] {
                  LoadPickups("<Pickup><Name>ok</Name><Decks><Deck Name='main'><Entry Name='main' Count='0'/>"
                              "<Entry Name='side' Count='1'/></Deck><Deck Name='side'/></Decks></Pickup>");
              }),
              "(no error)");
}

TEST(PickupDeckSet, ACircleInSavedCardsIsCutOffAndLogged)
{
    // Saved cards that name the deck they sit in, against data without any circle.
    const Pickups pickups = LoadPickups(R"(<Pickup><Name>crate</Name><Decks>
  <Deck Name="main"><Entry Name="a" Count="1"/></Deck><Deck Name="side"><Entry Name="b" Count="1"/></Deck>
</Decks></Pickup>)");
    // The one card of main names side and the one card of side names main, so a draw would go back
    // and forth without end. The explicit lengths keep the zero bytes in the string: 10 for the
    // head of the record and 18 for each deck.
    const std::string record = std::string("\0\1\5crate\0\2", 10) +
                               std::string("\0\5crate\4main\1\4side", 18) +
                               std::string("\0\5crate\4side\1\4main", 18);
    ByteBuffer buffer;
    buffer.Append(record.data(), record.size());
    InputArchive in(std::move(buffer));
    Random random(1, 1);
    PickupDeckSet set(random, &pickups.Table());
    set.Load(in);

    std::vector<std::string> errors;
    // Created after the load, so only errors logged by the draw are collected.
    LogHandler& log = LogHandler::Create();
    log.AddListener(LogChannel::kDefinitions, LogHandler::kError, boost::format("%1%"),
                    [&errors](const std::string& line, int) { errors.push_back(line); });
    // The draw gives up with an empty card and does not fall back on "a" or "b" from the data.
    EXPECT_EQ(set.Draw("crate"), "");
    // The listener holds a reference to errors, and the ASSERT below can leave the test early, so
    // the handler has to go before that.
    LogHandler::Destroy();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("Pickup 'crate'"));
}

} // namespace
} // namespace vek
