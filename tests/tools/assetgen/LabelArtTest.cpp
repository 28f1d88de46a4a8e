#include "Art.h"

#include "engine/graphics/textures/PngDecoder.h"

#include "../../support/Contrast.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vek {
namespace {

// Labels carry the texts of logos, notices, icons and input glyphs in their own art: each word must be
// readable on its box whatever colour its recipe gives it.
TEST(LabelArt, EverySampleLabelDrawsItsWordAtLeast4Point5To1AgainstItsBox)
{
    const std::string recipes = std::string(VEK_SOURCE_DIR) + "/content/Art/recipes.txt";
    const test::TempFolder art;
    ASSERT_TRUE(assetgen::DrawArt(recipes, art.Path().string()));

    std::ifstream lines(recipes);
    std::string line;
    int labels = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, kind;
        if (line.empty() || line[0] == '#' || !(fields >> name >> kind) || kind != "label")
            continue;
        ++labels;
        const std::string bytes = art.Read(name + ".png");
        RgbaImage image;
        std::string error;
        ASSERT_TRUE(PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name,
                                       image, error))
            << error;
        // Inside the box's edge.
        const test::TextContrast contrast =
            test::MeasureTextContrast(image, iRect(2, 2, image.size.x - 4, image.size.y - 4));
        EXPECT_GT(contrast.textPixels, 10) << name << ": " << contrast;
        EXPECT_GE(contrast.ratio, 4.5) << name << ": " << contrast;
    }
    EXPECT_GT(labels, 10) << "the sample's labels were read";
}

} // namespace
} // namespace vek
