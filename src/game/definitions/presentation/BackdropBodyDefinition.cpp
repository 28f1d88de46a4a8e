/*
 * Loads the table of backdrop bodies, overlaying each row on the values its record already holds.
 */
#include "game/definitions/presentation/BackdropBodyDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<BackdropBodyDefinition> g_table("BackdropBodyDefinitions", "Body", "Name",
                                                "Definitions/backdrop_bodies.xml", 2);

} // namespace

const DefinitionTable<BackdropBodyDefinition>& BackdropBodyDefinition::GetTable()
{
    return g_table;
}

void BackdropBodyDefinition::Parse(const pugi::xml_node& row)
{
    if (const pugi::xml_node character = row.child("RigidCharacter")) {
        // Testing for the attribute itself keeps an inherited asset when it is absent, while an
        // empty AssetName that is present clears it.
        if (const pugi::xml_attribute asset = character.attribute("AssetName"))
            m_characterAsset = asset.value();
        m_timeScale = ReadAttributeFloat(character, "TimeScale", m_timeScale);
    }
    m_depthless = ReadChildBool(row, "Depthless", m_depthless);
    // Without this child a null node is passed, and the transform keeps its values.
    m_outTransform.Parse(row.child("OutTransform"));
}

} // namespace vek
