// Reading a ".le" patch set: the set, its patches and their layers with tiles.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/encounters/PortalId.h"
#include "game/world/levels/LevelXml.h"
#include "game/world/levels/Patchset.h"
#include "game/world/levels/PatchsetEntityReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vek {
namespace {

// Caps a layer at 4096 * 4096 = 16777216 cells of one byte.
constexpr int32_t kMaxLayerTiles = 4096;
// The bucket count can affect the order in which the map is walked, and the patch-set cache lists
// patches in that order, so another value may reorder the patches found for a room.
constexpr size_t kPatchBuckets = 16;

// False for the terminator, so digit loops stop at the end of the text.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exactly `width` decimal numbers separated by single spaces, each kept modulo 256; cells are stored as
// they are read, so a fault after the last number still leaves the row filled.
bool ReadTileRow(const char* text, int32_t width, uint8_t* row)
{
    const char* cursor = text;
    for (int32_t column = 0; column < width; ++column) {
        // The number before ended at a non-digit. If that was the terminator, the row is too short
        // and the function returns before reading past it.
        if (column > 0 && *cursor++ != ' ')
            return false;
        if (!IsDigit(*cursor))
            return false;
        // The byte wraps at each step: "300" goes 3, 30, then 300 - 256 = 44.
        uint8_t value = 0;
        for (; IsDigit(*cursor); ++cursor)
            value = static_cast<uint8_t>(value * 10 + (*cursor - '0'));
        row[column] = value;
    }
    // A trailing space or an extra number fails here. With width 0 only an empty text passes.
    return *cursor == '\0';
}

// The "Value" text of the "Property" under "Properties" whose "Name" is `name`, or the fallback.
std::string PropertyValue(const pugi::xml_node& element, const char* name, const char* fallback)
{
    // The first property of that name wins. If its value is empty or missing, the result is empty
    // text and not the fallback.
    for (const pugi::xml_node property : element.child("Properties").children("Property")) {
        if (std::strcmp(property.child("Name").text().get(), name) == 0)
            return property.child("Value").text().get();
    }
    return fallback;
}

// Reads the layers of one patch. It holds references to the caller's path and patch, so it must
// not outlive them, and though its methods are const, Read adds proxy ids to the patch.
struct LayerReader
{
    const std::string& path;
    Patchset::Patch& patch;
    Patchset::RowCheckType rows;

    // The reader's caller puts the path before what this throws.
    std::string Where(const Patchset::Layer& layer) const
    {
        return "patch '" + patch.name + "', layer '" + layer.name + "'";
    }

    void ReadTiles(const pugi::xml_node& element, Patchset::Layer& layer) const
    {
        layer.tilesetName = element.child("Tileset").text().get();
        layer.size = ReadChildIntVector2(element, "TileMapSize", iVector2());
        layer.tileSize = ReadChildIntVector2(element, "TileSize", iVector2());
        layer.tileOffset = ReadChildIntVector2(element, "TileOffset", iVector2());
        const auto inRange = [](int32_t extent) { return extent >= 0 && extent <= kMaxLayerTiles; };
        // Must come before the cells are allocated: a negative extent cast to size_t would ask for
        // a huge vector.
        VEK_CHECK(inRange(layer.size.x) && inRange(layer.size.y),
                  Where(layer) + ": TileMapSize must lie in 0 to 4096 on each axis");
        const pugi::xml_node mappings = element.child("TileMappings");
        // Counts children of every tag, so it is an upper bound; only "Mapping" elements are
        // added.
        layer.mappings.reserve(static_cast<size_t>(std::distance(mappings.begin(), mappings.end())));
        for (const pugi::xml_node mapping : mappings.children("Mapping")) {
            layer.mappings.push_back({const_string_ref(mapping.attribute("Name").value()),
                                      ReadAttributeBool(mapping, "FlipX", false),
                                      ReadAttributeBool(mapping, "FlipY", false)});
        }
        // Filling with 0 first gives a value to the cells that no row reaches.
        layer.tiles.assign(static_cast<size_t>(layer.size.x) * static_cast<size_t>(layer.size.y), 0);
        int32_t row = 0;
        // Rows beyond the layer's height are ignored, and missing ones keep their zeros without a
        // report.
        for (pugi::xml_node text = element.child("Tiles").child("Row"); text && row < layer.size.y;
             text = text.next_sibling("Row"), ++row) {
            // Row-major: in a layer 10 tiles wide, row 2 starts at cell 20.
            const size_t start = static_cast<size_t>(row) * static_cast<size_t>(layer.size.x);
            if (!ReadTileRow(text.text().get(), layer.size.x, layer.tiles.data() + start)) {
                // Returns only when lenient. The break then gives up the later rows too, even
                // well-formed ones.
                ReportBadRow(layer, row);
                break;
            }
        }
    }

    // The layer keeps what was read before the fault and loads on with the rest of its tiles 0.
    void ReportBadRow(const Patchset::Layer& layer, int32_t row) const
    {
        const std::string message =
            Where(layer) + ": malformed tile row " + std::to_string(row) + "; the rest of its tiles stay empty";
        if (rows == Patchset::RowCheckType::Strict)
            throw CheckReleaseError(message);
        // The log line needs the path added here, while the thrown message gets it further up.
        LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning, path + ": " + message);
    }

    // The order matters: the name comes first because error messages use it, and the depth and
    // tile offset must be set before the entities, which take both from the layer.
    std::shared_ptr<Patchset::Layer> Read(const pugi::xml_node& element) const
    {
        auto layer = std::make_shared<Patchset::Layer>();
        layer->name = GetRequiredChild(element, "Name").text().get();
        layer->depth = ReadChildFloat(element, "Depth", 0.0f);
        const std::string portal = PropertyValue(element, "Portal", "");
        // A missing and an empty "Portal" both give 0, which PatchFitsRoom takes as a layer
        // without a portal.
        layer->portal = portal.empty() ? 0 : PortalId::Parse(portal);
        layer->deck = PropertyValue(element, "Deck", "");
        if (std::strcmp(element.name(), "TileLayer") == 0)
            ReadTiles(element, *layer);
        ReadPatchsetEntities(element, *layer, patch);
        return layer;
    }
};

// Connections to a player proxy lead to the player's crew, which the game knows as -1.
void RedirectPlayerProxies(Patchset::Patch& patch)
{
    // Needs the ids of the whole patch, as a script may connect to a proxy in a later layer. With
    // proxy 7 in the list, each connection to 7 becomes one to -1.
    const std::vector<int32_t>& proxies = patch.playerProxyIds;
    for (const std::shared_ptr<Patchset::Layer>& layer : patch.layers) {
        for (Patchset::ScriptEntity& script : layer->scriptEntities) {
            for (Patchset::ScriptEntity::Connection& connection : script.connections) {
                if (std::find(proxies.begin(), proxies.end(), connection.targetId) != proxies.end())
                    connection.targetId = -1;
            }
        }
    }
}

} // namespace

// What ReadBundleFile returns lives until the delegated constructor has finished, as long as the
// view of it is used.
Patchset::Patchset(const std::string& path, RowCheckType rows) : Patchset(path, ReadBundleFile(path), rows) {}

// Builds each patch in a local, with its layers in document order, and stores it once complete.
// Each patch points back at this object, which is why the class can't be copied.
Patchset::Patchset(const std::string& path, std::string_view bytes, RowCheckType rows)
    : m_path(path), m_patches(kPatchBuckets)
{
    ReadLevelXml(path, bytes, [&](const pugi::xml_node& root) {
        m_name = GetRequiredChild(root, "Name").text().get();
        for (const pugi::xml_node area : root.child("Areas").children("Area")) {
            Patch patch;
            patch.owner = this;
            patch.name = GetRequiredChild(area, "Name").text().get();
            // Checked before the rest of the area is read, so a fault in the layers of such a
            // patch can't fail the set.
            if (patch.name.starts_with("wip_"))
                continue;
            patch.environment = const_string_ref(PropertyValue(area, "Environment", "default"));
            patch.room = const_string_ref(PropertyValue(area, "Room", ""));
            const LayerReader reader{path, patch, rows};
            for (const pugi::xml_node layer : area.child("Layers").children())
                patch.layers.push_back(reader.Read(layer));
            // Runs after the layer loop, when all the proxy ids are known.
            RedirectPlayerProxies(patch);
            // A repeated patch name keeps the later patch.
            m_patches.insert_or_assign(patch.name, std::move(patch));
        }
    });
}

const Patchset::Patch* Patchset::FindPatch(std::string_view name) const
{
    // The map's keys are strings, so the view is copied for the lookup. The pointer returned is
    // valid as long as this patch set.
    const auto found = m_patches.find(std::string(name));
    return found == m_patches.end() ? nullptr : &found->second;
}

} // namespace vek
