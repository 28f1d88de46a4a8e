/*
 * Deals item names from a shuffled deck that belongs to one loot table and tier. Fill rebuilds the
 * cards from the lookup, Draw takes cards from the end and calls Fill when no allowed one is left.
 * Save and Load use the same order of values, so a loaded deck goes on with the cards that
 * remained.
 */
#include "game/definitions/items/LootDeck.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/items/LootTableLookup.h"
#include "game/world/generator/ForwardShuffle.h"

#include <algorithm>

namespace vek {
namespace {

constexpr uint32_t kVersion = 0;

} // namespace

// Only the address of the lookup is kept, so the lookup must outlive the deck.
LootDeck::LootDeck(const LootTableLookup& lookup, std::string tableName, int32_t tier)
    : m_lookup(&lookup), m_tableName(std::move(tableName)), m_tier(tier)
{
}

void LootDeck::Fill(Random& random)
{
    m_cards.clear();
    for (const auto& entry : m_lookup->GetTierEntries(m_tableName, m_tier))
        m_cards.emplace_back(entry->GetName().view());
    ShuffleForward(m_cards, random);
}

std::string LootDeck::Draw(Random& random, const std::set<std::string, std::less<>>& excluded, float* chance)
{
    const auto eligible = [&] {
        return static_cast<size_t>(
            std::count_if(m_cards.begin(), m_cards.end(),
                          [&](const std::string& card) { return !excluded.contains(card); }));
    };
    size_t count = eligible();
    // This also happens to a deck that still holds cards when all of them are excluded; Fill then
    // discards those cards as well.
    if (count == 0) {
        Fill(random);
        count = eligible();
        if (count == 0) {
            Fill(random);
            return {};
        }
    }
    // With a chance of 0.5 and 4 eligible cards this leaves 0.125. A draw that deals nothing
    // returns earlier and leaves the chance alone.
    if (chance)
        *chance /= static_cast<float>(count);
    // The last eligible card is the first one from the end.
    const auto dealt = std::find_if(m_cards.rbegin(), m_cards.rend(),
                                    [&](const std::string& card) { return !excluded.contains(card); });
    std::string card = std::move(*dealt);
    // The base() of a reverse iterator points one past its element, so stepping on by one first
    // makes it point at the dealt card.
    m_cards.erase(std::next(dealt).base());
    return card;
}

void LootDeck::Save(OutputArchive& out) const
{
    out.WriteVarint(kVersion);
    out.WriteString(m_tableName);
    out.WriteRaw(m_tier);
    out.WriteStringVector(m_cards);
}

void LootDeck::Load(InputArchive& in)
{
    in.ReadVersion(kVersion);
    m_tableName = in.ReadString();
    m_tier = in.ReadInt32();
    in.ReadStringVector(m_cards);
}

} // namespace vek
