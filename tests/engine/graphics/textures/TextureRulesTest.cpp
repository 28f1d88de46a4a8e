/*
 * Checks how texture rules are parsed from XML, matched against names and merged into settings.
 * Parse builds the rule list, Matches decides whether one pattern covers a name, and Resolve
 * starts from the defaults and lays the attributes of matching rules over them. Parse reports bad
 * input by throwing a CheckReleaseError whose text carries the line in textures.xml.
 */
#include "engine/graphics/textures/TextureRules.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

TEST(TextureRules, PatternsMatchRunsWithinAndAcrossFolders)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"**", "a/b/c", true},
        {"tiles/**", "tiles/special/black", true},
        {"tiles/**", "tile/x", false},
        {"a/*", "a/b", true},
        {"a/*", "a/b/c", false},
        {"a/*_x", "a/long_x", true},
        {"a/?", "a/b", true},
        {"a?b", "a/b", false},
        {"exact", "exact", true},
        {"exact", "exactly", false},
        {"**/line_*", "textures/path/line_active", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextureRules::Matches(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(TextureRules, MatchingRulesOverrideInFileOrder)
{
    const TextureRules rules = TextureRules::Parse(R"(<TextureRules Version="1">
  <Rule Match="**" Group="misc"/>
  <Rule Match="tiles/**" Group="tiles" Filter="nearest" PageSize="1024"/>
  <Rule Match="textures/ingamemisc/laser_smoke" Wrap="repeat" Atlas="false"/>
  <Rule Match="icons/**" Trim="true" Group="ui" Format="rgba4444" Premultiply="false" Mipmaps="1"/>
</TextureRules>)");
    EXPECT_EQ(rules.GetRuleCount(), 4u);
    const TextureSettings tile = rules.Resolve("tiles/special/black_soft");
    EXPECT_EQ(tile.group, "tiles");
    EXPECT_FALSE(tile.linear);
    EXPECT_EQ(tile.pageSize, 1024);
    // Two rules match this name. The "**" rule sets the group to misc, and the later one sets only
    // Wrap and Atlas, so the group survives: an attribute left out of a rule leaves the earlier
    // value alone.
    const TextureSettings smoke = rules.Resolve("textures/ingamemisc/laser_smoke");
    EXPECT_TRUE(smoke.repeat);
    EXPECT_FALSE(smoke.atlas);
    EXPECT_EQ(smoke.group, "misc");
    const TextureSettings icon = rules.Resolve("icons/symbols/game_saved");
    EXPECT_TRUE(icon.trim);
    EXPECT_EQ(icon.format, kTextureFormatRgba4);
    EXPECT_FALSE(icon.premultiply);
    EXPECT_TRUE(icon.mipmaps);
    // An empty rule list exposes the built-in defaults, which Resolve returns for a name that no
    // rule matches.
    const TextureSettings defaults = TextureRules::Parse("<TextureRules/>").Resolve("x");
    EXPECT_EQ(defaults.group, "main");
    EXPECT_TRUE(defaults.linear && defaults.premultiply && defaults.atlas);
    EXPECT_FALSE(defaults.repeat || defaults.trim || defaults.mipmaps);
    EXPECT_EQ(defaults.pageSize, 2048);
}

TEST(TextureRules, MalformedRulesNameTheirLine)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"<TextureRules>\n<Rule Group=\"a\"/>\n</TextureRules>", "textures.xml:2: Rule without Match"},
        {"<TextureRules>\n\n<Rule Match=\"***\"/></TextureRules>", "textures.xml:3: bad pattern '***'"},
        {"<TextureRules><Rule Match=\"a\" Wrap=\"mirror\"/></TextureRules>",
         "textures.xml:1: bad value 'mirror' for Wrap"},
        {"<TextureRules>\n<Rule Match=\"a\" PageSize=\"3000\"/></TextureRules>",
         "textures.xml:2: PageSize 3000 is not a power of two in 256..4096"},
        {"<TextureRules><Rule Match=\"a\" PageSize=\"128\"/></TextureRules>",
         "textures.xml:1: PageSize 128 is not a power of two in 256..4096"},
        {"<TextureRules><Rule Match=\"a\" Trim=\"yes\"/></TextureRules>",
         "textures.xml:1: bad value 'yes' for Trim"},
        {"<TextureRules><Rule Match=\"a\" Group=\"UI\"/></TextureRules>",
         "textures.xml:1: bad value 'UI' for Group"},
        {"<TextureRules Version=\"2\"/>", "textures.xml:1: version 2 is newer than 1"},
        {"<Rules/>", "textures.xml:1: root element is not TextureRules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            TextureRules::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Broken XML has to end in the same exception type as a bad rule; its message is left open
    // here.
    EXPECT_THROW(TextureRules::Parse("<TextureRules><Rule"), CheckReleaseError);
}

} // namespace
} // namespace vek
