/*
 * Checks how the Light elements of an environment turn into a list of keys ordered from the
 * greatest depth down, and how a depth is sampled between them. Load builds a table from row text,
 * and the tests then read the keys directly or through SampleKeys. A light changes the key of its
 * own depth or adds a new one, and a template's keys are the starting point for the rows made from
 * it. The number of rows has a limit, which CheckRowCount tests separately on a finished table.
 */
#include "game/definitions/encounters/EnvironmentDefinition.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

using Environments = test::RowTable<EnvironmentDefinition>;
using Key = EnvironmentDefinition::LightKey;

Environments Load(const std::string& rows)
{
    return Environments("EnvironmentDefinitions", "Environment", rows);
}

// Comparing the depths as one list checks order, merging and the number of keys in a single
// expectation.
std::vector<float> Depths(const EnvironmentDefinition& environment)
{
    std::vector<float> depths;
    for (const Key& key : environment.GetLightKeys())
        depths.push_back(key.depth);
    return depths;
}

TEST(EnvironmentDefinition, LightsMergeIntoDescendingKeys)
{
    const Environments table = Load(R"(
<Environment><Name>hold</Name>
  <Light Depth="50" Ambient="0.5 0.5 0.5" LightMapFactor="0.5"/>
  <Light Depth="100" Ambient="1,0,0"/>
  <Light Depth="50" LightMapFactor="0.25"/>
</Environment>
<Environment><Name>deep_hold</Name><Template>hold</Template>
  <Light Depth="100" LightMapFactor="1"/><Light Depth="75"/><Light Ambient="0 0 1"/>
</Environment>
<Environment><Name>empty</Name></Environment>
)");
    // Three lights give two keys, because the two at depth 50 merge. The key at depth 0 is there
    // although no light names it.
    EXPECT_EQ(Depths(table["hold"]), (std::vector<float>{100.0f, 50.0f, 0.0f}));
    // The second light of depth 50 changes only its factor.
    const Key& fifty = table["hold"].GetLightKeys()[1];
    EXPECT_EQ(fifty.ambient, Color3(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(fifty.lightMapFactor, 0.25f);

    // This row starts from the keys 100, 50 and 0 of "hold". Its light at 75 is put in between,
    // and the light at 100 sets just the factor, so that key keeps the template's red ambient.
    const EnvironmentDefinition& deep = table["deep_hold"];
    EXPECT_EQ(Depths(deep), (std::vector<float>{100.0f, 75.0f, 50.0f, 0.0f}));
    EXPECT_EQ(deep.GetLightKeys()[0].ambient, Color3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(deep.GetLightKeys()[0].lightMapFactor, 1.0f);
    // A light without "Depth" lands on the key at depth 0.
    EXPECT_EQ(deep.GetLightKeys()[3].ambient, Color3(0.0f, 0.0f, 1.0f));

    EXPECT_EQ(Depths(table["empty"]), std::vector<float>{0.0f});
}

// An ambient text that cannot be read in full leaves the earlier colour as it was; no part of it
// is applied. Commas, spaces or both may separate the numbers, and a space at the end is fine, but
// a trailing "x" rejects the text.
TEST(EnvironmentDefinition, AmbientNeedsThreeNumbersAndNothingAfter)
{
    const std::pair<const char*, Color3> cases[] = {
        {"0.5,0.25,1", Color3(0.5f, 0.25f, 1.0f)},
        {"0.5 0.25 1", Color3(0.5f, 0.25f, 1.0f)},
        {"0.5, 0.25, 1", Color3(0.5f, 0.25f, 1.0f)},
        {"0.5 0.25 1 ", Color3(0.5f, 0.25f, 1.0f)},
        {"0.5 0.25 1x", Color3(0.2f, 0.3f, 0.4f)},
        {"0.5 0.25", Color3(0.2f, 0.3f, 0.4f)},
        {"", Color3(0.2f, 0.3f, 0.4f)},
        {"red", Color3(0.2f, 0.3f, 0.4f)},
    };
    for (const auto& [ambient, expected] : cases) {
        // Neither light has a Depth, so both act on the key at 0. The first puts a recognisable
        // colour there, which shows whether the second was taken or ignored.
        const Environments table =
            Load(std::string("<Environment><Name>a</Name><Light Ambient='0.2 0.3 0.4'/>"
                             "<Light Ambient='") +
                 ambient + "'/></Environment>");
        EXPECT_EQ(table["a"].GetLightKeys()[0].ambient, expected) << '"' << ambient << '"';
    }
}

TEST(EnvironmentDefinition, SamplingInterpolatesBetweenTheKeysAround)
{
    const Environments table = Load(R"(
<Environment><Name>a</Name>
  <Light Depth="100" Ambient="1 0 0" LightMapFactor="1"/>
  <Light Depth="50" Ambient="0 1 0" LightMapFactor="0"/>
  <Light Depth="0" Ambient="0 0 1" LightMapFactor="0.5"/>
</Environment>
<Environment><Name>single</Name></Environment>
)");
    struct Case
    {
        float depth;
        Key expected;
    };
    // Depth 75 is halfway between 100 and 50, so red and green are both 0.5. Depth 10 is a fifth
    // of the way from 0 to 50: green 0.2, blue 0.8, and a factor of 0.5 - 0.2 * 0.5 = 0.4. Outside
    // the keys the end key comes back with its own depth, so 150 reports 100 and -10 reports 0.
    const Case cases[] = {
        {75.0f, {75.0f, Color3(0.5f, 0.5f, 0.0f), 0.5f}},
        {150.0f, {100.0f, Color3(1.0f, 0.0f, 0.0f), 1.0f}},
        {100.0f, {100.0f, Color3(1.0f, 0.0f, 0.0f), 1.0f}},
        {50.0f, {50.0f, Color3(0.0f, 1.0f, 0.0f), 0.0f}},
        {10.0f, {10.0f, Color3(0.0f, 0.2f, 0.8f), 0.4f}},
        {-10.0f, {0.0f, Color3(0.0f, 0.0f, 1.0f), 0.5f}},
    };
    for (const Case& c : cases) {
        const Key sample = table["a"].SampleKeys(c.depth);
        EXPECT_FLOAT_EQ(sample.depth, c.expected.depth) << c.depth;
        EXPECT_NEAR(sample.ambient.r, c.expected.ambient.r, 1e-6f) << c.depth;
        EXPECT_NEAR(sample.ambient.g, c.expected.ambient.g, 1e-6f) << c.depth;
        EXPECT_NEAR(sample.ambient.b, c.expected.ambient.b, 1e-6f) << c.depth;
        EXPECT_NEAR(sample.lightMapFactor, c.expected.lightMapFactor, 1e-6f) << c.depth;
    }
    // With a single key there is nothing to interpolate, so depths below, on and above it give the
    // same result: the default white ambient with factor 0.
    for (const float depth : {-5.0f, 0.0f, 300.0f}) {
        const Key sample = table["single"].SampleKeys(depth);
        EXPECT_EQ(sample.depth, 0.0f);
        EXPECT_EQ(sample.ambient, Color3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(sample.lightMapFactor, 0.0f);
    }
}

TEST(EnvironmentDefinition, MoreEnvironmentsThanTheLightTextureHasRowsFail)
{
    std::string rows;
    for (size_t i = 0; i < EnvironmentDefinition::kMaxEnvironments; ++i)
        rows += "<Environment><Name>e" + std::to_string(i) + "</Name></Environment>";
    // A table filled exactly to the limit passes; one more row fails.
    EXPECT_NO_THROW(EnvironmentDefinition::CheckRowCount(Load(rows).Table()));

    rows += "<Environment><Name>one_too_many</Name></Environment>";
    // Loading 64 rows succeeds by itself, which is why the table is built outside ErrorOf. Just
    // the separate check rejects it.
    const Environments tooMany = Load(rows);
    EXPECT_THAT(
        test::ErrorOf([&] { EnvironmentDefinition::CheckRowCount(tooMany.Table()); }),
        ::testing::HasSubstr("environments.xml holds 64 environments; the light lookup texture has rows "
                             "for 63"));
}

} // namespace
} // namespace vek
