/*
 * Turns a tileset's XML into a list of tiles with a lookup from name to position, and carries the
 * same data through a binary archive. Construction from a path runs Read, while Load fills a set
 * from what Save wrote. Both ways end in RebuildIndex, because the lookup and each tile's own
 * index are derived from the order of the list. Code that changes the list must call it again
 * before a lookup.
 */
#include "game/world/levels/Tileset.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/fields/WordTable.h"
#include "game/world/levels/LevelXml.h"

#include <array>

namespace vek {
namespace {

// Save writes this ahead of the other values, and Load passes it to ReadVersion before it reads a
// field.
constexpr uint32_t kRecordVersion = 0;
// Name, file and material empty, slope, solid and special.
constexpr size_t kMinimumTileBytes = 6;
// One more than the highest SlopeType value. Load compares the stored byte with it: 4
// (CeilingDown) passes and 5 fails, so a new enumerator needs a higher count here and for
// kSpecialCount below.
constexpr uint8_t kSlopeCount = 5;
constexpr uint8_t kSpecialCount = 5;

// None has no word in either table; ReadTile passes it as the fallback value instead.
constexpr std::array<WordValue<Tileset::SlopeType>, 4> kSlopeWords{{
    {"FloorUp", Tileset::SlopeType::FloorUp},
    {"FloorDown", Tileset::SlopeType::FloorDown},
    {"CeilingUp", Tileset::SlopeType::CeilingUp},
    {"CeilingDown", Tileset::SlopeType::CeilingDown},
}};

constexpr std::array<WordValue<Tileset::SpecialType>, 4> kSpecialWords{{
    {"ladder", Tileset::SpecialType::Ladder},
    {"remove", Tileset::SpecialType::Remove},
    {"hole", Tileset::SpecialType::Hole},
    {"slope_crossing", Tileset::SpecialType::SlopeCrossing},
}};

std::string ChildText(const pugi::xml_node& element, const char* name)
{
    return element.child(name).text().get();
}

Tileset::Tile ReadTile(const pugi::xml_node& element)
{
    Tileset::Tile tile;
    tile.name = const_string_ref(GetRequiredAttribute(element, "Name").value());
    tile.file = element.attribute("File").value();
    if (const pugi::xml_attribute material = element.attribute("Material"))
        tile.material = const_string_ref(material.value());
    tile.slope = LookUpWord<Tileset::SlopeType>(kSlopeWords, element.attribute("Slope").value(),
                                                Tileset::SlopeType::None);
    tile.solid = ReadAttributeBool(element, "Solid", false);
    tile.special = LookUpWord<Tileset::SpecialType>(kSpecialWords, element.attribute("Special").value(),
                                                    Tileset::SpecialType::None);
    // Clearing comes before the prefix, so these two kinds end with an empty file, not a bare
    // "Tiles/". With File="a.png" a plain tile gets "Tiles/a.png", and one with Special="hole"
    // gets "".
    if (tile.special == Tileset::SpecialType::Remove || tile.special == Tileset::SpecialType::Hole)
        tile.file.clear();
    if (!tile.file.empty())
        tile.file = "Tiles/" + tile.file;
    return tile;
}

} // namespace

// The list starts with one default tile, so position 0 exists and the index maps that tile's name
// to 0.
Tileset::Tileset() : m_tiles(1)
{
    RebuildIndex();
}

Tileset::Tileset(const std::string& path) : Tileset(path, ReadBundleFile(path)) {}

Tileset::Tileset(const std::string& path, std::string_view bytes) : m_path(path)
{
    Read(bytes);
}

void Tileset::Read(std::string_view bytes)
{
    // The callback fills the members directly. Only constructors call Read, so an exception thrown
    // on the way leaves no half-read set behind.
    ReadLevelXml(m_path, bytes, [this](const pugi::xml_node& root) {
        m_fringeSet = ChildText(root, "FringeSet");
        m_tileSize = ReadChildVector2(root, "TileSize", fpVector2());
        m_ladderAnimation = ChildText(root, "LadderAnimation");
        m_ladderEffect = ChildText(root, "LadderEffect");
        m_ladderClimbSpeed = ReadChildFloat(root, "LadderClimbSpeed", 0.0f);
        // The empty tile is put back first, so the XML tiles count from 1: three Tile elements
        // take positions 1, 2 and 3 in a list of four.
        m_tiles.assign(1, Tile());
        for (const pugi::xml_node element : root.child("Tiles").children("Tile"))
            m_tiles.push_back(ReadTile(element));
        RebuildIndex();
    });
}

int32_t Tileset::FindTileIndex(const_string_ref name, int32_t defaultIndex) const
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? defaultIndex : found->second;
}

// On a miss index keeps the value the caller gave it.
bool Tileset::FindTile(const_string_ref name, int32_t& index) const
{
    const auto found = m_index.find(name);
    if (found == m_index.end())
        return false;
    index = found->second;
    return true;
}

// With the names "", "a", "b", "a" a lookup of "a" gives 3, yet the tile at position 1 stays in
// the list with index 1.
void Tileset::RebuildIndex()
{
    m_index.clear();
    for (size_t position = 0; position < m_tiles.size(); ++position) {
        m_tiles[position].index = static_cast<int32_t>(position);
        // A later tile of the same name takes the entry.
        m_index[m_tiles[position].name] = static_cast<int32_t>(position);
    }
}

// The order of writes is the record's format, and Load must read in the same order. Tile::index is
// left out because it follows from the position. The empty tile is written like the others and is
// part of the count.
void Tileset::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteString(m_path);
    out.WriteString(m_fringeSet);
    out.WriteRaw(m_tileSize);
    out.WriteVarint(m_tiles.size());
    for (const Tile& tile : m_tiles) {
        out.WriteCString(tile.name);
        out.WriteString(tile.file);
        out.WriteCString(tile.material);
        out.WriteByte(static_cast<uint8_t>(tile.slope));
        out.WriteBool(tile.solid);
        out.WriteByte(static_cast<uint8_t>(tile.special));
    }
    out.WriteString(m_ladderAnimation);
    out.WriteString(m_ladderEffect);
    out.WriteRaw(m_ladderClimbSpeed);
}

void Tileset::Load(InputArchive& in)
{
    in.ReadVersion(kRecordVersion);
    // Fields go into a local set that is moved over this one at the end, so an exception part way
    // leaves the current tiles alone.
    Tileset read;
    read.m_path = in.ReadString();
    read.m_fringeSet = in.ReadString();
    in.ReadRaw64(read.m_tileSize);
    // Resizing takes over the default tile of the fresh set; the record brings its own position 0,
    // so none is added.
    read.m_tiles.resize(in.ReadCount(kMinimumTileBytes));
    for (Tile& tile : read.m_tiles) {
        tile.name = in.ReadInternedString();
        tile.file = in.ReadString();
        tile.material = in.ReadInternedString();
        const uint8_t slope = in.ReadByte();
        tile.solid = in.ReadBool();
        const uint8_t special = in.ReadByte();
        // Both bytes are tested before the casts, so no tile gets a value outside its enum.
        InputArchive::Check(slope < kSlopeCount && special < kSpecialCount, "CorruptData");
        tile.slope = static_cast<SlopeType>(slope);
        tile.special = static_cast<SpecialType>(special);
    }
    read.m_ladderAnimation = in.ReadString();
    read.m_ladderEffect = in.ReadString();
    in.ReadRaw32(read.m_ladderClimbSpeed);
    read.RebuildIndex();
    *this = std::move(read);
}

} // namespace vek
