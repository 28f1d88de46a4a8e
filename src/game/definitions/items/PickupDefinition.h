#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// A kind of collectable the level generator scatters over a ship: the game object that shows it, how many
// to place, and the card decks its contents are drawn from ("Definitions/pickups.xml", stage 3).
class PickupDefinition : public DefinitionBase_AutoDecl<PickupDefinition>
{
public:
    struct Entry
    {
        const_string_ref name; // a loot name, or another deck of the same pickup
        int32_t count = 0;
    };
    struct Deck
    {
        std::string name;
        std::vector<Entry> entries;
    };

    static const DefinitionTable<PickupDefinition>& GetTable();

    // The decks are always the row's own: a template's or an overridden row's are dropped. Decks whose
    // cards lead back to themselves fail the row, naming the circle.
    void Parse(const pugi::xml_node& row) override;

    // The first deck of exactly that name, or null.
    const Deck* FindDeck(const std::string& name) const;

    const_string_ref gameObject;
    float amountConstant = 0.0f;
    float amountDensityConstant = 0.0f;
    float amountDensityLinear = 0.0f;
    float amountDensityLogarithmic = 0.0f;
    std::vector<Deck> decks;
};

} // namespace vek
