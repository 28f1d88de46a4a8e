#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/items/PickupDeck.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;
class PickupDefinition;
class Random;

// The pickup decks of a campaign: per pickup definition, one deck per Deck record, drawn with the
// campaign's generator. A card that names a deck of the same pickup stands for a draw from that deck.
// One thread at a time.
class PickupDeckSet
{
public:
    // The generator belongs to the campaign record and outlives the set. The pickups table is the
    // program's own unless another is given.
    explicit PickupDeckSet(Random& random, const DefinitionTable<PickupDefinition>* pickups = nullptr);

    // Adds and fills every deck the pickup definitions call for and the set lacks; existing decks keep
    // their cards.
    void Refill();
    // Throws every deck away and builds them anew.
    void Reset();
    // The card drawn for the pickup, following redirections to its other decks; "" when nothing can be
    // drawn, or (logged) when the redirections outnumber the pickup's decks.
    std::string Draw(const std::string& pickupName);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData on any fault, leaving the set partly filled; the caller then treats
    // the whole save as broken.
    void Load(InputArchive& in);

    using DeckMap = std::unordered_map<std::string, std::vector<PickupDeck>>;

    // By pickup name; the i-th deck of a list built by Refill belongs to the definition's i-th Deck record.
    const DeckMap& GetDecks() const { return m_decks; }

private:
    Random& m_random;
    const DefinitionTable<PickupDefinition>* m_pickups;
    DeckMap m_decks;
};

} // namespace vek
