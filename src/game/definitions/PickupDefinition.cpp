/*
 * Reads pickup rows and finds a pickup's decks by name. The object name and the amount terms keep
 * their held values where a row gives none, but the decks are rebuilt for each row.
 */
#include "game/definitions/PickupDefinition.h"

#include "engine/foundation/XmlReaders.h"

#include <algorithm>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PickupDefinition> g_table("PickupDefinitions", "Pickup", "Name", "Definitions/pickups.xml",
                                          3);

} // namespace

const DefinitionTable<PickupDefinition>& PickupDefinition::GetTable()
{
    return g_table;
}

void PickupDefinition::Parse(const pugi::xml_node& row)
{
    gameObject = ReadChildName(row, "GameObject", gameObject);
    const pugi::xml_node amount = row.child("Amount");
    amountConstant = ReadAttributeFloat(amount, "Constant", amountConstant);
    amountDensityConstant = ReadAttributeFloat(amount, "DensityConstant", amountDensityConstant);
    amountDensityLinear = ReadAttributeFloat(amount, "DensityLinear", amountDensityLinear);
    amountDensityLogarithmic = ReadAttributeFloat(amount, "DensityLogarithmic", amountDensityLogarithmic);
    // Runs even when the row has no "Decks" element, so decks held from before never carry over.
    decks.clear();
    for (const pugi::xml_node element : row.child("Decks").children("Deck")) {
        // The reference stays valid because decks does not grow again until this deck's entries
        // are read.
        Deck& deck = decks.emplace_back();
        deck.name = element.attribute("Name").value();
        for (const pugi::xml_node entry : element.children("Entry"))
            deck.entries.push_back(
                {ReadAttributeName(entry, "Name", const_string_ref()), ReadAttributeInt(entry, "Count", 0)});
    }
}

// Returns the first deck of that name, or null if there is none. The pointer leads into decks, so
// a later Parse of this record invalidates it.
const PickupDefinition::Deck* PickupDefinition::FindDeck(const std::string& name) const
{
    const auto found =
        std::find_if(decks.begin(), decks.end(), [&name](const Deck& deck) { return deck.name == name; });
    return found == decks.end() ? nullptr : &*found;
}

} // namespace vek
