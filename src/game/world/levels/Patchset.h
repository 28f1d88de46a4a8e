#pragma once

#include "engine/foundation/text/const_string_ref.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// A level-building file ("Patchsets/<name>.le") and its pieces of ship, the patches. Immutable once read;
// made through make_shared, and its patches point back at it. A layer read back from a save holds only what
// its record holds.
class Patchset
{
public:
    // A layer's tile name for one mapping index.
    struct TileMapping
    {
        const_string_ref tileName;
        bool flipX = false;
        bool flipY = false;
    };

    // A placed game entity; positions are pixels in the patch's space.
    struct Entity
    {
        std::string name;
        int32_t id = 0;
        fpVector2 position;
        fpVector2 scale{1.0f, 1.0f};
        float depth = 0.0f;
        float rotation = 0.0f;
        const_string_ref definitionName;
        PropertyMap properties;
    };

    struct ShapeEntity
    {
        enum KindType : int32_t
        {
            Point = 0,
            Rectangle = 1,
        };

        std::string name;
        int32_t id = 0;
        int32_t kind = Point;
        fpVector2 position;
        // Rectangles only.
        fpVector2 size;
    };

    // A level-script node placed in the patch.
    struct ScriptEntity
    {
        struct Connection
        {
            std::string sourceContact;
            std::string targetContact;
            // -1 for a player proxy.
            int32_t targetId = 0;
        };

        int32_t id = 0;
        std::string name;
        const_string_ref definitionName;
        // x, y, width, height; x and y in the patch's space.
        float area[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        PropertyMap properties;
        std::vector<Connection> connections;
    };

    // A texture or rigid character placed in a layer.
    struct Decal
    {
        enum class KindType : uint8_t
        {
            Texture = 0,
            RigidCharacter = 1,
        };

        KindType kind = KindType::Texture;
        int32_t serialId = 0;
        const_string_ref assetName;
        fpVector2 position;
        fpVector2 scale{1.0f, 1.0f};
        fpVector2 origin;
        float rotation = 0.0f;
        uint32_t color = 0xffffffffu;
        const_string_ref animationName;
        float timeScale = 1.0f;

        void Save(OutputArchive& out) const;
        void Load(InputArchive& in);
    };

    struct Layer
    {
        std::string name;
        std::string tilesetName;
        // 0 marks a collision layer.
        float depth = 0.0f;
        iVector2 size;
        iVector2 tileSize;
        // The layer's cell (0, 0) in the patch's tile grid.
        iVector2 tileOffset;
        std::vector<TileMapping> mappings;
        std::vector<Entity> customEntities;
        std::vector<ShapeEntity> shapeEntities;
        std::vector<ScriptEntity> scriptEntities;
        // size.x * size.y mapping indices, row-major; empty for a layer that is not a tile layer.
        std::vector<uint8_t> tiles;
        std::vector<Decal> decals;
        uint64_t portal = 0;
        std::string deck;

        void Save(OutputArchive& out) const;
        void Load(InputArchive& in);
    };

    // One piece of ship ("Area").
    struct Patch
    {
        const Patchset* owner = nullptr;
        std::string name;
        const_string_ref environment;
        // Names a room template; empty when the patch fits none.
        const_string_ref room;
        std::vector<std::shared_ptr<Layer>> layers;
        std::vector<int32_t> playerProxyIds;
    };

    // Strict: a malformed tile row fails the read instead of being logged.
    enum class RowCheckType
    {
        Lenient,
        Strict,
    };

    // Reads the bundle file; throws CheckReleaseError naming the path on a missing or malformed file.
    explicit Patchset(const std::string& path, RowCheckType rows = RowCheckType::Lenient);
    // Reads the bytes as the file of that path.
    Patchset(const std::string& path, std::string_view bytes, RowCheckType rows = RowCheckType::Lenient);
    Patchset(const Patchset&) = delete;
    Patchset& operator=(const Patchset&) = delete;

    const std::string& GetPath() const { return m_path; }
    const std::string& GetName() const { return m_name; }
    const std::unordered_map<std::string, Patch>& GetPatches() const { return m_patches; }
    // Null when absent.
    const Patch* FindPatch(std::string_view name) const;

private:
    std::string m_path;
    std::string m_name;
    std::unordered_map<std::string, Patch> m_patches;
};

} // namespace vek
