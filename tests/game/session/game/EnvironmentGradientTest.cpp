/*
 * Checks the pixels that EnvironmentGradient::Build makes from a table of environments: 256 by 64
 * texels of four bytes, with row 0 fixed and the environments in table order from row 1 down. Load
 * parses the XML rows, At reads single texels back, and the tests compare them with the row count
 * or with values sampled straight from the definition.
 */
#include "game/session/game/EnvironmentGradient.h"

#include "game/definitions/encounters/EnvironmentDefinition.h"

#include "../../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vek {
namespace {

using Environments = test::RowTable<EnvironmentDefinition>;
using Texel = std::array<uint8_t, 4>;

Environments Load(const std::string& rows)
{
    return Environments("EnvironmentDefinitions", "Environment", rows);
}

Texel At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    // Rows lie one after another with four bytes to a texel, so texel (255, 2) starts at (2 * 256
    // + 255) * 4 = 3068.
    const size_t offset = (static_cast<size_t>(y) * EnvironmentGradient::kWidth + x) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

// How many rows below row 0 hold anything.
int32_t FilledRows(const std::vector<uint8_t>& pixels)
{
    int32_t filled = 0;
    for (int32_t y = 1; y < EnvironmentGradient::kHeight; ++y)
        for (int32_t x = 0; x < EnvironmentGradient::kWidth; ++x)
            if (At(pixels, x, y) != Texel{0, 0, 0, 0}) {
                ++filled;
                // Leaves the loop over x alone, so a row counts once however many texels it has
                // filled.
                break;
            }
    return filled;
}

// The light map factor of 1 ends up in the fourth byte of the texel, so a row counts as filled
// whatever its ambient colour is.
std::string RowsOf(int count)
{
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += "<Environment><Name>env" + std::to_string(i) + "</Name><Light Depth=\"0\" LightMapFactor=\"1\"/>"
                "</Environment>";
    return rows;
}

TEST(EnvironmentGradient, RowZeroIsClearWhiteAndOnlyEnvironmentsFillRowsBelowIt)
{
    const struct
    {
        int environments;
        int filledRows;
    } cases[] = {{0, 0}, {1, 1}, {64, 63}};
    // Row 0 is taken, which leaves 63 of the 64 rows: with 64 environments the last one gets no
    // row, and the size of the image stays the same.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.environments);
        const Environments table = Load(RowsOf(test.environments));
        const std::vector<uint8_t> pixels = EnvironmentGradient::Build(table.Table());
        ASSERT_EQ(pixels.size(), 256u * 64u * 4u);
        for (int32_t x = 0; x < EnvironmentGradient::kWidth; ++x)
            ASSERT_EQ(At(pixels, x, 0), (Texel{255, 255, 255, 0})) << x;
        EXPECT_EQ(FilledRows(pixels), test.filledRows);
    }
}

// Each texel samples the keys at x / 255 * 300, clamped to [0, 1] and truncated to a byte.
TEST(EnvironmentGradient, ARowSamplesItsEnvironmentAcrossThreeHundredDepthUnits)
{
    // "first" takes up row 1, which puts "hold" on row 2, where the checks below look.
    const Environments table = Load(R"(
<Environment><Name>first</Name><Light Depth="0" Ambient="0 0 0"/></Environment>
<Environment><Name>hold</Name>
  <Light Depth="0" Ambient="1.5 0.2 -1" LightMapFactor="0"/>
  <Light Depth="150" Ambient="0 0.6 0.5" LightMapFactor="0.5"/>
  <Light Depth="300" Ambient="1 1 1" LightMapFactor="1"/>
</Environment>)");
    const std::vector<uint8_t> pixels = EnvironmentGradient::Build(table.Table());
    const EnvironmentDefinition& hold = table["hold"];
    const auto byte = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    for (int32_t x = 0; x < EnvironmentGradient::kWidth; ++x) {
        const EnvironmentDefinition::LightKey key = hold.SampleKeys(static_cast<float>(x) / 255.0f * 300.0f);
        ASSERT_EQ(At(pixels, x, 2), (Texel{byte(key.ambient.r), byte(key.ambient.g), byte(key.ambient.b),
                                           byte(key.lightMapFactor)}))
            << x;
    }
    // At depth 0 the ambient 1.5, 0.2, -1 becomes 1, 0.2, 0 after clamping, and 0.2 * 255 gives
    // 51.
    EXPECT_EQ(At(pixels, 0, 2), (Texel{255, 51, 0, 0})) << "channels beyond 0 and 1 are clamped";
    EXPECT_EQ(At(pixels, 255, 2), (Texel{255, 255, 255, 255}));
}

} // namespace
} // namespace vek
