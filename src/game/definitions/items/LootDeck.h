#pragma once

#include "game/definitions/items/PersistentDeck.h"

#include <cstdint>
#include <set>
#include <string>

namespace vek {

class InputArchive;
class LootTableLookup;
class OutputArchive;

// The deck of one loot table and tier: the names of the items placed there, shuffled.
class LootDeck : public PersistentDeck
{
public:
    LootDeck(const LootTableLookup& lookup, std::string tableName = {}, int32_t tier = 0);

    // The table's items at the tier in the lookup's order, shuffled.
    void Fill(Random& random) override;
    // The last card not in `excluded`, removed from the deck; a deck without such a card is refilled, and
    // refilled once more (leaving it full) with "" returned when that does not help. `chance`, when
    // given, is divided by the number of cards that could have been dealt.
    std::string Draw(Random& random, const std::set<std::string, std::less<>>& excluded, float* chance);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData; the deck is then partly read.
    void Load(InputArchive& in);

    const std::string& GetTableName() const { return m_tableName; }
    int32_t GetTier() const { return m_tier; }

private:
    const LootTableLookup* m_lookup;
    std::string m_tableName;
    int32_t m_tier;
};

} // namespace vek
