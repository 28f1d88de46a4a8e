/*
 * Keeps light keys per environment sorted from the largest depth to the smallest and samples them
 * at a given depth. Parsing and sampling share one binary search, so both rely on that order and
 * on no depth occurring twice. The table's size is checked after loading, because the light lookup
 * texture has a fixed number of rows.
 */
#include "game/definitions/encounters/EnvironmentDefinition.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/text/ValueStreams.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

namespace vek {
namespace {

// Written only by the loader while stage 1 loads.
DefinitionTable<EnvironmentDefinition> g_table("EnvironmentDefinitions", "Environment", "Name",
                                               "Definitions/environments.xml", 1);

// Three numbers with one separator character (and optional white space) between them and nothing but
// white space after; anything else keeps the current colour.
Color3 ReadAmbient(const pugi::xml_node& light, const Color3& current)
{
    const pugi::xml_attribute attribute = light.attribute("Ambient");
    if (!attribute)
        return current;
    std::istringstream in(attribute.value());
    fpVector3 value;
    if (!ReadVector3(in, value))
        return current;
    in >> std::ws;
    if (in.peek() != std::istringstream::traits_type::eof())
        return current;
    return Color3(value.x, value.y, value.z);
}

// The first key whose depth is not greater than the given one, in the descending list.
template <class Keys> auto FirstNotDeeper(Keys& keys, float depth)
{
    // The comparison is reversed for the descending order. With keys at 10, 5 and 0, depth 7 finds
    // 5, depth 5 finds 5 itself and depth -1 finds the end.
    return std::lower_bound(
        keys.begin(), keys.end(), depth,
        [](const EnvironmentDefinition::LightKey& key, float d) { return key.depth > d; });
}

float Lerp(float from, float to, float t)
{
    return from + t * (to - from);
}

} // namespace

const DefinitionTable<EnvironmentDefinition>& EnvironmentDefinition::GetTable()
{
    return g_table;
}

void EnvironmentDefinition::Parse(const pugi::xml_node& row)
{
    for (const pugi::xml_node light : row.children("Light")) {
        const float depth = ReadAttributeFloat(light, "Depth", 0.0f);
        auto key = FirstNotDeeper(m_lightKeys, depth);
        // Inserting at the found position keeps the order. The iterator is reassigned because
        // insert invalidates the old one.
        if (key == m_lightKeys.end() || key->depth != depth)
            key = m_lightKeys.insert(key, LightKey{depth, Color3(1.0f, 1.0f, 1.0f), 0.0f});
        // Fallbacks are the key's own values, so a second Light at one depth can change the colour
        // alone.
        key->ambient = ReadAmbient(light, key->ambient);
        key->lightMapFactor = ReadAttributeFloat(light, "LightMapFactor", key->lightMapFactor);
    }
}

void EnvironmentDefinition::PostLoad()
{
    // Checks the whole table, not just this record.
    CheckRowCount(g_table);
}

void EnvironmentDefinition::CheckRowCount(const DefinitionTableBase& table)
{
    VEK_CHECK(table.GetCount() <= kMaxEnvironments,
              "Definitions/environments.xml holds " + std::to_string(table.GetCount()) +
                  " environments; the light lookup texture has rows for " + std::to_string(kMaxEnvironments));
}

EnvironmentDefinition::LightKey EnvironmentDefinition::SampleKeys(float depth) const
{
    const auto found = FirstNotDeeper(m_lightKeys, depth);
    // Smaller than every key's depth; back() is valid because the list starts with one key and
    // none is removed.
    if (found == m_lightKeys.end())
        return m_lightKeys.back();
    // The begin test also protects the step back to found - 1 below.
    if (found == m_lightKeys.begin() || found->depth == depth)
        return *found;
    const LightKey& below = *found;
    const LightKey& above = *(found - 1);
    // Keys at 10 and 0 sampled at 4 give 0.4, that is 40% of the way from the smaller depth to the
    // larger. Depths are unique, so the divisor is never 0.
    const float t = (depth - below.depth) / (above.depth - below.depth);
    LightKey sample;
    sample.depth = depth;
    sample.ambient =
        Color3(Lerp(below.ambient.r, above.ambient.r, t), Lerp(below.ambient.g, above.ambient.g, t),
               Lerp(below.ambient.b, above.ambient.b, t));
    sample.lightMapFactor = Lerp(below.lightMapFactor, above.lightMapFactor, t);
    return sample;
}

} // namespace vek
