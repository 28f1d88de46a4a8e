/*
 * Runs sprite set XML and atlas page lists through ReadSpriteSet and ReadAtlasList and checks both
 * what is accepted and the exact text of what is refused. Broken input must throw AssetLoadError
 * with a message of the form path, line, problem, and the tests compare that message whole, so
 * rewording one in the reader means changing it here. Unknown images and names are milder: they go
 * to the log and the set still loads. The inputs are string literals, and images and atlas pages
 * are answered by small callbacks, so no asset files are needed.
 */
#include "engine/graphics/sprites/SpriteSetReader.h"

#include "engine/runtime/assets/AssetLoadError.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// Answers each image lookup with an empty Texture, which the reader treats as an unknown image.
// That suits the error cases, since an unknown image is logged and does not throw.
Texture NoTexture(const std::string&)
{
    return {};
}

// Returns the message of the AssetLoadError, or an empty string when the set is accepted, so a
// case that wrongly loads shows up as a mismatch with its expected text. Other exception types
// pass through and fail the test.
std::string ErrorOf(const std::string& text)
{
    try {
        ReadSpriteSet(text, "set/spriteset.dat", NoTexture);
    } catch (const AssetLoadError& error) {
        return error.what();
    }
    return "";
}

TEST(SpriteSetReader, MalformedSetsNameTheLineAndTheProblem)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"<SpriteSet", "set/spriteset.dat:1: XML parse error: Error parsing start element tag"},
        {"<Sprites/>", "set/spriteset.dat:1: root element must be SpriteSet"},
        {"<SpriteSet Version=\"2\"/>", "set/spriteset.dat:1: unsupported version 2"},
        {"<SpriteSet>\n<Sprite Name=\"a\"/>\n<Sprite Name=\"a\"/></SpriteSet>",
         "set/spriteset.dat:3: duplicate sprite name 'a'"},
        {"<SpriteSet><Sprite Name=\"a\" Frames=\"10\">\n<Key Frame=\"12\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:2: Key frame 12 outside 0..9"},
        {"<SpriteSet><Sprite Name=\"a\"><Key Frame=\"9\"/>\n<Key Frame=\"7\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:2: Key frames not ascending (7 after 9)"},
        {"<SpriteSet><Sprite Name=\"a\" Frames=\"30\"><Animation Name=\"idle\" "
         "Range=\"10-40\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: Animation 'idle' range 10-40 outside 0..29"},
        {"<SpriteSet><Sprite Name=\"a\"><Animation Name=\"idle\" Range=\"0\"/><Animation Name=\"idle\" "
         "Range=\"0\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: duplicate animation 'idle'"},
        {"<SpriteSet><Sprite Name=\"a\"><Shape Name=\"range\" Type=\"line\" "
         "Points=\"1,2\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: Shape 'range' of type line needs at least 2 points"},
        {"<SpriteSet><Sprite Name=\"a\"><Shape Points=\"10,20 30\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: bad point list '10,20 30'"},
        {"<SpriteSet><Sprite Name=\"a\"><Node Use=\"button_bigg\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: Use of unknown sprite 'button_bigg'"},
        {"<SpriteSet><Sprite Name=\"a\"><Node Use=\"b\"/></Sprite><Sprite Name=\"b\"><Node "
         "Use=\"a\"/></Sprite>"
         "</SpriteSet>",
         "set/spriteset.dat:1: Use cycle: a -> b -> a"},
        {"<SpriteSet><Sprite Name=\"a\"/><Sprite Name=\"b\"><Node Use=\"a\"><Key "
         "Frame=\"0\"/></Node></Sprite>"
         "</SpriteSet>",
         "set/spriteset.dat:1: node with Use must not have children"},
        {"<SpriteSet><Sprite Name=\"a\"><Key Frame=\"0\" X=\"nan\"/></Sprite></SpriteSet>",
         "set/spriteset.dat:1: bad value 'nan' for X"},
        {"<SpriteSet><Sprite Name=\"a\" Frames=\"36001\"/></SpriteSet>",
         "set/spriteset.dat:1: Frames 36001 is not 1..36000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

TEST(SpriteSetReader, NodeDepthAndUseCopiesCountAgainstTheirLimits)
{
    // Nests kMaxDepth nodes inside the Sprite, one level too many once the Sprite itself is
    // counted. The expected message spells out 32, so it has to change together with the constant.
    std::string deep = "<SpriteSet><Sprite Name=\"a\">";
    for (int i = 0; i < SpriteSetLimits::kMaxDepth; ++i)
        deep += "<Node>";
    for (int i = 0; i < SpriteSetLimits::kMaxDepth; ++i)
        deep += "</Node>";
    deep += "</Sprite></SpriteSet>";
    EXPECT_EQ(ErrorOf(deep), "set/spriteset.dat:1: node depth exceeds limit 32");

    // 256 nodes used 256 times, twice over: beyond 65,536 only through the copies.
    std::string wide = "<SpriteSet><Sprite Name=\"leaf\">";
    // The leaf sprite with its 255 nodes makes the 256 that each Use copies. The text itself holds
    // just 255 + 256 + 256 = 767 Node elements, so a count of the written elements would stay far
    // below the limit.
    for (int i = 0; i < 255; ++i)
        wide += "<Node/>";
    wide += "</Sprite><Sprite Name=\"many\">";
    for (int i = 0; i < 256; ++i)
        wide += "<Node Use=\"leaf\"/>";
    wide += "</Sprite><Sprite Name=\"more\">";
    for (int i = 0; i < 256; ++i)
        wide += "<Node Use=\"leaf\"/>";
    wide += "</Sprite></SpriteSet>";
    EXPECT_EQ(ErrorOf(wide), "set/spriteset.dat:1: nodes exceeds limit 65536");
}

TEST(SpriteSetReader, UseCopiesTheTemplateWithItsOffsetTintNameAndShownFrames)
{
    // "menu" uses "button" before the file defines it, so a Use has to be resolved after all
    // sprites are known. The set's rate of 10 applies to "menu", while "button" sets its own 20.
    const SpriteSetData data = ReadSpriteSet(R"(<SpriteSet FrameRate="10">
  <Sprite Name="menu" Frames="4">
    <Node Name="ok" Use="button" At="100,50" Tint="0.5,1,1,1" ShowFrames="1-2"/>
  </Sprite>
  <Sprite Name="button" FrameRate="20">
    <Key Frame="0" X="1" Y="2" Color="1,0.5,1,1"/>
    <Node Name="label"/>
  </Sprite>
</SpriteSet>)",
                                             "s", NoTexture);
    ASSERT_EQ(data.sprites.size(), 2u);
    const SpriteNodeDefinition& copy = *data.sprites[data.byName.at("menu")]->children[0];
    EXPECT_EQ(copy.name, "ok");
    EXPECT_EQ(copy.showFirst, 1);
    EXPECT_EQ(copy.showLast, 2);
    EXPECT_EQ(copy.frameRate, 20.0f);
    // At is added to the template's key position, 100 + 1 and 50 + 2, and Tint is multiplied into
    // its colour: red 0.5 * 1, green 1 * 0.5.
    EXPECT_EQ(copy.keys[0].position, fpVector2(101, 52));
    EXPECT_EQ(copy.keys[0].color, Color4(0.5f, 0.5f, 1, 1));
    ASSERT_EQ(copy.children.size(), 1u);
    // The copy and its child both keep the template's rate, not the 10 of the sprite they are
    // placed in.
    EXPECT_EQ(copy.children[0]->frameRate, 20.0f);
    EXPECT_EQ(data.sprites[data.byName.at("menu")]->frameRate, 10.0f);
}

TEST(SpriteSetReader, UnknownImagesAndNamesAreLoggedOnceAndDoNotFail)
{
    test::LogCapture log;
    const SpriteSetData data =
        ReadSpriteSet("<SpriteSet>\n<Sprite Name=\"a\" Image=\"nope\" Colour=\"1\">\n<Node "
                      "Image=\"nope\"/><Bogus/></Sprite></SpriteSet>",
                      "s", NoTexture);
    EXPECT_EQ(data.sprites.size(), 1u);
    EXPECT_TRUE(log.Contains("Sprite set 's': unknown image 'nope' (first at line 2)"));
    EXPECT_TRUE(log.Contains("s:2: unknown name 'Colour' ignored"));
    EXPECT_TRUE(log.Contains("s:3: unknown name 'Bogus' ignored"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(SpriteSetReader, AtlasListsNameKnownPagesOnly)
{
    const auto known = [](const std::string& page) { return page == "ui_0" || page == "ui_1"; };
    // Comments, blank lines, the carriage return and the leading spaces are dropped, and the pages
    // keep their file order.
    EXPECT_EQ(ReadAtlasList("# pages\nui_0\r\n\n  ui_1\n", "a.lst", known),
              (std::vector<std::string>{"ui_0", "ui_1"}));
    try {
        ReadAtlasList("ui_0\n#\nui_9\n", "set/atlas.lst", known);
        FAIL();
    } catch (const AssetLoadError& error) {
        EXPECT_STREQ(error.what(), "set/atlas.lst:3: unknown atlas page 'ui_9'");
    }
}

} // namespace
} // namespace vek
