/*
 * Reads the settings for generating a level and checks them, throwing CheckReleaseError on a bad
 * row. Parse merges into the values already held and works in two parts: settings for every level
 * come first, then those for generated layouts, which a row naming a fixed patch skips. Abstract
 * rows may leave the layout incomplete, so several checks don't apply to them. GetScaledSize
 * relies on the clamped alignments and checked sizes Parse leaves behind.
 */
#include "game/definitions/encounters/GeneratorDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <algorithm>

namespace vek {

namespace {

constexpr int32_t kMaxDeckEntryCount = 1000;

void Check(bool condition, const std::string& message)
{
    if (!condition)
        throw CheckReleaseError(message);
}

// Both ends are included.
bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// Adds to the list without clearing it, so rooms already held stay.
void AppendRooms(const pugi::xml_node& element, std::vector<const_string_ref>& rooms)
{
    for (const pugi::xml_node room : element.children("Room"))
        rooms.emplace_back(room.text().get());
}

void ReadSpawn(const pugi::xml_node& element, GeneratorDefinition::Spawn& spawn)
{
    spawn.list.Parse(element);
    spawn.baseUnits = ReadAttributeFloat(element, "BaseUnits", spawn.baseUnits);
    spawn.shipSizeScale = ReadAttributeFloat(element, "ShipSizeScale", spawn.shipSizeScale);
}

// Keeps an alignment a fraction of the free space; GetScaledSize would otherwise place the inner
// area outside the outer one.
fpVector2 Clamped(const fpVector2& alignment)
{
    return {std::clamp(alignment.x, 0.0f, 1.0f), std::clamp(alignment.y, 0.0f, 1.0f)};
}

// A count child: its "Count" and its rooms; `countError` when given, checked right after the count.
void ReadRoute(const pugi::xml_node& element, int32_t& count, std::vector<const_string_ref>& rooms,
               const char* countError)
{
    // With no element, the count keeps its value and isn't checked here, which is why Parse checks
    // the main route's count itself.
    if (!element)
        return;
    count = ReadAttributeInt(element, "Count", count);
    if (countError)
        Check(InRange(count, 1, 1000), countError);
    AppendRooms(element, rooms);
}

// Expands each deck to one card per copy: an entry with Count="3" adds its name three times. A
// deck name that already exists gets the new cards added to its old ones.
void ReadPlaceholderDecks(const pugi::xml_node& element,
                          std::map<const_string_ref, std::vector<const_string_ref>>& decks)
{
    for (const pugi::xml_node deck : element.children("Deck")) {
        std::vector<const_string_ref>& cards =
            decks[const_string_ref(GetRequiredAttribute(deck, "Name").value())];
        for (const pugi::xml_node entry : deck.children("Entry")) {
            const const_string_ref name(GetRequiredAttribute(entry, "Name").value());
            const int32_t count = GetRequiredAttributeInt(entry, "Count");
            // A mistyped count would otherwise exhaust memory instead of failing the row.
            Check(count <= kMaxDeckEntryCount, "Placeholder deck entry count out of bounds.");
            // A count of 0 or less adds no cards.
            for (int32_t i = 0; i < count; ++i)
                cards.push_back(name);
        }
    }
}

void ReadSpawnRates(const pugi::xml_node& element,
                    std::unordered_map<const_string_ref, GeneratorDefinition::SpawnRate>& rates)
{
    for (const pugi::xml_node rateElement : element.children("SpawnRate")) {
        const const_string_ref group = ReadAttributeName(rateElement, "SpawnGroup", const_string_ref());
        // Must come before the indexing below, which creates the entry. Rates held from an earlier
        // parse count as duplicates too, and so does a second element without a SpawnGroup.
        Check(!rates.contains(group), "Duplicate spawn rates specified: " + group.str());
        GeneratorDefinition::SpawnRate& rate = rates[group];
        // Clamped without an error: 1.5 becomes 1.
        rate.roomRate = std::clamp(ReadAttributeFloat(rateElement, "RoomRate", rate.roomRate), 0.0f, 1.0f);
        rate.roomMaxCount = ReadAttributeInt(rateElement, "RoomMaxCount", rate.roomMaxCount);
        rate.globalMaxCount = ReadAttributeInt(rateElement, "GlobalMaxCount", rate.globalMaxCount);
        // Any other word leaves the default strategy.
        if (ReadAttributeString(rateElement, "Strategy", "") == "max_distance")
            rate.strategy = 1;
    }
}

} // namespace

// Sets up a generator without XML; the remaining settings keep their defaults and none of Parse's
// checks run.
GeneratorDefinition::GeneratorDefinition(std::string name, const std::string& specificPatchset,
                                         const std::string& specificPatch, const std::string& hullType,
                                         bool fowIgnoresDoorMask)
    : name(std::move(name)), specificPatchset(specificPatchset), specificPatch(specificPatch),
      hullType(hullType), fowIgnoresDoorMask(fowIgnoresDoorMask)
{
}

void GeneratorDefinition::Parse(const pugi::xml_node& element)
{
    // Kept only for this call, so being abstract isn't stored in the definition.
    const bool isAbstract = ReadAttributeBool(element, "Abstract", false);
    specificPatchset = ReadChildName(element, "SpecificPatchset", specificPatchset);
    specificPatch = ReadChildName(element, "SpecificPatch", specificPatch);
    hullType = ReadChildName(element, "HullType", hullType);
    lootTier = ReadChildFloat(element, "LootTier", lootTier);
    lootMultiplier = ReadChildFloat(element, "LootMultiplier", lootMultiplier);
    pickups = ReadChildName(element, "Pickups", pickups);
    fowIgnoresDoorMask = ReadChildBool(element, "FowIgnoresDoorMask", fowIgnoresDoorMask);
    if (const pugi::xml_node spawn = element.child("EnemySpawn"))
        ReadSpawn(spawn, enemySpawn);
    if (const pugi::xml_node spawn = element.child("BonusSpawn"))
        ReadSpawn(spawn, bonusSpawn);
    const pugi::xml_node doors = element.child("LockedDoors");
    lockedDoors.min = ReadAttributeInt(doors, "Min", lockedDoors.min);
    lockedDoors.max = ReadAttributeInt(doors, "Max", lockedDoors.max);
    directActorsTowardEntrance =
        ReadChildBool(element, "DirectActorsTowardEntrance", directActorsTowardEntrance);
    ReadPlaceholderDecks(element.child("PlaceholderDecks"), placeholderDecks);
    // A repeated name replaces the earlier replacement, whereas a repeated deck grows and a
    // repeated spawn rate is an error.
    for (const pugi::xml_node placeholder : element.child("Placeholders").children("Placeholder"))
        placeholders[const_string_ref(GetRequiredAttribute(placeholder, "Name").value())] =
            const_string_ref(GetRequiredAttribute(placeholder, "ReplaceWith").value());
    ReadSpawnRates(element.child("SpawnRates"), spawnRates);

    // Compares emptiness, so both names or neither pass. It looks at the merged values, so one may
    // come from this row and the other from before.
    Check(specificPatchset.empty() == specificPatch.empty(),
          "Both SpecificPatchset and SpecificPatch must be set if either of them are set.");
    // The size, patchset group and route checks below are skipped as well, so a fixed patch need
    // not supply those values.
    if (!specificPatchset.empty())
        return; // a fixed patch: nothing of the generated level applies

    patchsetGroup = ReadChildName(element, "PatchsetGroup", patchsetGroup);
    sideConnectionChance = ReadChildFloat(element, "SideConnectionChance", sideConnectionChance);
    innerSize = ReadChildIntVector2(element, "InnerSize", innerSize);
    outerSize = ReadChildIntVector2(element, "OuterSize", outerSize);
    innerAreaAlignment = Clamped(ReadChildVector2(element, "InnerAreaAlignment", innerAreaAlignment));
    startAlignment = Clamped(ReadChildVector2(element, "StartAlignment", startAlignment));
    // Areas are added to those already held, not put in their place.
    for (const pugi::xml_node area : element.child("ReservedAreas").children("Area"))
        reservedAreas.push_back(ParseIRect(area.text().get()));
    // A single start room goes into the same list as the StartRooms below, ahead of them.
    if (const pugi::xml_node start = element.child("StartRoom"))
        startRooms.emplace_back(start.text().get());

    // Runs on the merged sizes. An inner size no larger than the outer one also keeps the
    // differences in GetScaledSize from going negative.
    if (!isAbstract) {
        Check(InRange(innerSize.x, 1, 1000) && InRange(innerSize.y, 1, 1000),
              "Level inner size out of bounds.");
        Check(InRange(outerSize.x, 1, MAX_COMPARTMENTS_X) && InRange(outerSize.y, 1, MAX_COMPARTMENTS_Y),
              "Level outer size out of bounds.");
        Check(innerSize.x <= outerSize.x,
              "Level inner size is larger than outer size (x = " + std::to_string(outerSize.x) + ")");
        Check(innerSize.y <= outerSize.y,
              "Level inner size is larger than outer size (y = " + std::to_string(outerSize.y) + ")");
        Check(!patchsetGroup.empty(), "Missing PatchsetGroup entry.");
    }

    AppendRooms(element.child("StartRooms"), startRooms);
    // Passes no error text because the count is checked at the end of Parse. That check also
    // covers a row without the element and spares abstract rows, while the other two counts are
    // checked for abstract rows too.
    ReadRoute(element.child("MainRoute"), mainRouteCount, mainRouteRooms, nullptr);
    ReadRoute(element.child("Connectors"), connectorCount, connectorRooms, "Connectors count out of bounds.");
    ReadRoute(element.child("Annexes"), annexCount, annexRooms, "Annexes count out of bounds.");
    for (const pugi::xml_node room : element.child("InstanceRooms").children("Room")) {
        InstanceRoom& instance = instanceRooms.emplace_back();
        instance.name = ReadAttributeName(room, "Name", instance.name);
        instance.placementBias = ReadAttributeVector2(room, "PlacementBias", instance.placementBias);
        instance.placementDepthMin = ReadAttributeInt(room, "PlacementDepthMin", instance.placementDepthMin);
    }
    if (!isAbstract)
        Check(InRange(mainRouteCount, 1, 1000), "MainRoute count out of bounds.");
}

// Returns the inner area as offset and size within the outer one, with the alignment sharing out
// the free space.
iRect GeneratorDefinition::GetScaledSize() const
{
    // The cast drops the fraction: outer 12, inner 7 and alignment 0.5 give 2.5, so the offset is
    // 2. Alignment 1 gives 5, and the area ends exactly at 12.
    const int32_t x =
        static_cast<int32_t>(innerAreaAlignment.x * static_cast<float>(outerSize.x - innerSize.x));
    const int32_t y =
        static_cast<int32_t>(innerAreaAlignment.y * static_cast<float>(outerSize.y - innerSize.y));
    return {x, y, innerSize.x, innerSize.y};
}

} // namespace vek
