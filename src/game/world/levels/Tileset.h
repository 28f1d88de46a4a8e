#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// The tiles a tile layer's cells index, read from a "Tilesets/" XML file. Immutable once read; shared by
// every layer that draws with it.
class Tileset
{
public:
    enum class SlopeType : uint8_t
    {
        None = 0,
        FloorUp = 1,
        FloorDown = 2,
        CeilingUp = 3,
        CeilingDown = 4,
    };

    enum class SpecialType : uint8_t
    {
        None = 0,
        Ladder = 1,
        Remove = 2,
        Hole = 3,
        SlopeCrossing = 4,
    };

    struct Tile
    {
        const_string_ref name;
        // "Tiles/" + the file attribute, or empty.
        std::string file;
        const_string_ref material;
        SlopeType slope = SlopeType::None;
        bool solid = false;
        SpecialType special = SpecialType::None;
        // The tile's own position in the set.
        int32_t index = 0;
    };

    // Only the empty tile; what a record is read onto.
    Tileset();
    // Reads the bundle file; throws CheckReleaseError naming the path on a missing or malformed file.
    explicit Tileset(const std::string& path);
    // Reads the bytes as the file of that path.
    Tileset(const std::string& path, std::string_view bytes);

    int32_t FindTileIndex(const_string_ref name, int32_t defaultIndex) const;
    bool FindTile(const_string_ref name, int32_t& index) const;

    const std::string& GetPath() const { return m_path; }
    const std::string& GetFringeSet() const { return m_fringeSet; }
    const fpVector2& GetTileSize() const { return m_tileSize; }
    // Position 0 is the empty tile.
    const std::vector<Tile>& GetTiles() const { return m_tiles; }
    const std::string& GetLadderAnimation() const { return m_ladderAnimation; }
    const std::string& GetLadderEffect() const { return m_ladderEffect; }
    float GetLadderClimbSpeed() const { return m_ladderClimbSpeed; }

    void Save(OutputArchive& out) const;
    // Rebuilds the index; the set is unchanged when the record fails.
    void Load(InputArchive& in);

private:
    void Read(std::string_view bytes);
    void RebuildIndex();

    std::string m_path;
    std::string m_fringeSet;
    fpVector2 m_tileSize;
    std::unordered_map<const_string_ref, int32_t> m_index;
    std::vector<Tile> m_tiles;
    std::string m_ladderAnimation;
    std::string m_ladderEffect;
    float m_ladderClimbSpeed = 0.0f;
};

} // namespace vek
