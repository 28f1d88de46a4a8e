#pragma once

#include "game/definitions/items/LootDeck.h"
#include "game/definitions/items/LootTableLookup.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vek {

class InputArchive;
class OutputArchive;
class Random;

// The loot decks of a campaign, one per loot table and tier, drawn with the campaign's generator. Tables
// are walked by name and tiers ascending, so fills, draws and saves are the same on every build. One
// thread at a time.
class LootDeckSet
{
public:
    using Decks = std::map<std::string, std::map<int32_t, LootDeck>, std::less<>>;

    // The generator belongs to the campaign record and outlives the set; so does the lookup.
    explicit LootDeckSet(Random& random, const LootTableLookup& lookup = LootTableLookup::Instance());

    // Adds and fills a deck for every table and tier of the lookup that the set lacks; the others keep
    // their cards, and decks the lookup no longer has stay.
    void Fill();
    // Throws every deck away, then Fill.
    void Reset();
    // The lookup entry of the card drawn from that table and tier, or null when the set has no such deck
    // or it deals nothing; see LootDeck::Draw for the exclusions and the chance.
    const LootTableEntry* Draw(std::string_view tableName, const std::set<std::string, std::less<>>& excluded,
                               int32_t tier, float* chance);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData ("Invalid version", "Duplicate key in map" or the archive's own),
    // leaving the set partly filled; the caller then treats the whole save as broken.
    void Load(InputArchive& in);

    const Decks& GetDecks() const { return m_decks; }

private:
    Random& m_random;
    const LootTableLookup& m_lookup;
    Decks m_decks;
};

} // namespace vek
