/*
 * Checks functions that take paths apart, clean them up and join them, working on the text and
 * accepting both kinds of slash. Most checks come from tables whose rows run as separate tests
 * named after their input, so a new case is a new row.
 */
#include "engine/foundation/files/PathUtils.h"

#include "../../../support/CaseNames.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// One input with the result expected from each function, so a row shows how the parts of a path
// relate.
struct PathCase
{
    const char* path;
    const char* fileName;
    const char* stripped;
    const char* baseName;
    const char* directoryWithSlash;
    const char* directory;
    const char* extension;
};

class PathPartsTest : public testing::TestWithParam<PathCase>
{
};

TEST_P(PathPartsTest, TakesThePathApart)
{
    const PathCase& c = GetParam();
    // Adds the path to failure messages, since the checks below print just the differing parts.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileName(c.path), c.fileName);
    EXPECT_EQ(StripExtension(c.path), c.stripped);
    EXPECT_EQ(GetBaseName(c.path), c.baseName);
    EXPECT_EQ(GetDirectoryWithSlash(c.path), c.directoryWithSlash);
    EXPECT_EQ(GetDirectory(c.path), c.directory);
    EXPECT_EQ(GetExtension(c.path), c.extension);

    // The in-place variant shares its expected value with StripExtension, which keeps the two from
    // drifting apart.
    std::string inPlace = c.path;
    RemoveExtensionInPlace(inPlace);
    EXPECT_EQ(inPlace, c.stripped);
}

// Only the last dot counts, so archive.tar.gz loses just .gz. A dot at the very start counts too:
// .hidden strips to nothing and has the extension "hidden". A path ending in a slash has an empty
// file name, and the parts keep the kind of slash they came with.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathPartsTest,
    testing::Values(PathCase{"Definitions/actors.xml", "actors.xml", "Definitions/actors", "actors",
                             "Definitions/", "Definitions", "xml"},
                    PathCase{"Menus\\game_menus.spr", "game_menus.spr", "Menus\\game_menus", "game_menus",
                             "Menus\\", "Menus", "spr"},
                    PathCase{"a/b\\c", "c", "a/b\\c", "c", "a/b\\", "a/b", ""},
                    // A dotted folder: the extension search looks at the whole path, the strip does not.
                    PathCase{"dir.old/readme", "readme", "dir.old/readme", "readme", "dir.old/", "dir.old",
                             "old/readme"},
                    PathCase{"archive.tar.gz", "archive.tar.gz", "archive.tar", "archive.tar", "", "", "gz"},
                    PathCase{"Fonts/", "", "Fonts/", "", "Fonts/", "Fonts", ""},
                    PathCase{".hidden", ".hidden", "", "", "", "", "hidden"},
                    PathCase{"name.", "name.", "name", "name", "", "", ""},
                    PathCase{"", "", "", "", "", "", ""}),
    test::CaseNames([](const PathCase& c) { return c.path; }));

TEST(PathUtils, ForwardSlashes)
{
    // Backslashes are replaced one for one, so a double one becomes "//"; merging slashes is left
    // to NormalizePath.
    EXPECT_EQ(ToForwardSlashes("a\\b\\\\c/d"), "a/b//c/d");
    std::string path = "\\x\\";
    ToForwardSlashesInPlace(path);
    EXPECT_EQ(path, "/x/");
}

struct TextPair
{
    const char* input;
    const char* expected;
};

class NormalizePathTest : public testing::TestWithParam<TextPair>
{
};

TEST_P(NormalizePathTest, Normalizes)
{
    EXPECT_EQ(NormalizePath(GetParam().input), GetParam().expected) << GetParam().input;
}

// A ".." removes the folder before it, so a/b/c/../../d drops c, then b, and gives a/d. With
// nothing left to remove it simply vanishes, as in ../a. Leading slashes go and repeated ones
// merge, but a final slash stays: //a/ becomes a/.
INSTANTIATE_TEST_SUITE_P(Paths, NormalizePathTest,
                         testing::Values(TextPair{"a\\b/./c", "a/b/c"}, TextPair{"a/b/../c", "a/c"},
                                         TextPair{"/x//y", "x/y"}, TextPair{"a/././b", "a/b"},
                                         TextPair{"a///b", "a/b"}, TextPair{"a/b/c/../../d", "a/d"},
                                         TextPair{"a/../b", "b"}, TextPair{"../a", "a"},
                                         TextPair{"a\\b\\..\\c", "a/c"}, TextPair{"//a/", "a/"},
                                         TextPair{"", ""}, TextPair{"..", ""}),
                         test::CaseNames([](const TextPair& c) { return c.input; }));

// The inputs are std::string because some contain null bytes, which would end a plain C string
// early.
struct JoinCase
{
    std::string first;
    std::string second;
    const char* expected;
};

class JoinPathTest : public testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinPathTest, Joins)
{
    EXPECT_EQ(JoinPath(GetParam().first, GetParam().second), GetParam().expected);
}

// Slashes, spaces and null bytes are trimmed where the two parts meet and a single slash is put
// there; the rest stays as it is, so a\b and c\d keep their backslashes. An empty first part adds
// no slash, while an empty second part leaves one: "a" and "" give "a/". The strings with null
// bytes are built with explicit lengths so that these bytes are kept.
INSTANTIATE_TEST_SUITE_P(Paths, JoinPathTest,
                         testing::Values(JoinCase{"Language/", "en", "Language/en"}, JoinCase{"", "/a", "a"},
                                         JoinCase{"Language", "en", "Language/en"},
                                         JoinCase{"a\\ ", " \\b", "a/b"}, JoinCase{"a//", "//b/c/", "a/b/c/"},
                                         JoinCase{"a\\b", "c\\d", "a\\b/c\\d"},
                                         JoinCase{std::string("dir\0\0", 5), std::string("\0x", 2), "dir/x"},
                                         JoinCase{"/", "x", "x"}, JoinCase{"a", "", "a/"},
                                         JoinCase{"", "", ""}),
                         test::CaseNames([](const JoinCase& c) { return c.first + "_" + c.second; }));

} // namespace
} // namespace vek
