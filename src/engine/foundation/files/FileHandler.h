#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {

class ByteBuffer;

// The engine's file access over two roots: root 0, the read-only content (the bundle folder, the
// non-empty subfolders of the "DLC" folder beside it, and the packs and ".z" files in them, all through one
// FileIndex), and root 1, the per-user writable folder. Paths are '/'-separated and relative to a root;
// absolute paths and ".." segments are refused on every root (logged; reads give 0 bytes, writes false).
//
// Threads: Init runs once on the main thread before any other call and before the worker thread starts;
// afterwards every operation may be called from any thread.
class FileHandler
{
public:
    enum RootPath : int
    {
        kBundle = 0,
        kUserData = 1,
    };

    // Sets both root folders (device paths, chosen by the platform), drops any earlier index and DLC
    // names, removes the temporaries interrupted writes left in the user-data folder, then runs ScanBundle.
    // The user-data folder need not exist yet.
    static void Init(const std::string& bundleFolder, const std::string& userDataFolder);
    // Indexes every file below the bundle folder as pack 0, then runs ScanDLC.
    static void ScanBundle();
    // Indexes each non-empty subfolder of the "DLC" folder beside the bundle, in byte order of their names,
    // as packs 1, 2, ...; their files replace the bundle's files of the same paths.
    static void ScanDLC();

    static std::string GetFullPath(const std::string& path, int root);
    // "DLC/" + folder name of every mounted DLC folder; the first is pack 1.
    static std::vector<const_string_ref> GetDLCNames();

    // Root 0: the path is indexed; other roots: a file or folder exists there.
    static bool FileExists(const std::string& path, int root);
    // Appends the matching files below `folder` (root 0: file names matched; other roots: paths relative to
    // the folder matched, listed in byte order) and returns how many were appended. `noDescent` keeps out
    // of subfolders.
    static size_t FindFiles(const std::string& folder, const char* pattern, std::vector<std::string>& out,
                            bool noDescent, int root);
    // Reads the whole file (a ".z" file of root 0 uncompressed) into a new array and returns its byte
    // count; 0 when it is missing or cannot be read, and `out` is then untouched. With `required` a missing
    // file throws CheckReleaseError: "File missing in bundle: <path>" (root 0, not indexed) or "Could not
    // open file: <full path>".
    static size_t ReadFile(const std::string& path, std::shared_ptr<uint8_t[]>& out, int root, bool required);
    // The bytes the file takes where it is stored (a ".z" file: its compressed size, which bounds nothing
    // of what it unpacks to), so readers can refuse a file over their cap before reading it; none when the
    // file is missing.
    static std::optional<uint64_t> GetStoredSize(const std::string& path, int root);

    // Replaces the whole file atomically (a synced temporary file renamed over it), creating its folders.
    // False on root 0 and on any write or sync error; the old file is then intact.
    static bool WriteFile(const std::string& path, const void* data, size_t size, int root);
    static bool WriteBuffer(const std::string& path, const ByteBuffer& buffer, int root);
    // Creates the folder with its missing parents; true when it exists afterwards. False on root 0.
    static bool CreateDirectory(const std::string& folder, int root);
    // Removes the file or folder; true when something was removed. False on root 0 and for the root itself.
    static bool DeleteFile(const std::string& path, int root);
    // Moves the file within the root, replacing `to`; false when nothing was moved. False on root 0.
    static bool RenameFile(const std::string& from, const std::string& to, int root);
    // 1 when the calling thread's last WriteFile succeeded (or it wrote nothing yet), 0 when it failed.
    // Writes complete before they return here, so the result is never above 1.
    static int GetSaveResult();

    // The file as text; `out` is replaced only when bytes were read. Returns the byte count.
    static size_t ReadFileToString(const std::string& path, std::string& out, int root);
    // The file split into lines, without the empty line after a final line end; `out` is replaced only
    // when bytes were read. Returns the byte count.
    static size_t ReadLines(const std::string& path, std::vector<std::string>& out, int root, bool required);
    static bool WriteStringToFile(const std::string& path, const std::string& text, int root);
};

// Fired with (save id, success) when a save completes later than its write; never fired here, since
// writes complete at once. The event guards its handler list itself.
Event<int, bool>& GetSaveStatusListeners();

} // namespace vek
