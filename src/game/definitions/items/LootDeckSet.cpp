/*
 * Keeps a deck for each loot table and tier and passes draws on to them. Fill makes the decks that
 * are lacking, Draw finds the deck, lets it deal a name and turns that name into a lookup entry.
 * The decks share one generator, so the order in which they are filled and drawn affects what each
 * one deals.
 */
#include "game/definitions/items/LootDeckSet.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

namespace vek {
namespace {

constexpr uint32_t kVersion = 0;

} // namespace

// The set starts empty: until Fill, Reset or Load has run, Draw finds no deck and returns null.
LootDeckSet::LootDeckSet(Random& random, const LootTableLookup& lookup) : m_random(random), m_lookup(lookup)
{
}

void LootDeckSet::Fill()
{
    for (const auto& [tableName, tiers] : m_lookup.GetTierTables()) {
        auto& decks = m_decks[tableName];
        for (const auto& tier : tiers) {
            // For a tier that is already there try_emplace builds nothing and `added` is false, so
            // neither that deck's cards nor the generator is touched.
            const auto [deck, added] = decks.try_emplace(tier.first, m_lookup, tableName, tier.first);
            if (added)
                deck->second.Fill(m_random);
        }
    }
}

void LootDeckSet::Reset()
{
    m_decks.clear();
    Fill();
}

const LootTableEntry* LootDeckSet::Draw(std::string_view tableName,
                                        const std::set<std::string, std::less<>>& excluded, int32_t tier,
                                        float* chance)
{
    const auto tiers = m_decks.find(tableName);
    if (tiers == m_decks.end())
        return nullptr;
    const auto deck = tiers->second.find(tier);
    if (deck == tiers->second.end())
        return nullptr;
    const std::string card = deck->second.Draw(m_random, excluded, chance);
    // An empty name means that even a refilled deck had no card outside `excluded`.
    return card.empty() ? nullptr : m_lookup.Find(card);
}

void LootDeckSet::Save(OutputArchive& out) const
{
    out.WriteVarint(kVersion);
    out.WriteMap(
        m_decks, [](OutputArchive& o, const std::string& name) { o.WriteString(name); },
        [](OutputArchive& o, const std::map<int32_t, LootDeck>& tiers) {
            // The tiers form a map inside each table's entry, and Load has to read with the same
            // nesting.
            o.WriteMap(
                tiers, [](OutputArchive& t, int32_t tier) { t.WriteRaw(tier); },
                [](OutputArchive& t, const LootDeck& deck) { deck.Save(t); });
        });
}

void LootDeckSet::Load(InputArchive& in)
{
    in.ReadVersion(kVersion);
    // The map readers refuse counts the remaining bytes cannot hold before anything is made.
    in.ReadMap(
        m_decks, [](InputArchive& a) { return a.ReadString(); },
        [this](InputArchive& a) {
            std::map<int32_t, LootDeck> tiers;
            a.ReadMap(
                tiers, [](InputArchive& t) { return t.ReadInt32(); },
                [this](InputArchive& t) {
                    // The archive holds no lookup, so the deck gets the set's own; its default
                    // table name and tier are then replaced by the loaded ones.
                    LootDeck deck(m_lookup);
                    deck.Load(t);
                    return deck;
                });
            return tiers;
        });
}

} // namespace vek
