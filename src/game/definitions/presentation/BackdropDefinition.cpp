/*
 * Loads the backdrops table. Parse merges a row into what the record already holds, by a different
 * rule for each part: backgrounds add up, the static background is replaced whole, body transforms
 * merge by name, and effects add up unless the row turns inheritance off.
 */
#include "game/definitions/presentation/BackdropDefinition.h"

#include "engine/foundation/definitions/XmlReaders.h"

namespace vek {
namespace {

// Written only by the loader while stage 2 loads.
DefinitionTable<BackdropDefinition> g_table("BackdropDefinitions", "Backdrop", "Name",
                                            "Definitions/backdrops.xml", 2);

// A layer of the element's "AssetName", "ScaleMode" and "BlendMode"; its asset is empty when not given.
BackdropLayer ReadLayer(const pugi::xml_node& element)
{
    BackdropLayer layer;
    layer.asset = element.attribute("AssetName").value();
    // Only the exact word "tile" gives 1; a missing attribute or another word gives 0.
    layer.scaleMode = std::string_view(element.attribute("ScaleMode").value()) == "tile" ? 1 : 0;
    layer.blendMode = ParseBackdropBlendMode(element.attribute("BlendMode").value());
    return layer;
}

} // namespace

int32_t ParseBackdropBlendMode(std::string_view word)
{
    if (word == "opaque")
        return kBackdropBlendOpaque;
    if (word == "additive")
        return kBackdropBlendAdditive;
    // A missing BlendMode arrives as an empty word and ends here, so a layer read from XML is
    // alpha unless it says otherwise.
    return kBackdropBlendAlpha;
}

BackdropDefinition::BackdropDefinition()
{
    // The load factor is set before reserve, which uses it to work out the buckets needed for 16
    // entries.
    m_bodyTransforms.max_load_factor(1.0f);
    m_bodyTransforms.reserve(16);
}

const DefinitionTable<BackdropDefinition>& BackdropDefinition::GetTable()
{
    return g_table;
}

void BackdropDefinition::Parse(const pugi::xml_node& row)
{
    // Layers add to the template's; nothing drops inherited ones.
    for (const pugi::xml_node element : row.child("Backgrounds").children()) {
        // Comments and text between the elements are nodes too; an element's own tag name isn't
        // checked.
        if (element.type() != pugi::node_element)
            continue;
        BackdropLayer layer = ReadLayer(element);
        if (!layer.asset.empty())
            m_backgrounds.push_back(std::move(layer));
    }
    if (const pugi::xml_node element = row.child("StaticBackground")) {
        BackdropLayer layer = ReadLayer(element);
        // Replaces the inherited layer as a whole, scale and blend mode included; without an asset
        // the inherited one stays.
        if (!layer.asset.empty())
            m_staticBackground = std::move(layer);
    }
    for (const pugi::xml_node element : row.child("BodyTransforms").children()) {
        const std::string name = element.attribute("Name").value();
        // Indexing finds the template's transform or creates a default one, so Parse changes just
        // the attributes given.
        if (element.type() == pugi::node_element && !name.empty())
            m_bodyTransforms[name].Parse(element);
    }
    if (const pugi::xml_node effects = row.child("Effects")) {
        // Clearing must come before the new effects are added: with three inherited and one here,
        // Inherit="false" leaves one, otherwise four.
        if (!ReadAttributeBool(effects, "Inherit", true))
            m_effects.clear();
        for (const pugi::xml_node effect : effects.children("Effect"))
            m_effects.push_back({const_string_ref(effect.child_value()),
                                 ReadAttributeVector2(effect, "Offset", fpVector2{0.0f, 0.0f})});
    }
}

} // namespace vek
