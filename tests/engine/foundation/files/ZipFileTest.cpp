/*
 * Reads prepared packs through ZipFile and checks which entries come back, what bytes they hold
 * and what is logged. The fixture gives each test a fresh ZipFile and log capture; its Read helper
 * lists a pack's directory, and ReadEntry on the same ZipFile then fetches the contents. Two
 * outcomes are kept apart: a fault of the whole pack makes the directory read fail, while a fault
 * of one entry drops only that entry. Data that fails to inflate shows up later still, when the
 * entry itself is read.
 */
#include "engine/foundation/files/ZipFile.h"

#include "engine/foundation/files/ZipFileSourceFopen.h"

#include "../../../support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

std::string PackPath(const std::string& name)
{
    return std::string(VEK_SOURCE_DIR) + "/tests/engine/foundation/data/packs/" + name;
}

std::vector<std::string> Names(const std::vector<ZipFile::Entry>& entries)
{
    std::vector<std::string> names;
    for (const ZipFile::Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// The caller passes the length because the shared array does not carry one.
std::string Text(const std::shared_ptr<uint8_t[]>& bytes, size_t size)
{
    return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

class ZipFileTest : public ::testing::Test
{
protected:
    bool Read(const std::string& pack, std::vector<ZipFile::Entry>& entries)
    {
        return m_zip.ReadDirectory(std::make_shared<ZipFileSourceFopen>(PackPath(pack)), entries);
    }

    // Declared before m_zip, so it is built first and destroyed last and captures for the whole
    // life of the ZipFile.
    test::LogCapture m_log{LogChannel::kFiles};
    ZipFile m_zip;
};

TEST_F(ZipFileTest, ReadsStoredAndDeflatedEntriesInDirectoryOrder)
{
    std::vector<ZipFile::Entry> entries;
    ASSERT_TRUE(Read("good.vpak", entries));
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"Definitions/", "Definitions/actors.xml",
                                                        "Definitions/notes.txt", "Definitions/Extra/more.xml",
                                                        "Definitions/weapons.xml", "Definitions/empty.xml"}));
    const std::vector<std::string> expected = {"",
                                               "<Actors source=\"pack\"/>\n",
                                               "stored notes\n",
                                               "<More source=\"pack\"/>\n",
                                               "<Weapons source=\"pack\"/>\n",
                                               ""};
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipFile::Entry& entry = entries[i];
        // Each entry points back to the ZipFile that listed it.
        EXPECT_EQ(entry.archive, &m_zip);
        std::shared_ptr<uint8_t[]> bytes;
        ASSERT_TRUE(m_zip.ReadEntry(entry, bytes)) << entry.name;
        // The folder entry and empty.xml must also read successfully, giving zero bytes rather
        // than a failure.
        EXPECT_EQ(Text(bytes, entry.uncompressedSize), expected[i]) << entry.name;
    }
    // Entry 2 is notes.txt and entry 1 is actors.xml, so the loop above has covered both the
    // stored and the deflated path.
    EXPECT_FALSE(entries[2].deflated);
    EXPECT_TRUE(entries[1].deflated);
    EXPECT_TRUE(m_log.Lines().empty());
}

TEST_F(ZipFileTest, AnEmptyPackHasNoEntries)
{
    std::vector<ZipFile::Entry> entries;
    // Having no entries is a success, not an error.
    EXPECT_TRUE(Read("empty.vpak", entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(ZipFileTest, RefusesThePackAndLogsItsPathWhenARuleOfTheWholePackBreaks)
{
    const struct
    {
        const char* pack;
        const char* reason;
    } cases[] = {
        {"encrypted.vpak", "encrypted"},       {"method.vpak", "compression method"},
        {"version.vpak", "newer zip version"}, {"comment.vpak", "archive comment"},
        {"cut.vpak", "central directory"},     {"missing.vpak", "cannot be opened"},
    };
    for (const auto& c : cases) {
        std::vector<ZipFile::Entry> entries;
        EXPECT_FALSE(Read(c.pack, entries)) << c.pack;
        // The capture lives through the whole loop, so the path is what ties the expected text to
        // this pack and not to an earlier one.
        EXPECT_TRUE(m_log.Has({PackPath(c.pack), c.reason})) << c.pack;
    }
}

TEST_F(ZipFileTest, LeavesOutUnsafeOrInconsistentEntriesAndKeepsTheRest)
{
    std::vector<ZipFile::Entry> entries;
    ASSERT_TRUE(Read("badentries.vpak", entries));
    // The survivors keep their directory order although entries around them were dropped.
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"ok.txt", "Sub/fine.txt"}));
    const struct
    {
        // The quotes are part of the text looked for: the bare text ../evil.txt also occurs within
        // Sub/../../evil.txt, so without them one case could pass for the other.
        const char* name;
        const char* reason;
    } skipped[] = {
        {"'mismatch.txt'", "sizes differ"},
        {"'../evil.txt'", "unsafe name"},
        {"'Sub/../../evil.txt'", "unsafe name"},
        {"'Sub//double.txt'", "unsafe name"},
        {"'back\\slash.txt'", "unsafe name"},
        {"'c:drive.txt'", "unsafe name"},
        {"'bell?.txt'", "unsafe name"},
        {"'nul?.txt'", "unsafe name"},
        {"'pastend.txt'", "local header outside"},
        {"'datapast.txt'", "data outside"},
        {"'huge.bin'", "too large"},
    };
    for (const auto& s : skipped)
        EXPECT_TRUE(m_log.Has({PackPath("badentries.vpak"), s.name, s.reason})) << s.name;
    std::shared_ptr<uint8_t[]> bytes;
    // Reading an entry after the skipped ones shows that leaving entries out does not disturb the
    // data positions of the rest.
    ASSERT_TRUE(m_zip.ReadEntry(entries[1], bytes));
    EXPECT_EQ(Text(bytes, entries[1].uncompressedSize), "stored notes\n");
}

TEST_F(ZipFileTest, AnEntryThatDoesNotInflateReadsAsFailureAndLeavesTheOutputAlone)
{
    std::vector<ZipFile::Entry> entries;
    ASSERT_TRUE(Read("corrupt.vpak", entries));
    // The entry is still listed, because the directory read does not notice the broken data; only
    // ReadEntry does.
    ASSERT_EQ(entries.size(), 1u);
    std::shared_ptr<uint8_t[]> bytes;
    EXPECT_FALSE(m_zip.ReadEntry(entries[0], bytes));
    // The pointer started out null, so a null here means the failed read assigned nothing.
    EXPECT_EQ(bytes, nullptr);
}

} // namespace
} // namespace vek
