#pragma once

#include "engine/foundation/const_string_ref.h"
#include "engine/foundation/fpVector2.h"
#include "engine/foundation/iVector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class InputArchive;
class OutputArchive;

// A level-building file's pieces of ship. A layer read back from a save holds only what its record holds.
class Patchset
{
public:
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
        std::vector<Decal> decals;
        uint64_t portal = 0;

        void Save(OutputArchive& out) const;
        void Load(InputArchive& in);
    };
};

} // namespace vek
