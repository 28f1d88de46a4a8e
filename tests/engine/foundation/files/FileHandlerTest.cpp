/*
 * Runs a static file layer against real folders: a test lays out loose files, compressed files and
 * packs in a temporary folder, calls Init, then reads, lists, writes or deletes through one of two
 * roots. Bundle content has to be on disk before Init, because bundle paths are looked up in what
 * Init gathered, while user data is looked up on disk at the time of the call. The handler's state
 * is static, so every test calls Init again to point it at its own folders. Outcomes are checked
 * through the handler and, after writes and refusals, directly on disk as well.
 */
#include "engine/foundation/files/FileHandler.h"

#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/settings/CheckReleaseError.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Fixture files are found from VEK_SOURCE_DIR, not from a path relative to the working directory
// of the test run.
std::string Fixture(const std::string& name)
{
    return std::string(VEK_SOURCE_DIR) + "/tests/engine/foundation/data/packs/" + name;
}

// A count of zero or less gives an empty string, since the loop body then does not run.
std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Has to match the bytes stored inside good.vpak, final line end included, so changing that
// fixture means changing this text too.
const std::string kPackActors = "<Actors source=\"pack\"/>\n";
const std::string kOverrideActors = "<Actors source=\"override\"/>\n";
// The unpacked content of actors.xml.z: eight lines of 21 bytes, 168 bytes in all.
const std::string kZActors = Repeat("<Actors source=\"z\"/>\n", 8);

// Content in <temp>/content/Bundle with the DLC folder beside it; user data in <temp>/user/data, which
// does not exist until something is written.
class FileHandlerTest : public ::testing::Test
{
protected:
    // Called by the tests themselves and not from SetUp, because a test has to put its bundle and
    // DLC files in place first. Files added to the bundle after this call would not be found.
    void Init() { FileHandler::Init(m_temp / "content/Bundle", m_temp / "user/data"); }

    // The bytes read, or nothing when the read delivered 0 bytes (the output must then be untouched).
    std::optional<std::string> Read(const std::string& path, int root)
    {
        std::shared_ptr<uint8_t[]> bytes;
        // Passing false makes a failed read come back as 0 bytes instead of an exception.
        const size_t size = FileHandler::ReadFile(path, bytes, root, false);
        // An empty file and a failed read look the same here, as both deliver 0 bytes. Tests that
        // need the difference ask FileExists too: Packs/Definitions/empty.xml reads as nothing and
        // still exists.
        if (size == 0) {
            EXPECT_EQ(bytes, nullptr) << path;
            return std::nullopt;
        }
        // The size is passed along because the buffer is raw bytes: content may hold null bytes
        // and need not end with one.
        return std::string(reinterpret_cast<const char*>(bytes.get()), size);
    }
    // The message of the check error a required read throws, or "" when it throws none.
    std::string RequiredReadError(const std::string& path, int root)
    {
        // The size returned by the read is ignored, since only the exception matters. An exception
        // of another type is not caught here and fails the test that called.
        std::shared_ptr<uint8_t[]> bytes;
        try {
            FileHandler::ReadFile(path, bytes, root, true);
        } catch (const CheckReleaseError& error) {
            return error.what();
        }
        return "";
    }
    // Lists files and folders directly below the given folder, hidden names included, so a
    // temporary file left by a write shows up in an exact comparison. A folder that does not exist
    // makes the iterator throw.
    std::vector<std::string> FolderEntries(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_temp / relative))
            names.push_back(entry.path().filename().string());
        // The directory iterator promises no order, so without sorting the comparisons would
        // depend on the file system.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Test fixtures are constructed anew for each test, so the tests do not share a folder object.
    test::TempFolder m_temp;
};

// Reading and existence are checked separately because they can differ: a file whose content is
// broken is still indexed, yet reads as nothing. The table also fixes the naming: the .z ending is
// dropped from the path, and pack entries appear below the folder that holds the pack. The entry
// Definitions/actors.xml of Packs/good.vpak is thus read as Packs/Definitions/actors.xml, while
// neither the pack nor the .z file is known under its own name.
TEST_F(FileHandlerTest, ReadsLooseFilesCompressedFilesAndPackEntriesOfTheBundle)
{
    m_temp.Write("content/Bundle/Definitions/loose.xml", "<Loose/>");
    m_temp.Copy(Fixture("actors.xml.z"), "content/Bundle/Foo/bar.xml.z");
    m_temp.Copy(Fixture("broken.xml.z"), "content/Bundle/Foo/broken.xml.z");
    m_temp.Copy(Fixture("good.vpak"), "content/Bundle/Packs/good.vpak");
    m_temp.Copy(Fixture("corrupt.vpak"), "content/Bundle/Corrupt/corrupt.vpak");
    Init();
    const struct
    {
        const char* path;
        bool indexed;
        // No value means the read must deliver 0 bytes, whether the path is unknown, the content
        // is broken or the file is empty.
        std::optional<std::string> expected;
    } cases[] = {
        {"Definitions/loose.xml", true, "<Loose/>"},
        {"Foo/bar.xml", true, kZActors},
        {"Foo/bar.xml.z", false, std::nullopt},
        {"Foo/broken.xml", true, std::nullopt},
        {"Packs/Definitions/actors.xml", true, kPackActors},
        {"Packs/Definitions/notes.txt", true, "stored notes\n"},
        {"Packs/Definitions/empty.xml", true, std::nullopt},
        {"Packs/good.vpak", false, std::nullopt},
        {"Corrupt/broken.xml", true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.path, FileHandler::kBundle), c.expected) << c.path;
        EXPECT_EQ(FileHandler::FileExists(c.path, FileHandler::kBundle), c.indexed) << c.path;
    }
}

TEST_F(FileHandlerTest, DlcFoldersMountInNameOrderOnlyWhenTheyHoldFilesAndOverrideTheBundle)
{
    m_temp.Write("content/Bundle/Definitions/actors.xml", "bundle actors");
    m_temp.Copy(Fixture("good.vpak"), "content/Bundle/Packs/good.vpak");
    m_temp.Write("content/Bundle/Config/x.cfg", "bundle x");
    m_temp.Write("content/Bundle/Config/y.cfg", "bundle y");
    // Neither A, which is empty, nor AA, which holds just an empty folder, may appear among the
    // DLC names. It takes a file, not a mere subfolder, for a DLC to mount.
    fs::create_directories(m_temp / "content/DLC/A");
    fs::create_directories(m_temp / "content/DLC/AA/Empty");
    // The same pack is placed twice to meet two different opponents. At the top of C its
    // Definitions/actors.xml competes with the bundle's loose file and loses; below C/Packs the
    // entry becomes Packs/Definitions/actors.xml, competes with an entry of good.vpak and wins.
    m_temp.Copy(Fixture("override.vpak"), "content/DLC/C/override.vpak");
    m_temp.Copy(Fixture("override.vpak"), "content/DLC/C/Packs/override.vpak");
    m_temp.Write("content/DLC/C/Config/x.cfg", "C x");
    // B is written after C, so a result that followed creation order would let B's x.cfg win. By
    // name C comes later, and its "C x" is expected.
    m_temp.Write("content/DLC/B/Config/x.cfg", "B x");
    m_temp.Write("content/DLC/B/Config/y.cfg", "B y");
    // A plain file beside the DLC folders must give neither a DLC name nor a path, which the name
    // list and the last check of this test cover.
    m_temp.Write("content/DLC/notes.txt", "not a folder");
    Init();

    std::vector<std::string> names;
    for (const const_string_ref name : FileHandler::GetDLCNames())
        names.push_back(name.str());
    // The names carry the DLC/ prefix and come in mount order, so the later one wins where both
    // hold the same loose file.
    EXPECT_EQ(names, (std::vector<std::string>{"DLC/B", "DLC/C"}));
    const struct
    {
        const char* path;
        const char* expected;
        const char* why;
    } cases[] = {
        {"Config/y.cfg", "B y", "a DLC's loose file replaces the bundle's"},
        {"Config/x.cfg", "C x", "a later DLC replaces an earlier one"},
        {"Definitions/actors.xml", "bundle actors", "a DLC's pack entry never hides a loose file"},
        {"Packs/Definitions/actors.xml", "<Actors source=\"override\"/>\n",
         "a DLC's pack entry replaces the bundle's"},
        {"Packs/Definitions/notes.txt", "stored notes\n", "what the DLC does not replace stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.path, FileHandler::kBundle).value_or("<none>"), c.expected) << c.why;
    // The file in the DLC folder itself must not become reachable through the bundle root either.
    EXPECT_FALSE(FileHandler::FileExists("notes.txt", FileHandler::kBundle));
}

// The messages tell two stages apart. A bundle path absent from the index is reported with its
// relative path, while a file that fails to open is reported with its full host path. User data
// has no index stage here, so a missing file there gives the second kind.
TEST_F(FileHandlerTest, MissingFilesReadAsNothingOrThrowTheirMessageWhenRequired)
{
    m_temp.Write("content/Bundle/gone.xml", "soon deleted");
    Init();
    // Deleting after Init leaves the path in the index, so the lookup succeeds and the failure
    // comes from opening the file.
    fs::remove(m_temp / "content/Bundle/gone.xml");
    const struct
    {
        const char* path;
        int root;
        std::string message;
    } cases[] = {
        {"Definitions/none.xml", FileHandler::kBundle, "File missing in bundle: Definitions/none.xml"},
        {"gone.xml", FileHandler::kBundle, "Could not open file: " + (m_temp / "content/Bundle/gone.xml")},
        {"none.sav", FileHandler::kUserData, "Could not open file: " + (m_temp / "user/data/none.sav")},
    };
    for (const auto& c : cases) {
        // The same path is read both ways: quietly as optional, then as required. An empty string
        // from RequiredReadError would mean nothing was thrown, and it matches none of the
        // messages.
        EXPECT_EQ(Read(c.path, c.root), std::nullopt) << c.path;
        EXPECT_EQ(RequiredReadError(c.path, c.root), c.message);
    }
}

TEST_F(FileHandlerTest, AFileThatIsThereButCannotBeReadIsLoggedAMissingOneIsNot)
{
    Init();
    // A folder in the file's place fails to read even for a privileged user, whereas removed
    // permissions would not stop one.
    fs::create_directories(m_temp / "user/data/controls.cfg"); // there, but no file to read
    // The capture has to exist before the two reads, or their log lines would be missed.
    test::LogCapture log(LogChannel::kFiles);
    EXPECT_EQ(Read("controls.cfg", FileHandler::kUserData), std::nullopt);
    EXPECT_EQ(Read("progress.dat", FileHandler::kUserData), std::nullopt);
    EXPECT_TRUE(log.Has({"Could not open", "controls.cfg"}));
    EXPECT_FALSE(log.Has({"progress.dat"}));
}

TEST_F(FileHandlerTest, SpecialFilesAreRefusedWithoutBlocking)
{
    // A pipe blocks whoever opens it for reading until a writer comes; no root may hand one out.
    const std::vector<std::string> pipes = {m_temp / "content/Bundle/Definitions/pipe.xml",
                                            m_temp / "content/Bundle/pipe.zip",
                                            m_temp / "user/data/pipe.cfg"};
    for (const std::string& pipe : pipes) {
        fs::create_directories(fs::path(pipe).parent_path());
        // Without the pipe there would be nothing to block on and the checks below would pass for
        // the wrong reason, so a failure here ends the test.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    }
    // Init runs on the second thread together with the reads and the listing, because it goes
    // through the bundle as well and could block on a pipe itself. The main thread stays free to
    // keep time.
    auto reads = std::async(std::launch::async, [this] {
        Init();
        std::vector<std::string> listed;
        FileHandler::FindFiles("", "*", listed, false, FileHandler::kBundle);
        return std::make_tuple(Read("Definitions/pipe.xml", FileHandler::kBundle),
                               Read("pipe.cfg", FileHandler::kUserData), listed);
    });
    // Should a read block, writers release it so the test fails instead of hanging.
    while (reads.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "a read blocked on a pipe";
        for (const std::string& pipe : pipes) {
            // With O_NONBLOCK, opening a pipe that has no reader fails at once. Without it this
            // thread would hang on the first pipe nobody is reading.
            const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
    }
    const auto [bundleRead, userRead, listed] = reads.get();
    EXPECT_EQ(bundleRead, std::nullopt);
    EXPECT_EQ(userRead, std::nullopt);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(listed.empty()) << listed.front();
}

// Results are expected in byte order of the whole path, not in the order of writing. Capitals sort
// before small letters, so Saves/Old/c.dat comes ahead of Saves/a.dat, and
// Audio/Sub/sounds_deep.xml ahead of Audio/sounds_extra.xml. The folder may be given with or
// without a final slash, and a missing folder gives no results and no error.
TEST_F(FileHandlerTest, FindsFilesByWildcardWithAndWithoutDescending)
{
    m_temp.Write("content/Bundle/Audio/sounds_extra.xml", "x");
    m_temp.Write("content/Bundle/Audio/sounds.xml", "x");
    m_temp.Write("content/Bundle/Audio/Sub/sounds_deep.xml", "x");
    m_temp.Write("user/data/Saves/b.dat", "x");
    m_temp.Write("user/data/Saves/a.dat", "x");
    m_temp.Write("user/data/Saves/Old/c.dat", "x");
    m_temp.Write("user/data/Saves/a.txt", "x");
    Init();
    const struct
    {
        const char* folder;
        const char* pattern;
        // True keeps the search in the folder itself, the opposite sense of the recursive flag in
        // FileIndex::FindIndexedFiles.
        bool noDescent;
        int root;
        std::vector<std::string> expected;
    } cases[] = {
        {"Audio", "sounds_*.xml", true, FileHandler::kBundle, {"Audio/sounds_extra.xml"}},
        {"Audio/",
         "sounds_*.xml",
         false,
         FileHandler::kBundle,
         {"Audio/Sub/sounds_deep.xml", "Audio/sounds_extra.xml"}},
        {"Saves", "*.dat", true, FileHandler::kUserData, {"Saves/a.dat", "Saves/b.dat"}},
        {"Saves", "*.dat", false, FileHandler::kUserData, {"Saves/Old/c.dat", "Saves/a.dat", "Saves/b.dat"}},
        {"Missing", "*", false, FileHandler::kUserData, {}},
    };
    for (const auto& c : cases) {
        // The entry put in beforehand shows that results are appended to the caller's list. The
        // returned count covers just the new ones, so it is compared with the expected size before
        // this entry is removed.
        std::vector<std::string> found = {"kept"};
        EXPECT_EQ(FileHandler::FindFiles(c.folder, c.pattern, found, c.noDescent, c.root), c.expected.size());
        found.erase(found.begin());
        EXPECT_EQ(found, c.expected) << c.folder << " " << c.pattern;
    }
}

TEST_F(FileHandlerTest, WritingCreatesTheUserFolderAndReplacesTheOldFileLeavingNoTemporaryFile)
{
    Init();
    // Init alone must not create the user folder; the first write does.
    ASSERT_FALSE(fs::exists(m_temp / "user/data"));
    EXPECT_TRUE(FileHandler::WriteStringToFile("savegame_001.dat", "first", FileHandler::kUserData));
    // Writing the same name again has to replace the content completely, which the later
    // comparison with "second" shows.
    EXPECT_TRUE(FileHandler::WriteStringToFile("savegame_001.dat", "second", FileHandler::kUserData));
    // An empty text still makes a file, and both missing parent folders are created on the way.
    EXPECT_TRUE(FileHandler::WriteStringToFile("Deep/Folder/file.bin", "", FileHandler::kUserData));
    EXPECT_EQ(FileHandler::GetSaveResult(), 1);
    EXPECT_EQ(m_temp.Read("user/data/savegame_001.dat"), "second");
    // The exact listing is what proves that no temporary file stayed behind, as one more name
    // would break the comparison.
    EXPECT_EQ(FolderEntries("user/data"), (std::vector<std::string>{"Deep", "savegame_001.dat"}));
    EXPECT_EQ(FolderEntries("user/data/Deep/Folder"), (std::vector<std::string>{"file.bin"}));
}

TEST_F(FileHandlerTest, NamesOfFullLengthCanBeWrittenAndTemporariesNeverShow)
{
    // Left by a crash during a write, in the folder and below it.
    const std::string stale = std::string(kAtomicWriteTemporaryPrefix) + "a1B2c3";
    m_temp.Write("user/data/" + stale, "half a save");
    m_temp.Write("user/data/Profiles/" + stale, "half a profile");
    m_temp.Write("user/data/" + stale + "x", "not a temporary");
    // Shows that a leading dot alone does not hide a file, as this one has to appear in the
    // listing.
    m_temp.Write("user/data/Profiles/.keep", "");
    Init();
    // Init clears leftovers from the user folder and from the folders below it.
    EXPECT_FALSE(fs::exists(m_temp / ("user/data/" + stale)));
    EXPECT_FALSE(fs::exists(m_temp / ("user/data/Profiles/" + stale)));

    // At this length nothing can be added to the name, so a temporary file named after its target
    // plus a suffix could not be created. The temporary name therefore has to be independent of
    // the target's.
    const std::string longest(255, 'n'); // the longest name the system allows
    EXPECT_TRUE(FileHandler::WriteStringToFile(longest, "saved", FileHandler::kUserData));
    EXPECT_EQ(m_temp.Read("user/data/" + longest), "saved");

    // One that appears while the program runs is left out of listings.
    m_temp.Write("user/data/" + stale, "being written");
    std::vector<std::string> listed;
    FileHandler::FindFiles("", "*", listed, false, FileHandler::kUserData);
    EXPECT_EQ(listed, (std::vector<std::string>{stale + "x", "Profiles/.keep", longest}));
}

TEST_F(FileHandlerTest, AWriteThatFailsHalfwayKeepsTheOldFileAndReportsTheSaveAsFailed)
{
    Init();
    ASSERT_TRUE(FileHandler::WriteStringToFile("savegame_001.dat", "old save", FileHandler::kUserData));
    ASSERT_EQ(FileHandler::GetSaveResult(), 1);

    // Files may grow to 64 bytes only: the temporary file's write fails partway.
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that the code under test can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = original;
    // Only the soft limit is lowered. The hard limit stays as it was, so the original value can be
    // set again without special rights.
    limited.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // 4096 bytes against a limit of 64 make sure the write cannot complete.
    const bool written =
        FileHandler::WriteStringToFile("savegame_001.dat", std::string(4096, 'n'), FileHandler::kUserData);
    // The limit holds for every file the process writes, so it is lifted before the first check;
    // test output sent to a file could otherwise be cut off too.
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileHandler::GetSaveResult(), 0);
    // The old content survives because the new bytes go to a temporary file first, and that file
    // takes the old one's place only after it is complete.
    EXPECT_EQ(m_temp.Read("user/data/savegame_001.dat"), "old save");
    EXPECT_EQ(FolderEntries("user/data"), (std::vector<std::string>{"savegame_001.dat"}));
    // A failure must not stick: the next good write goes through and turns the save result from 0
    // back to 1.
    ASSERT_TRUE(FileHandler::WriteStringToFile("savegame_001.dat", "new save", FileHandler::kUserData));
    EXPECT_EQ(FileHandler::GetSaveResult(), 1);
}

// The three targets fail for different reasons: the bundle is read-only, Folder is a folder and
// cannot be replaced by a file, and plain.txt is a file and cannot serve as a parent folder.
TEST_F(FileHandlerTest, WritesThatCannotHappenFailWithoutTouchingAnything)
{
    m_temp.Write("content/Bundle/Definitions/actors.xml", "bundle");
    m_temp.Write("user/data/Folder/inside.txt", "kept");
    m_temp.Write("user/data/plain.txt", "a file");
    Init();
    const struct
    {
        const char* path;
        int root;
    } cases[] = {
        {"Definitions/actors.xml", FileHandler::kBundle},
        {"Folder", FileHandler::kUserData},
        {"plain.txt/child.txt", FileHandler::kUserData},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(FileHandler::WriteStringToFile(c.path, "new", c.root)) << c.path;
        EXPECT_EQ(FileHandler::GetSaveResult(), 0) << c.path;
    }
    // Deleting and creating folders are refused on the bundle like writing, even though the file
    // named here exists.
    EXPECT_FALSE(FileHandler::DeleteFile("Definitions/actors.xml", FileHandler::kBundle));
    EXPECT_FALSE(FileHandler::CreateDirectory("Definitions/New", FileHandler::kBundle));
    EXPECT_EQ(m_temp.Read("content/Bundle/Definitions/actors.xml"), "bundle");
    EXPECT_FALSE(fs::exists(m_temp / "content/Bundle/Definitions/New"));
    EXPECT_EQ(m_temp.Read("user/data/Folder/inside.txt"), "kept");
    // Besides the untouched entries, this shows that the refused writes left no temporary file
    // behind.
    EXPECT_EQ(FolderEntries("user/data"), (std::vector<std::string>{"Folder", "plain.txt"}));
}

TEST_F(FileHandlerTest, PathsOutsideTheirRootAreRefusedOnEveryRoot)
{
    // Files are placed exactly where ../outside.txt leads from both roots, so a refusal cannot be
    // mistaken for a file that is simply missing.
    m_temp.Write("user/outside.txt", "outside");
    m_temp.Write("content/outside.txt", "outside");
    m_temp.Write("user/data/inside.txt", "inside");
    Init();
    // Covers climbing out directly, climbing out through a subfolder, an absolute path, a path
    // that resolves to the root itself, and an embedded null byte. The last one needs its length
    // of 12 (ten characters, the null and the x), since without it the string would end at the
    // null and name the valid inside.txt.
    const std::vector<std::string> refused = {"../outside.txt", "Sub/../../outside.txt", "/etc/hostname",
                                              "inside.txt/..", std::string("inside.txt\0x", 12)};
    for (const std::string& path : refused) {
        for (const int root : {int(FileHandler::kBundle), int(FileHandler::kUserData)}) {
            EXPECT_EQ(Read(path, root), std::nullopt) << path;
            // The text from what() ends at the first null byte, so c_str() cuts the expected
            // message at the same place.
            EXPECT_EQ(RequiredReadError(path, root), ("Invalid file path: " + path).c_str());
            EXPECT_FALSE(FileHandler::FileExists(path, root)) << path;
            EXPECT_FALSE(FileHandler::WriteStringToFile(path, "x", root)) << path;
            EXPECT_FALSE(FileHandler::DeleteFile(path, root)) << path;
            // Both directions are tried, as a bad path is as harmful as the target of a rename as
            // it is as the source.
            EXPECT_FALSE(FileHandler::RenameFile("inside.txt", path, root)) << path;
            EXPECT_FALSE(FileHandler::RenameFile(path, "moved.txt", root)) << path;
        }
    }
    // These names all mean the root itself, and since deleting a folder takes its content along,
    // accepting one would wipe the user's data.
    for (const char* root : {"", ".", "./"})
        EXPECT_FALSE(FileHandler::DeleteFile(root, FileHandler::kUserData)) << "'" << root << "'";
    EXPECT_EQ(m_temp.Read("user/outside.txt"), "outside");
    EXPECT_EQ(m_temp.Read("content/outside.txt"), "outside");
    EXPECT_EQ(m_temp.Read("user/data/inside.txt"), "inside");
}

// The steps build on one another, so their order matters: a.dat is created, moved away under
// another name, moved back and deleted, and each check relies on the state left by the step
// before.
TEST_F(FileHandlerTest, UserFoldersAndFilesCanBeCreatedCheckedAndDeleted)
{
    Init();
    EXPECT_TRUE(FileHandler::CreateDirectory("Saves/Old", FileHandler::kUserData));
    EXPECT_TRUE(FileHandler::CreateDirectory("Saves/Old", FileHandler::kUserData))
        << "an existing folder is fine";
    EXPECT_TRUE(FileHandler::FileExists("Saves", FileHandler::kUserData));
    ASSERT_TRUE(FileHandler::WriteStringToFile("Saves/Old/a.dat", "a", FileHandler::kUserData));
    EXPECT_TRUE(FileHandler::FileExists("Saves/Old/a.dat", FileHandler::kUserData));
    EXPECT_TRUE(FileHandler::RenameFile("Saves/Old/a.dat", "Saves/a.dat.broken", FileHandler::kUserData));
    EXPECT_FALSE(FileHandler::FileExists("Saves/Old/a.dat", FileHandler::kUserData));
    // The file was moved away two steps earlier, so a rename from the old name has no source and
    // must report failure.
    EXPECT_FALSE(FileHandler::RenameFile("Saves/Old/a.dat", "Saves/b.dat", FileHandler::kUserData));
    EXPECT_FALSE(FileHandler::RenameFile("Definitions/actors.xml", "b.xml", FileHandler::kBundle));
    ASSERT_TRUE(FileHandler::RenameFile("Saves/a.dat.broken", "Saves/Old/a.dat", FileHandler::kUserData));
    EXPECT_TRUE(FileHandler::DeleteFile("Saves/Old/a.dat", FileHandler::kUserData));
    // A second delete finds nothing and returns false, so the result tells whether something was
    // removed.
    EXPECT_FALSE(FileHandler::DeleteFile("Saves/Old/a.dat", FileHandler::kUserData));
    // Saves still contains the folder Old at this point, so deleting a folder has to include what
    // is below it.
    EXPECT_TRUE(FileHandler::DeleteFile("Saves", FileHandler::kUserData));
    EXPECT_FALSE(FileHandler::FileExists("Saves", FileHandler::kUserData));
}

// Both "\r\n" and a lone "\r" end a line. Only the empty piece after the final line end is
// dropped: "a\n\n" splits into "a", "" and "", and gives the two lines "a" and "".
TEST_F(FileHandlerTest, ReadsLinesWithoutTheEmptyLineAfterAFinalLineEnd)
{
    const struct
    {
        const char* name;
        // A null text stands for a file that is not written at all, so the read fails.
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"crlf.txt", "a = 1\r\nb = 2\r\n", {"a = 1", "b = 2"}},
        {"two.txt", "a\n\n", {"a", ""}},
        {"open.txt", "x\ry", {"x", "y"}},
        {"missing.txt", nullptr, {"untouched"}},
    };
    for (const auto& c : cases) {
        if (c.text)
            m_temp.Write(std::string("content/Bundle/") + c.name, c.text);
    }
    Init();
    for (const auto& c : cases) {
        // The starting value shows both outcomes: a successful read replaces the list, and a
        // failed one leaves it alone.
        std::vector<std::string> lines = {"untouched"};
        const size_t size = FileHandler::ReadLines(c.name, lines, FileHandler::kBundle, false);
        // The return value is the file's size in bytes, not the number of lines: crlf.txt gives 14
        // for its two lines, line ends included.
        EXPECT_EQ(size, c.text ? std::string(c.text).size() : 0u) << c.name;
        EXPECT_EQ(lines, c.expected) << c.name;
        std::string text = "untouched";
        // Reading into a string keeps the line ends as they are and likewise leaves the caller's
        // text alone when the file is missing.
        FileHandler::ReadFileToString(c.name, text, FileHandler::kBundle);
        EXPECT_EQ(text, c.text ? c.text : "untouched") << c.name;
    }
}

} // namespace
} // namespace vek
