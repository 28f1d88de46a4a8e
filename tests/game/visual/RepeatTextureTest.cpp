/*
 * Reports textures that are meant to repeat but fill only part of their page, and checks the log
 * that results. Each texture gets a page and a region on it; a region equal to the page stands
 * alone, and a smaller one counts as atlased wherever it lies.
 */
#include "game/visual/RepeatTexture.h"

#include "engine/graphics/textures/PhysicalTexture.h"
#include "engine/graphics/textures/Texture.h"

#include "../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vek {
namespace {

Texture Make(const char* name, const fpRect& region, int32_t width, int32_t height)
{
    Texture texture;
    texture.physical = std::make_shared<PhysicalTexture>(name, width, height);
    texture.region = region;
    texture.name = const_string_ref(name);
    return texture;
}

TEST(RepeatTexture, AnAtlasedTextureIsReportedOnceByNameAndAStandAloneOneNever)
{
    test::LogCapture log;
    const Texture alone = Make("Ropes/alone", fpRect(0.0f, 0.0f, 16.0f, 32.0f), 16, 32);
    const Texture packed = Make("Ropes/packed", fpRect(32.0f, 0.0f, 16.0f, 32.0f), 256, 256);
    const Texture corner = Make("Ropes/corner", fpRect(0.0f, 0.0f, 16.0f, 32.0f), 256, 256);
    // Nine calls in all, three for each texture, so that a repeated report would show up in the
    // count.
    for (int i = 0; i < 3; ++i)
        for (const Texture* texture : {&alone, &packed, &corner})
            ReportAtlasedRepeatTexture(*texture, "Ropes");
    size_t reports = 0;
    for (const std::string& line : log.Lines())
        reports += line.find("atlas") != std::string::npos;
    // One line each for the packed and the corner texture.
    EXPECT_EQ(reports, 2u);
    EXPECT_TRUE(log.Has({"Ropes", "'Ropes/packed'", "repeat"}));
    EXPECT_TRUE(log.Has({"'Ropes/corner'"})) << "at the atlas's corner, still only a part of its page";
    EXPECT_FALSE(log.Has({"'Ropes/alone'"}));
}

} // namespace
} // namespace vek
