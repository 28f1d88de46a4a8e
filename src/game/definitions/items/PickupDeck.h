#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "game/definitions/items/PersistentDeck.h"

#include <string>

namespace vek {

class InputArchive;
class OutputArchive;
class PickupDefinition;

// The deck of one Deck record of a pickup definition, looked up by the pickup's and the deck's names in
// the pickups table (the program's own unless another is given).
class PickupDeck : public PersistentDeck
{
public:
    explicit PickupDeck(const DefinitionTable<PickupDefinition>* pickups = nullptr);
    PickupDeck(std::string pickupName, std::string deckName,
               const DefinitionTable<PickupDefinition>* pickups = nullptr);

    // The cards of the deck record, each entry's name its count times, shuffled; no cards, and no draw
    // from the generator, when the pickup or its deck record no longer exists.
    void Fill(Random& random) override;
    // The next card, refilling an empty deck first; "" when the deck stays empty.
    std::string Draw(Random& random);

    void Save(OutputArchive& out) const;
    // Throws InputArchive::CorruptData on any fault; the deck is then partly read.
    void Load(InputArchive& in);

    const std::string& GetPickupName() const { return m_pickupName; }
    const std::string& GetDeckName() const { return m_deckName; }

private:
    const DefinitionTable<PickupDefinition>* m_pickups;
    std::string m_pickupName;
    std::string m_deckName;
};

} // namespace vek
