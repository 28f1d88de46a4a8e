/*
 * Serves reads, listings and writes over the content root and the user-data root. Init sets the
 * roots and fills the index; after that, content lookups go through the index, while user-data
 * calls go straight to the file system. Reading, listing and changing calls first check that the
 * path stays inside its root, then join it to the root folder. Content reads end either in a
 * device file or in a pack entry, depending on the record found. Changing calls refuse the content
 * root, and writes leave their result in a per-thread flag.
 */
#include "engine/foundation/files/FileHandler.h"

#include "engine/foundation/files/AtomicFileWrite.h"
#include "engine/foundation/containers/ByteBuffer.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/Decompress.h"
#include "engine/foundation/files/FileIndex.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/text/StringUtils.h"
#include "engine/foundation/files/ZipFileSourceFopen.h"

#include <boost/format.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr int kRootCount = 2;

// The process-wide state behind the static methods. It has no lock: the scans change it during
// launch, and later calls just read it.
struct FileState
{
    std::array<std::string, kRootCount> roots;
    std::unique_ptr<FileIndex> index = std::make_unique<FileIndex>();
    // The name at position i belongs to pack i + 1, since pack 0 is the bundle.
    std::vector<const_string_ref> dlcNames;
};

FileState& State()
{
    // Built on the first call, so it does not depend on the initialization order of other globals.
    static FileState state;
    return state;
}

// One flag per thread, so a write on a worker cannot change the result another thread is about to
// query.
thread_local bool t_lastWriteSucceeded = true;

void LogWarning(const boost::format& message)
{
    LogHandler::Log(LogChannel::kFiles, LogHandler::kWarning, message.str());
}

// Checks the range before indexing the array and fails when Init has not yet supplied a folder, so
// an empty root can never turn a relative path into one below the working directory.
const std::string& RootFolder(int root)
{
    VEK_CHECK(root >= 0 && root < kRootCount, (boost::format("Invalid file root %1%") % root).str());
    const std::string& folder = State().roots[root];
    VEK_CHECK(!folder.empty(), "File roots are not set");
    return folder;
}

// Relative, no NUL, no ".." segment; unless `rootAllowed`, it must name something below the root.
bool IsInsideRoot(std::string_view path, bool rootAllowed)
{
    bool namesItem = false;
    if (!path.empty() && path.front() == '/')
        return false;
    if (path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Walks the segments between slashes. "a/../b" yields "a", then "..", and is refused, while
    // "a..b" is one ordinary segment and passes. The <= gives an empty path or a trailing slash
    // one last empty segment, which names nothing.
    while (start <= path.size()) {
        // Without a further slash find returns npos, which min turns into the path's end.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..")
            return false;
        namesItem = namesItem || (!segment.empty() && segment != ".");
        start = end + 1;
    }
    return rootAllowed || namesItem;
}

bool CheckPath(const std::string& path, bool rootAllowed)
{
    if (IsInsideRoot(path, rootAllowed))
        return true;
    LogWarning(boost::format("Refused file path '%1%': it must lie inside its root") % path);
    return false;
}

// Paths of the regular files below `folder` relative to it, in byte order; folders (also linked ones),
// special files (pipes, devices, sockets) and the temporaries of atomic writes are left out. Without
// `recursive` only the folder's own files.
std::vector<std::string> ListFiles(const std::string& folder, bool recursive)
{
    std::vector<std::string> files;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Separate from the iterator's error: an entry whose status cannot be read is skipped and
        // the listing goes on.
        std::error_code statusError;
        if (it->is_directory(statusError)) {
            if (!recursive)
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(statusError) && !IsAtomicWriteTemporary(it->path().filename().string()))
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    // A missing folder is an ordinary empty listing, for instance when no DLC folder exists. After
    // other errors the files found so far are still returned.
    if (error && error != std::errc::no_such_file_or_directory)
        LogWarning(boost::format("Could not list '%1%': %2%") % folder % error.message());
    // Directory order depends on the file system; sorting makes the indexing order, and so which
    // duplicate wins, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ListSubfolders(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code statusError;
        if (it->is_directory(statusError))
            names.push_back(it->path().filename().string());
    }
    // Pack numbers follow this order, so it has to be the same on each launch.
    std::sort(names.begin(), names.end());
    return names;
}

void AddContentFolder(const std::string& folder, int pack)
{
    // Both callbacks turn paths relative to this content folder into device paths. They copy the
    // folder string and so do not depend on the parameter's lifetime.
    FileIndex::PathMapper mapPath = [folder](const std::string& path) { return JoinPath(folder, path); };
    FileIndex::ZipFileSourceCreator createSource = [folder](const std::string& path, int) {
        return std::make_shared<ZipFileSourceFopen>(JoinPath(folder, path));
    };
    State().index->AddArchives(ListFiles(folder, true), mapPath, createSource, pack);
}

// Reads a whole regular file; `out` is replaced only when something was read. Opening does not wait (a pipe
// would block until a writer comes), and anything but a regular file is refused before it is read.
size_t ReadDeviceFile(const std::string& fullPath, bool compressed, std::shared_ptr<uint8_t[]>& out,
                      bool required)
{
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info
    {
    };
    // fstat runs only on a valid descriptor, and info is examined only after fstat succeeded.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A file that is there but cannot be read is worth a word; a missing one is an ordinary answer.
        if (fd >= 0 || errno != ENOENT)
            LogWarning(boost::format("Could not open '%1%'") % fullPath);
        if (fd >= 0)
            ::close(fd);
        VEK_CHECK(!required, "Could not open file: " + fullPath);
        return 0;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    // The extra byte keeps the array non-empty for a file of size 0; it is not part of the
    // returned count.
    std::shared_ptr<uint8_t[]> bytes = std::make_shared_for_overwrite<uint8_t[]>(size + 1);
    size_t done = 0;
    bool failed = false;
    // Reads up to the size seen at opening. If the file shrinks meanwhile, read returns 0 and the
    // shorter count stands; bytes appended later are not read.
    while (done < size) {
        const ssize_t count = ::read(fd, bytes.get() + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        failed = count < 0;
        if (count <= 0)
            break;
        done += static_cast<size_t>(count);
    }
    ::close(fd);
    // Part of a file read before an I/O error is no file at all.
    if (failed) {
        LogWarning(boost::format("Could not read '%1%'") % fullPath);
        VEK_CHECK(!required, "Could not open file: " + fullPath);
        return 0;
    }
    if (!compressed) {
        // An empty file returns 0 and leaves out alone, so callers cannot tell it from a missing
        // one by the count.
        if (done > 0)
            out = std::move(bytes);
        return done;
    }
    size_t length = 0;
    // UncompressBlock gets the bytes actually read, not the size from fstat. A block that does not
    // unpack gives 0 here even with required set.
    if (!UncompressBlock(out, length, bytes.get(), done)) {
        LogWarning(boost::format("Could not uncompress '%1%'") % fullPath);
        return 0;
    }
    return length;
}

} // namespace

void FileHandler::Init(const std::string& bundleFolder, const std::string& userDataFolder)
{
    FileState& state = State();
    // The roots come first because the scan below asks RootFolder for them. Replacing the index
    // invalidates record pointers obtained from the old one.
    state.roots = {bundleFolder, userDataFolder};
    state.index = std::make_unique<FileIndex>();
    state.dlcNames.clear();
    RemoveStaleAtomicWriteTemporaries(userDataFolder);
    ScanBundle();
}

void FileHandler::ScanBundle()
{
    // The bundle goes in before the DLC folders, because a later loose file replaces an earlier
    // one of the same path.
    AddContentFolder(RootFolder(kBundle), kBundle);
    ScanDLC();
}

void FileHandler::ScanDLC()
{
    FileState& state = State();
    state.dlcNames.clear();
    // Resolved purely as text: a bundle at "/app/bundle" gives "/app/bundle/../DLC" and then
    // "/app/DLC".
    const std::string dlcFolder = (fs::path(RootFolder(kBundle)) / "../DLC").lexically_normal().string();
    for (const std::string& name : ListSubfolders(dlcFolder)) {
        const std::string folder = JoinPath(dlcFolder, name);
        // An empty folder gets neither a name nor a number, so the numbering has no gaps.
        if (ListFiles(folder, true).empty())
            continue;
        state.dlcNames.emplace_back("DLC/" + name);
        // The name was just appended, so the size is this folder's pack number: 1 for the first.
        AddContentFolder(folder, static_cast<int>(state.dlcNames.size()));
    }
}

std::string FileHandler::GetFullPath(const std::string& path, int root)
{
    return JoinPath(RootFolder(root), path);
}

std::vector<const_string_ref> FileHandler::GetDLCNames()
{
    return State().dlcNames;
}

bool FileHandler::FileExists(const std::string& path, int root)
{
    if (!CheckPath(path, true))
        return false;
    // The index lookup covers files alone, so a content folder's path gives false here, unlike a
    // folder under the user-data root.
    if (root == kBundle)
        return State().index->FindIndexedFile(path) != nullptr;
    std::error_code error;
    return fs::exists(GetFullPath(path, root), error);
}

size_t FileHandler::FindFiles(const std::string& folder, const char* pattern, std::vector<std::string>& out,
                              bool noDescent, int root)
{
    if (!CheckPath(folder, true))
        return 0;
    // The caller's vector may already hold results; the difference in size counts just the new
    // ones.
    const size_t before = out.size();
    if (root == kBundle) {
        State().index->FindIndexedFiles(folder, pattern, !noDescent, out);
        return out.size() - before;
    }
    for (const std::string& relative : ListFiles(GetFullPath(folder, root), !noDescent)) {
        if (WildcardMatch(const_string_range(relative.c_str(), relative.size()), pattern))
            out.push_back(JoinPath(folder, relative));
    }
    return out.size() - before;
}

size_t FileHandler::ReadFile(const std::string& path, std::shared_ptr<uint8_t[]>& out, int root,
                             bool required)
{
    // The root itself is not a readable file, so paths such as "" or "." are refused here although
    // FindFiles accepts them.
    if (!CheckPath(path, false)) {
        VEK_CHECK(!required, "Invalid file path: " + path);
        return 0;
    }
    if (root != kBundle)
        return ReadDeviceFile(GetFullPath(path, root), false, out, required);
    const FileIndex::Record* record = State().index->FindIndexedFile(path);
    if (!record) {
        VEK_CHECK(!required, "File missing in bundle: " + path);
        return 0;
    }
    // The loose file is tried first, which is what lets it win when a pack entry shares its
    // record.
    if (!record->hostPath.empty())
        return ReadDeviceFile(record->hostPath, record->compressed, out, required);
    if (!record->entry.archive)
        return 0;
    // Unpacked into a local first, so a failed read leaves the caller's array as it was.
    std::shared_ptr<uint8_t[]> bytes;
    if (!record->entry.archive->ReadEntry(record->entry, bytes)) {
        LogWarning(boost::format("Could not read '%1%' from its pack") % path);
        return 0;
    }
    if (record->entry.uncompressedSize > 0)
        out = std::move(bytes);
    return record->entry.uncompressedSize;
}

std::optional<uint64_t> FileHandler::GetStoredSize(const std::string& path, int root)
{
    if (!CheckPath(path, false))
        return std::nullopt;
    std::error_code error;
    if (root != kBundle) {
        const auto size = std::filesystem::file_size(GetFullPath(path, root), error);
        return error ? std::nullopt : std::optional<uint64_t>(size);
    }
    const FileIndex::Record* record = State().index->FindIndexedFile(path);
    if (!record)
        return std::nullopt;
    // Same precedence as in ReadFile: a device path wins over a pack entry. For an entry the size
    // reported is the uncompressed one.
    if (record->hostPath.empty())
        return record->entry.archive ? std::optional<uint64_t>(record->entry.uncompressedSize) : std::nullopt;
    const auto size = std::filesystem::file_size(record->hostPath, error);
    return error ? std::nullopt : std::optional<uint64_t>(size);
}

bool FileHandler::WriteFile(const std::string& path, const void* data, size_t size, int root)
{
    // The order matters: the root and path are checked before any folder is created, and the
    // folder must exist before the temporary file is made in it. A failing step stops the rest.
    const bool written = root != kBundle && CheckPath(path, false) &&
                         CreateDirectory(GetDirectoryWithSlash(path), root) &&
                         WriteFileAtomically(GetFullPath(path, root), data, size);
    if (!written && root != kBundle)
        LogWarning(boost::format("Could not write '%1%'") % path);
    // Set on refusals too, so a write to the bundle root makes GetSaveResult return 0 although it
    // logs nothing here.
    t_lastWriteSucceeded = written;
    return written;
}

bool FileHandler::WriteBuffer(const std::string& path, const ByteBuffer& buffer, int root)
{
    return WriteFile(path, buffer.Data(), buffer.Size(), root);
}

bool FileHandler::CreateDirectory(const std::string& folder, int root)
{
    if (root == kBundle || !CheckPath(folder, true))
        return false;
    const std::string fullPath = GetFullPath(folder, root);
    std::error_code error;
    fs::create_directories(fullPath, error);
    // create_directories returns false for a folder that already exists, so the answer comes from
    // looking at the path afterwards. A regular file in the way gives false.
    return fs::is_directory(fullPath, error);
}

bool FileHandler::DeleteFile(const std::string& path, int root)
{
    // Refusing paths that name nothing below the root matters most here, since remove_all on the
    // root would erase all user data.
    if (root == kBundle || !CheckPath(path, false))
        return false;
    std::error_code error;
    const auto removed = fs::remove_all(GetFullPath(path, root), error);
    // remove_all counts what it deleted and reports no error for a missing path; the count tells
    // the two cases apart.
    return !error && removed > 0;
}

bool FileHandler::RenameFile(const std::string& from, const std::string& to, int root)
{
    if (root == kBundle || !CheckPath(from, false) || !CheckPath(to, false))
        return false;
    std::error_code error;
    // Unlike WriteFile, this creates no folders: the rename fails when the target's folder is
    // missing.
    fs::rename(GetFullPath(from, root), GetFullPath(to, root), error);
    return !error;
}

int FileHandler::GetSaveResult()
{
    // Reflects WriteFile and its wrappers; creating folders, deleting and renaming leave the flag
    // unchanged.
    return t_lastWriteSucceeded ? 1 : 0;
}

size_t FileHandler::ReadFileToString(const std::string& path, std::string& out, int root)
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = ReadFile(path, bytes, root, false);
    if (size > 0)
        out.assign(reinterpret_cast<const char*>(bytes.get()), size);
    return size;
}

size_t FileHandler::ReadLines(const std::string& path, std::vector<std::string>& out, int root, bool required)
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t size = ReadFile(path, bytes, root, required);
    if (size == 0)
        return 0;
    std::vector<std::string> lines =
        SplitLines(std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
    // Text ending in a line end splits into a last empty piece, which is dropped. Just one goes,
    // so blank lines before it are kept.
    if (lines.back().empty())
        lines.pop_back();
    out = std::move(lines);
    return size;
}

bool FileHandler::WriteStringToFile(const std::string& path, const std::string& text, int root)
{
    return WriteFile(path, text.data(), text.size(), root);
}

Event<int, bool>& GetSaveStatusListeners()
{
    // Created on first use and shared by all callers, who receive a reference to the same event.
    static Event<int, bool> listeners;
    return listeners;
}

} // namespace vek
