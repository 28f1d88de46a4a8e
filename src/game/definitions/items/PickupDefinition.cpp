#include "game/definitions/items/PickupDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <algorithm>
#include <optional>
#include <string>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<PickupDefinition> g_table("PickupDefinitions", "Pickup", "Name", "Definitions/pickups.xml",
                                          3);

// The deck a card of that name sends a draw on to: the first deck record of that name.
std::optional<size_t> DeckIndex(const std::vector<PickupDefinition::Deck>& decks, const_string_ref name)
{
    for (size_t k = 0; k < decks.size(); ++k)
        if (decks[k].name == name.view())
            return k;
    return std::nullopt;
}

// Depth-first walk of the redirections from `deck`; on reaching a deck already on the path, `path` holds
// the circle, first deck repeated at its end.
bool LeadsInACircle(const std::vector<PickupDefinition::Deck>& decks, size_t deck, std::vector<size_t>& path,
                    std::vector<bool>& done)
{
    if (std::find(path.begin(), path.end(), deck) != path.end()) {
        path.erase(path.begin(), std::find(path.begin(), path.end(), deck));
        path.push_back(deck);
        return true;
    }
    if (done[deck])
        return false;
    path.push_back(deck);
    for (const PickupDefinition::Entry& entry : decks[deck].entries) {
        const std::optional<size_t> next = entry.count > 0 ? DeckIndex(decks, entry.name) : std::nullopt;
        if (next && LeadsInACircle(decks, *next, path, done))
            return true;
    }
    path.pop_back();
    done[deck] = true;
    return false;
}

// A draw must end: no deck's cards may lead back to itself.
void CheckNoCircle(const std::vector<PickupDefinition::Deck>& decks)
{
    std::vector<bool> done(decks.size(), false);
    for (size_t deck = 0; deck < decks.size(); ++deck) {
        std::vector<size_t> path;
        if (!LeadsInACircle(decks, deck, path, done))
            continue;
        std::string circle;
        for (const size_t index : path)
            circle += (circle.empty() ? "'" : " -> '") + decks[index].name + "'";
        VEK_CHECK(false, "Pickup decks lead back to themselves: " + circle);
    }
}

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
    decks.clear();
    for (const pugi::xml_node element : row.child("Decks").children("Deck")) {
        Deck& deck = decks.emplace_back();
        deck.name = element.attribute("Name").value();
        for (const pugi::xml_node entry : element.children("Entry"))
            deck.entries.push_back(
                {ReadAttributeName(entry, "Name", const_string_ref()), ReadAttributeInt(entry, "Count", 0)});
    }
    CheckNoCircle(decks);
}

const PickupDefinition::Deck* PickupDefinition::FindDeck(const std::string& name) const
{
    const auto found =
        std::find_if(decks.begin(), decks.end(), [&name](const Deck& deck) { return deck.name == name; });
    return found == decks.end() ? nullptr : &*found;
}

} // namespace vek
