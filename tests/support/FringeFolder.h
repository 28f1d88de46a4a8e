#pragma once

#include "TempFolder.h"
#include "TestImages.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/visual/FringeSet.h"

#include <string>
#include <vector>

namespace vek::test {

// A bundle whose one atlas page holds 16 x 16 pieces side by side, piece i at x = 16 i, named
// "tiles/<folder>/<piece>"; the file handler reads it from construction on.
struct FringeFolder
{
    static constexpr int32_t kPieceSize = 16;

    FringeFolder(const std::string& folder, const std::vector<std::string>& pieces)
        : pageWidth(kPieceSize * static_cast<int32_t>(pieces.size()))
    {
        std::string manifest =
            "atlases 1\npage fringe_0 " + std::to_string(pageWidth) + " 16 linear rgba8 1\n";
        for (size_t i = 0; i < pieces.size(); ++i)
            manifest += "t tiles/" + folder + "/" + pieces[i] + " fringe_0 " +
                        std::to_string(kPieceSize * i) + " 0 16 16\n";
        WriteImage(bundle.Path() / "Bundle/Atlases/fringe_0.png",
                   SolidImage(pageWidth, 16, {255, 255, 255, 255}));
        bundle.Write("Bundle/Atlases/atlases.map", manifest);
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        textures.LoadDefinitions();
    }
    // Every list's pieces numbered 01 to count.
    static std::vector<std::string> EveryList(int count)
    {
        std::vector<std::string> pieces;
        for (const char* prefix : FringeSet::kPrefixes)
            for (int k = 1; k <= count; ++k)
                pieces.push_back(std::string(prefix) + (k < 10 ? "0" : "") + std::to_string(k));
        return pieces;
    }

    int32_t pageWidth;
    TempFolder bundle;
    TextureHandler textures;
};

} // namespace vek::test
