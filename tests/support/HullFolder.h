#pragma once

#include "TempFolder.h"
#include "TestImages.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vek::test {

// A bundle whose one atlas page holds the named pieces side by side, each "hull/<name>" of its own size;
// the file handler reads it from construction on.
struct HullFolder
{
    struct Piece
    {
        std::string name;
        int32_t width;
        int32_t height;
    };

    explicit HullFolder(const std::vector<Piece>& pieces)
    {
        int32_t pageWidth = 0, pageHeight = 1;
        std::string entries;
        for (const Piece& piece : pieces) {
            entries += "t hull/" + piece.name + " hull_0 " + std::to_string(pageWidth) + " 0 " +
                       std::to_string(piece.width) + " " + std::to_string(piece.height) + "\n";
            pageWidth += piece.width;
            pageHeight = std::max(pageHeight, piece.height);
        }
        WriteImage(bundle.Path() / "Bundle/Atlases/hull_0.png",
                   SolidImage(std::max(pageWidth, 1), pageHeight, {255, 255, 255, 255}));
        bundle.Write("Bundle/Atlases/atlases.map",
                     "atlases 1\npage hull_0 " + std::to_string(std::max(pageWidth, 1)) + " " +
                         std::to_string(pageHeight) + " linear rgba8 1\n" + entries);
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        textures.LoadDefinitions();
    }

    TempFolder bundle;
    TextureHandler textures;
};

} // namespace vek::test
