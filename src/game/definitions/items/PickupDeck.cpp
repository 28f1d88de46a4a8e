/*
 * Deals cards from a shuffled stack of names that a pickup's deck record describes. Fill expands
 * the record into cards and shuffles them, Draw takes from the back and refills when none are
 * left, and Save and Load carry the remaining cards with the two names Fill needs to find the
 * record again.
 */
#include "game/definitions/items/PickupDeck.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/items/PickupDefinition.h"
#include "game/world/generator/ForwardShuffle.h"

#include <utility>

namespace vek {
namespace {

constexpr uint32_t kDeckVersion = 0;

} // namespace

PickupDeck::PickupDeck(const DefinitionTable<PickupDefinition>* pickups)
    : m_pickups(pickups ? pickups : &PickupDefinition::GetTable())
{
}

PickupDeck::PickupDeck(std::string pickupName, std::string deckName,
                       const DefinitionTable<PickupDefinition>* pickups)
    : PickupDeck(pickups)
{
    m_pickupName = std::move(pickupName);
    m_deckName = std::move(deckName);
}

void PickupDeck::Fill(Random& random)
{
    m_cards.clear();
    // The record is looked up on each Fill, so a deck restored from a save refills from the
    // current definitions.
    const auto pickup = m_pickups->Find(m_pickupName);
    if (!pickup)
        return;
    const PickupDefinition::Deck* deck = pickup->FindDeck(m_deckName);
    if (!deck)
        return;
    // A count of 3 adds three equal cards; zero or less adds none.
    for (const PickupDefinition::Entry& entry : deck->entries)
        for (int32_t i = 0; i < entry.count; ++i)
            m_cards.push_back(entry.name.str());
    ShuffleForward(m_cards, random);
}

std::string PickupDeck::Draw(Random& random)
{
    if (m_cards.empty())
        Fill(random);
    // Fill can leave the deck empty, and back() on an empty vector is undefined.
    if (m_cards.empty())
        return "";
    std::string card = std::move(m_cards.back());
    m_cards.pop_back();
    return card;
}

void PickupDeck::Save(OutputArchive& out) const
{
    out.WriteVarint(kDeckVersion);
    out.WriteString(m_pickupName);
    out.WriteString(m_deckName);
    out.WriteStringVector(m_cards);
}

void PickupDeck::Load(InputArchive& in)
{
    // The reads must keep the order of the writes in Save.
    in.ReadVersion(kDeckVersion);
    m_pickupName = in.ReadString();
    m_deckName = in.ReadString();
    in.ReadStringVector(m_cards);
}

} // namespace vek
