/*
 * Keeps a campaign's pickup decks and turns a draw request into a final card. Refill creates the
 * decks that the definitions have and the set lacks, Draw follows cards that name sibling decks
 * until one names none, and Save and Load carry the whole map. List positions matter, because an
 * index found among the definition's deck records is used directly on the deck list. Shuffles take
 * from the one generator given to the constructor, so the order of calls affects later draws.
 */
#include "game/definitions/items/PickupDeckSet.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "game/definitions/items/PickupDefinition.h"

#include <algorithm>
#include <optional>

namespace vek {
namespace {

constexpr uint32_t kSetVersion = 0;
constexpr uint32_t kListVersion = 0;

// The deck a card sends the draw on to: the first index valid both in the list and among the definition's
// deck records whose record is named like the card.
std::optional<size_t> Redirection(const PickupDefinition& pickup, size_t deckCount, const std::string& card)
{
    // The two lists can differ in length, as when a save was made under other definitions: with 3
    // loaded decks and 2 records, only indexes 0 and 1 are searched.
    const size_t count = std::min(deckCount, pickup.decks.size());
    for (size_t k = 0; k < count; ++k)
        if (pickup.decks[k].name == card)
            return k;
    return std::nullopt;
}

} // namespace

PickupDeckSet::PickupDeckSet(Random& random, const DefinitionTable<PickupDefinition>* pickups)
    : m_random(random), m_pickups(pickups ? pickups : &PickupDefinition::GetTable())
{
}

void PickupDeckSet::Refill()
{
    for (const auto& record : m_pickups->GetDefinitions()) {
        const auto& pickup = static_cast<const PickupDefinition&>(*record);
        // A pickup without deck records still gets an empty list here, which Draw answers with an
        // empty string.
        std::vector<PickupDeck>& list = m_decks[pickup.GetName().str()];
        for (const PickupDefinition::Deck& deck : pickup.decks) {
            const bool present = std::any_of(list.begin(), list.end(), [&deck](const PickupDeck& existing) {
                return existing.GetDeckName() == deck.name;
            });
            // Skipping a present deck before Fill keeps its remaining cards and spends no random
            // numbers on it.
            if (present)
                continue;
            list.emplace_back(pickup.GetName().str(), deck.name, m_pickups).Fill(m_random);
        }
    }
}

void PickupDeckSet::Reset()
{
    // Refill leaves present decks alone, so they must be cleared first to be dealt anew.
    m_decks.clear();
    Refill();
}

std::string PickupDeckSet::Draw(const std::string& pickupName)
{
    const auto pickup = m_pickups->Find(pickupName);
    const auto found = m_decks.find(pickupName);
    if (!pickup || found == m_decks.end() || found->second.empty())
        return "";
    std::vector<PickupDeck>& list = found->second;
    // A draw starts at the pickup's first deck; the others are reached through cards that name
    // them.
    size_t deck = 0;
    // A valid nesting needs fewer redirections than there are decks; more means the cards run in a circle.
    for (size_t redirections = 0;; ++redirections) {
        // The card leaves its deck even if it only redirects, so redirections also come up in the
        // proportions of the data.
        std::string card = list[deck].Draw(m_random);
        const std::optional<size_t> next = Redirection(*pickup, list.size(), card);
        if (!next)
            return card;
        // With 3 decks, two redirections can visit all of them; at the third, redirections is 2
        // and 2 + 1 >= 3 ends the draw. With one deck, the first redirection already does.
        if (redirections + 1 >= list.size()) {
            LogHandler::Log(LogChannel::kDefinitions, LogHandler::kError,
                            "Pickup '" + pickupName +
                                "': its decks send a draw round in a circle; nothing drawn");
            return "";
        }
        deck = *next;
    }
}

void PickupDeckSet::Save(OutputArchive& out) const
{
    out.WriteVarint(kSetVersion);
    // In name order, so that equal sets always save equal bytes.
    std::vector<const DeckMap::value_type*> entries;
    entries.reserve(m_decks.size());
    for (const DeckMap::value_type& entry : m_decks)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
    out.WriteVarint(entries.size());
    for (const auto* entry : entries) {
        const auto& [pickupName, list] = *entry;
        out.WriteString(pickupName);
        // Each list carries its own version, written after the pickup name and before the deck
        // count, which is the order Load reads them in.
        out.WriteVarint(kListVersion);
        out.WriteVarint(list.size());
        for (const PickupDeck& deck : list)
            deck.Save(out);
    }
}

void PickupDeckSet::Load(InputArchive& in)
{
    in.ReadVersion(kSetVersion);
    const DefinitionTable<PickupDefinition>* pickups = m_pickups;
    in.ReadMap(
        m_decks, [](InputArchive& archive) { return archive.ReadString(); },
        [pickups](InputArchive& archive) {
            archive.ReadVersion(kListVersion);
            std::vector<PickupDeck> list;
            archive.ReadVector(list, [pickups](InputArchive& deckArchive, PickupDeck& deck) {
                // A save holds only names and cards, so the deck is first bound to this set's
                // table, from which it will refill.
                deck = PickupDeck(pickups);
                deck.Load(deckArchive);
            });
            return list;
        });
}

} // namespace vek
