/*
 * Turns the entity elements of one layer into Patchset structs. ReadPatchsetEntities works out a
 * pixel shift from the layer's tile offset, then picks an EntityReader method by each child's tag;
 * elements with other tags are passed over. The methods append to the layer in document order,
 * except that player proxies leave only their ids in the patch. Children fetched through
 * RequiredText must exist, while the others fall back to a default.
 */
#include "game/world/levels/PatchsetEntityReader.h"

#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/world/levels/ParseSafe.h"
#include "game/world/tilemap/WorldUnits.h"

#include <cstring>

namespace vek {
namespace {

// The pointer leads into the parsed document, so it must be copied before the document goes. An
// element that is there but empty gives "".
const char* RequiredText(const pugi::xml_node& element, const char* name)
{
    return GetRequiredChild(element, name).text().get();
}

// Negative ids survive the unsigned parse: "-1" wraps to 4294967295 and the cast makes it -1
// again. Text that is not a number gives 0.
int32_t ReadId(const pugi::xml_node& element, const char* name)
{
    return static_cast<int32_t>(ParseSafe::Parse(RequiredText(element, name), 0));
}

// The element's own "Property" children; a repeated name keeps the later value.
void ReadProperties(const pugi::xml_node& element, PropertyMap& properties)
{
    for (const pugi::xml_node property : element.children("Property"))
        properties.GetOrAdd(RequiredText(property, "Name")) = Variant(RequiredText(property, "Value"));
}

// Lives for one layer and holds references, so the layer and patch must outlast it.
struct EntityReader
{
    Patchset::Layer& layer;
    Patchset::Patch& patch;
    // The layer's cell (0, 0) in pixels, negated.
    fpVector2 shift;
    // Counts down, so a layer's decals get 0, -1, -2 and so on. Each layer starts again at 0,
    // which makes the ids unique only within their layer.
    int32_t nextSerialId = 0;

    // With a tile offset of (2, -1), two tile widths are taken from x and one tile height is added
    // to y.
    fpVector2 Position(const pugi::xml_node& element) const
    {
        return ParseVector2(RequiredText(element, "Position")) + shift;
    }

    void Custom(const pugi::xml_node& element)
    {
        const int32_t id = ReadId(element, "Id");
        const char* definition = RequiredText(element, "Definition");
        // A proxy is no entity to place: its id is kept so that connections to it can be
        // redirected once all the patch's layers are read. Returning here also means its name and
        // position are not required.
        if (std::strcmp(definition, "player_proxy") == 0) {
            patch.playerProxyIds.push_back(id);
            return;
        }
        Patchset::Entity& entity = layer.customEntities.emplace_back();
        entity.id = id;
        entity.name = RequiredText(element, "Name");
        entity.position = Position(element);
        entity.scale = ReadChildVector2(element, "Scale", entity.scale);
        // The depth is the layer's; the element has no say in it.
        entity.depth = layer.depth;
        entity.rotation = ReadChildFloat(element, "Rotation", 0.0f);
        entity.definitionName = const_string_ref(definition);
        ReadProperties(element, entity.properties);
    }

    void Shape(const pugi::xml_node& element)
    {
        Patchset::ShapeEntity& shape = layer.shapeEntities.emplace_back();
        shape.name = RequiredText(element, "Name");
        shape.id = ReadId(element, "Id");
        shape.position = Position(element);
        // Any other shape text, even an unknown one, leaves the shape a Point without a size.
        if (std::strcmp(RequiredText(element, "Shape"), "Rectangle") == 0) {
            shape.kind = Patchset::ShapeEntity::Rectangle;
            shape.size = ParseVector2(RequiredText(element, "ShapeDataValue"));
        }
    }

    void Script(const pugi::xml_node& element)
    {
        Patchset::ScriptEntity& script = layer.scriptEntities.emplace_back();
        script.id = ReadId(element, "Id");
        // Unlike for a custom entity, a missing name or definition is accepted and read as empty
        // text.
        script.name = element.child("Name").text().get();
        script.definitionName = const_string_ref(element.child("Definition").text().get());
        const fpRect area = ParseRect(RequiredText(element, "Area"));
        // Only the corner moves into the patch's space; width and height are extents and stay as
        // read.
        script.area[0] = area.x + shift.x;
        script.area[1] = area.y + shift.y;
        script.area[2] = area.width;
        script.area[3] = area.height;
        // A missing "Connections" element gives an empty loop. The target ids stored here may
        // still name player proxies.
        for (const pugi::xml_node connection : element.child("Connections").children("Connection")) {
            script.connections.push_back({RequiredText(connection, "SourceContact"),
                                          RequiredText(connection, "TargetContact"),
                                          ReadId(connection, "TargetId")});
        }
        ReadProperties(element, script.properties);
    }

    void Decal(const pugi::xml_node& element, Patchset::Decal::KindType kind)
    {
        Patchset::Decal decal;
        decal.kind = kind;
        decal.serialId = nextSerialId--;
        decal.position = Position(element);
        decal.scale = ReadChildVector2(element, "Scale", decal.scale);
        decal.rotation = ReadChildFloat(element, "Rotation", 0.0f);
        decal.color = ReadChildColor(element, "Color", decal.color);
        // The kinds name their asset differently: a rigid character keeps the file extension and a
        // texture drops it. Only textures read an origin, and only rigid characters an animation
        // and time scale.
        if (kind == Patchset::Decal::KindType::RigidCharacter) {
            decal.assetName = const_string_ref(ToForwardSlashes(RequiredText(element, "RigidCharacter")));
            decal.animationName = ReadChildName(element, "Animation", const_string_ref("Idle"));
            decal.timeScale = ReadChildFloat(element, "TimeScale", 1.0f);
        } else {
            const fpRect origin = ParseRect(RequiredText(element, "Origin"));
            const fpVector2 size = ParseVector2(RequiredText(element, "Size"));
            // The rectangle is an offset plus a fraction of the size: x 4, y 0, width 0.5 and
            // height 0.5 with a size of 64 x 32 give the origin (36, 16).
            decal.origin = {origin.x + origin.width * size.x, origin.y + origin.height * size.y};
            decal.assetName =
                const_string_ref(ToForwardSlashes(StripExtension(RequiredText(element, "AssetName"))));
        }
        layer.decals.push_back(decal);
    }
};

} // namespace

void ReadPatchsetEntities(const pugi::xml_node& layerElement, Patchset::Layer& layer, Patchset::Patch& patch)
{
    // In floats: an offset this large in pixels overflows an int.
    const fpVector2 shift(-static_cast<float>(layer.tileOffset.x) * kTileWidth,
                          -static_cast<float>(layer.tileOffset.y) * kTileHeight);
    EntityReader reader{layer, patch, shift};
    for (const pugi::xml_node element : layerElement.child("Entities").children()) {
        const std::string_view kind = element.name();
        if (kind == "CustomEntity")
            reader.Custom(element);
        else if (kind == "ShapeEntity")
            reader.Shape(element);
        else if (kind == "ScriptEntity")
            reader.Script(element);
        else if (kind == "TextureEntity")
            reader.Decal(element, Patchset::Decal::KindType::Texture);
        else if (kind == "RigidCharacterEntity")
            reader.Decal(element, Patchset::Decal::KindType::RigidCharacter);
    }
}

} // namespace vek
