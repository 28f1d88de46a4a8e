/*
 * Checks an index that maps relative paths to loose files on a device and to entries inside packs.
 * AddArchives takes a list of paths with two callbacks, one turning a loose path into a host path
 * and one opening a pack, so the tests decide where files come from. Lookups and wildcard listings
 * then show what was recorded. Several calls on the same index build up layers, and their order
 * decides which file or pack entry wins.
 */
#include "engine/foundation/files/FileIndex.h"

#include "engine/foundation/files/ZipFileSourceFopen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

std::string PackPath(const std::string& name)
{
    return std::string(VEK_SOURCE_DIR) + "/tests/engine/foundation/data/packs/" + name;
}

// Loose files map to "/device/<pack>/<path>"; a pack's path names a fixture file ("Packs/good.vpak" opens
// the fixture good.vpak), so the index reads nothing but the packs.
class FileIndexTest : public ::testing::Test
{
protected:
    // The pack number goes into the host path as well as into the call, so a record shows which
    // call it came from: a loose file added with pack 2 gets a path starting with /device/2/.
    void Add(const std::vector<std::string>& paths, int pack = 0)
    {
        m_index.AddArchives(
            paths, [pack](const std::string& path) { return "/device/" + std::to_string(pack) + "/" + path; },
            [](const std::string& path, int) {
                // Only the part after the last slash picks the fixture. For a path without a
                // slash, npos + 1 wraps around to 0 and the whole name is used.
                return std::make_shared<ZipFileSourceFopen>(
                    PackPath(path.substr(path.find_last_of('/') + 1)));
            },
            pack);
    }
    std::vector<std::string> Find(const std::string& folder, const char* pattern, bool recursive) const
    {
        std::vector<std::string> found;
        m_index.FindIndexedFiles(folder, pattern, recursive, found);
        return found;
    }

    FileIndex m_index;
};

TEST_F(FileIndexTest, IndexesLooseFilesCompressedFilesAndPackEntriesUnderThePackFolder)
{
    // good.vpak is listed twice to show that its entries land beside the pack: below Packs/ for
    // one, at the top for the other. top.vpak.txt merely contains the pack ending and has to stay
    // a loose file.
    Add({"Definitions/actors.xml.z", "Packs/good.vpak", "top.vpak.txt", "good.vpak"});
    const struct
    {
        const char* path;
        const char* hostPath;
        bool compressed;
        // The name inside the pack, without the folder the pack is mounted under. Empty means that
        // no pack entry is expected. Definitions/actors.xml has both a host path and an entry,
        // because the loose .z file and the pack at the top supply the same path.
        const char* entry;
    } cases[] = {
        {"Definitions/actors.xml", "/device/0/Definitions/actors.xml.z", true, "Definitions/actors.xml"},
        {"Packs/Definitions/actors.xml", "", false, "Definitions/actors.xml"},
        {"Packs/Definitions/Extra/more.xml", "", false, "Definitions/Extra/more.xml"},
        {"Definitions/notes.txt", "", false, "Definitions/notes.txt"},
        {"top.vpak.txt", "/device/0/top.vpak.txt", false, ""},
    };
    for (const auto& c : cases) {
        const FileIndex::Record* record = m_index.FindIndexedFile(c.path);
        ASSERT_NE(record, nullptr) << c.path;
        EXPECT_EQ(record->hostPath, c.hostPath) << c.path;
        EXPECT_EQ(record->compressed, c.compressed) << c.path;
        EXPECT_EQ(record->entry.name, c.entry) << c.path;
        EXPECT_EQ(record->entry.archive != nullptr, *c.entry != '\0') << c.path;
    }
    // The pack's folder entry adds no path, and a ".z" file is not known under its own name.
    for (const char* absent : {"Definitions/actors.xml.z", "Definitions", "Definitions/", "Packs/good.vpak"})
        EXPECT_EQ(m_index.FindIndexedFile(absent), nullptr) << absent;
}

TEST_F(FileIndexTest, ARefusedPackMountsNothingWhileTheLooseFilesOfItsListStay)
{
    for (const char* pack :
         {"encrypted.vpak", "method.vpak", "version.vpak", "comment.vpak", "missing.vpak"}) {
        // A new index for each pack keeps one case from hiding or causing the result of another.
        FileIndex index;
        index.AddArchives(
            {pack, "loose.txt"}, [](const std::string& path) { return path; },
            [](const std::string& path, int) { return std::make_shared<ZipFileSourceFopen>(PackPath(path)); },
            0);
        EXPECT_EQ(index.FindIndexedFile("ok.txt"), nullptr) << pack;
        // The loose file comes after the pack in the list, so finding it shows that the refusal
        // did not stop the rest from being added.
        EXPECT_NE(index.FindIndexedFile("loose.txt"), nullptr) << pack;
    }
}

TEST_F(FileIndexTest, UnsafeEntriesAddNoPath)
{
    Add({"Packs/badentries.vpak"});
    EXPECT_NE(m_index.FindIndexedFile("Packs/ok.txt"), nullptr);
    EXPECT_NE(m_index.FindIndexedFile("Packs/Sub/fine.txt"), nullptr);
    // An entry that climbs out of its folder could show up resolved, word for word or with the
    // climbing part cut off, so evil.txt is looked for under all three forms.
    for (const char* path : {"evil.txt", "Packs/../evil.txt", "Packs/evil.txt", "Packs/mismatch.txt",
                             "Packs/pastend.txt", "Packs/huge.bin", "Packs/Sub//double.txt"})
        EXPECT_EQ(m_index.FindIndexedFile(path), nullptr) << path;
    // An empty folder name would have made the folder list itself and the recursive listing never end.
    std::vector<std::string> all = Find("", "*", true);
    // Listing everything also catches a path that the lookups above did not think of: just the two
    // good entries may remain.
    EXPECT_EQ(all, (std::vector<std::string>{"Packs/ok.txt", "Packs/Sub/fine.txt"}));
}

// Index order means the order in which names first appeared in a folder, with a subfolder's files
// listed at the subfolder's place. Extra first appears between weapons.xml and actors.xml, so
// Extra/Deep/deep.xml is listed before actors.xml although it was added after it. The pattern is
// matched against file names alone: "d*" finds deep.xml, and "Extra" finds nothing because folders
// are not results.
TEST_F(FileIndexTest, FindsFilesOfAFolderInIndexOrderAndDescendsOnlyWhenAsked)
{
    Add({"Definitions/weapons.xml", "Definitions/Extra/more.xml", "Definitions/actors.xml",
         "Definitions/notes.txt", "Definitions/Extra/Deep/deep.xml", "Other/other.xml", "top.xml"});
    const struct
    {
        const char* folder;
        const char* pattern;
        bool recursive;
        std::vector<std::string> expected;
    } cases[] = {
        {"Definitions/", "*.xml", false, {"Definitions/weapons.xml", "Definitions/actors.xml"}},
        {"Definitions", "*.xml", false, {"Definitions/weapons.xml", "Definitions/actors.xml"}},
        {"Definitions/",
         "*.xml",
         true,
         {"Definitions/weapons.xml", "Definitions/Extra/more.xml", "Definitions/Extra/Deep/deep.xml",
          "Definitions/actors.xml"}},
        {"Definitions/Extra", "d*", true, {"Definitions/Extra/Deep/deep.xml"}},
        {"", "*.xml", false, {"top.xml"}},
        {"",
         "*",
         true,
         {"Definitions/weapons.xml", "Definitions/Extra/more.xml", "Definitions/Extra/Deep/deep.xml",
          "Definitions/actors.xml", "Definitions/notes.txt", "Other/other.xml", "top.xml"}},
        {"Missing/", "*", true, {}},
        {"Definitions/", "Extra", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.folder, c.pattern, c.recursive), c.expected) << c.folder << " " << c.pattern;
}

TEST_F(FileIndexTest, LaterLooseFilesAndLaterPackEntriesReplaceEarlierOnesButPacksNeverHideLooseFiles)
{
    // Bundle: a loose Definitions/actors.xml and, at the top, good.vpak, which holds it as well.
    Add({"Definitions/actors.xml", "good.vpak"}, 0);
    // This pointer is used again after later Add calls, so the index has to update records in
    // place. Storage that moves its records when it grows would leave it dangling.
    const FileIndex::Record* actors = m_index.FindIndexedFile("Definitions/actors.xml");
    ASSERT_NE(actors, nullptr);
    EXPECT_EQ(actors->hostPath, "/device/0/Definitions/actors.xml");
    // One record holds both sources, the loose file and the pack entry, and each can be replaced
    // without the other.
    ASSERT_NE(actors->entry.archive, nullptr);
    const ZipFile* bundlePack = actors->entry.archive;

    // Extra folder 1: override.vpak holds Definitions/actors.xml again, and a loose notes.txt.
    Add({"override.vpak", "Definitions/notes.txt"}, 1);
    EXPECT_EQ(actors->hostPath, "/device/0/Definitions/actors.xml") << "a pack entry keeps the loose file";
    // The pack number belongs to the loose file, so the later pack entry does not change it.
    EXPECT_EQ(actors->pack, 0);
    EXPECT_NE(actors->entry.archive, bundlePack) << "the later pack entry replaces the earlier one";
    const FileIndex::Record* notes = m_index.FindIndexedFile("Definitions/notes.txt");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->hostPath, "/device/1/Definitions/notes.txt");
    EXPECT_EQ(notes->pack, 1);

    // Extra folder 2: a loose actors.xml replaces the earlier loose one.
    Add({"Definitions/actors.xml"}, 2);
    EXPECT_EQ(actors->hostPath, "/device/2/Definitions/actors.xml");
    EXPECT_EQ(actors->pack, 2);
    EXPECT_EQ(Find("Definitions", "actors.xml", false), (std::vector<std::string>{"Definitions/actors.xml"}))
        << "a path is listed once however often it is replaced";
}

} // namespace
} // namespace vek
