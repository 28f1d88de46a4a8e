/*
 * Checks the parser of the text file that says which texture lies where on which atlas page. Good
 * input is parsed and looked up by name; bad input must throw a CheckReleaseError whose message
 * gives the line and the problem. A page has to be declared before the textures that refer to it,
 * and entries store its index in the order of declaration.
 */
#include "engine/graphics/textures/AtlasManifest.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

const std::string kHeader = "atlases 1\npage ui_0 2048 2048 linear rgba8 1\n";

TEST(AtlasManifest, PagesAndEntriesAreReadWithNormalisedNamesAndTrims)
{
    // Mixes the accepted variations: a byte order mark, a Windows line end, a comment, an empty
    // line, and tabs or several spaces between fields. The four extra numbers of game_saved are
    // its trim: the offset 6, 7 and the untrimmed size 64 x 64.
    const AtlasManifest manifest =
        AtlasManifest::Parse("\xEF\xBB\xBF"
                             "atlases 1\r\n"
                             "# comment\n\n"
                             "page ui_0 2048 1024 linear rgba8 1\n"
                             "page tiles_0 512 512 nearest rgba4444 0\n"
                             "t Textures/IndicatorBar/button ui_0 2 2 70 70\n"
                             "t\ticons/symbols/game_saved  ui_0 76 2 52 50 6 7 64 64\n"
                             "t tiles/special/black_soft tiles_0 2 2 120 60\n");
    ASSERT_EQ(manifest.pages.size(), 2u);
    EXPECT_EQ(manifest.pages[1].name, "tiles_0");
    EXPECT_FALSE(manifest.pages[1].linear);
    EXPECT_EQ(manifest.pages[1].format, kTextureFormatRgba4);
    EXPECT_FALSE(manifest.pages[1].premultiplied);
    // Names are stored in lower case, so the entry written as Textures/IndicatorBar/button is
    // found this way.
    const AtlasManifest::Entry* button = manifest.Find("textures/indicatorbar/button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, iRect(2, 2, 70, 70));
    EXPECT_EQ(button->page, 0u);
    EXPECT_FALSE(button->trim.has_value());
    const AtlasManifest::Entry* saved = manifest.Find("icons/symbols/game_saved");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->trim.has_value());
    EXPECT_EQ(saved->trim->originalWidth, 64);
    EXPECT_EQ(manifest.Find("tiles/special/black_soft")->page, 1u);
    EXPECT_EQ(manifest.Find("nothing"), nullptr);
}

TEST(AtlasManifest, MalformedManifestsNameTheLineAndTheProblem)
{
    struct Case
    {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"atlases 2\n", "atlases.map:1: bad header (expected 'atlases 1')"},
        {"", "atlases.map:1: bad header (expected 'atlases 1')"},
        {kHeader + "tex a ui_0 0 0 1 1\n", "atlases.map:3: unknown keyword 'tex'"},
        {kHeader + "page ui_0 64 64 linear rgba8 1\n", "atlases.map:3: page 'ui_0' declared twice"},
        {kHeader + "t a ui_3 0 0 1 1\n", "atlases.map:3: unknown page 'ui_3'"},
        {kHeader + "t a ui_0 2040 0 64 64\n",
         "atlases.map:3: rect 2040,0,64,64 outside page ui_0 (2048x2048)"},
        {kHeader + "t a ui_0 0 0 0 4\n", "atlases.map:3: rect 0,0,0,4 outside page ui_0 (2048x2048)"},
        {kHeader + "t a ui_0 2147483647 0 1 1\n",
         "atlases.map:3: rect 2147483647,0,1,1 outside page ui_0 (2048x2048)"},
        {kHeader + "t a ui_0 0 0 4 4\n\nt A.png ui_0 8 0 4 4\n",
         "atlases.map:5: duplicate texture 'a' (first on line 3)"},
        {kHeader + "t a ui_0 0 0 abc 4\n", "atlases.map:3: bad number 'abc' in field 6"},
        {kHeader + "t a ui_0 0 0 4x 4\n", "atlases.map:3: bad number '4x' in field 6"},
        {kHeader + "t a ui_0 76 2 52 50 6 7 57 64\n", "atlases.map:3: trim 6,7,57,64 does not contain 52x50"},
        {kHeader + "t a ui_0 0 0 4 4 0 0\n", "atlases.map:3: expected 7 or 11 fields, got 9"},
        {kHeader + "t ../a ui_0 0 0 4 4\n", "atlases.map:3: bad texture name '../a'"},
        {"atlases 1\npage big 5000 2048 linear rgba8 1\n",
         "atlases.map:2: page size 5000x2048 is not 1..4096"},
        {"atlases 1\npage Big 64 64 linear rgba8 1\n", "atlases.map:2: bad page name 'Big'"},
        {"atlases 1\npage p 64 64 cubic rgba8 1\n", "atlases.map:2: bad value 'cubic' for filter"},
        {"atlases 1\n" + std::string(1025, '#') + "\n", "atlases.map:2: line exceeds limit 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            AtlasManifest::Parse(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(AtlasManifest, PageCountStopsAtItsLimit)
{
    std::string text = "atlases 1\n";
    for (size_t i = 0; i < AtlasManifest::kMaxPages; ++i)
        text += "page p" + std::to_string(i) + " 4 4 linear rgba8 1\n";
    // Exactly the limit is accepted, and the one page added afterwards is what makes the parser
    // throw.
    EXPECT_EQ(AtlasManifest::Parse(text).pages.size(), AtlasManifest::kMaxPages);
    text += "page extra 4 4 linear rgba8 1\n";
    EXPECT_THROW(AtlasManifest::Parse(text), CheckReleaseError);
}

} // namespace
} // namespace vek
