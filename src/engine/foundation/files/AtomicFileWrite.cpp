/*
 * Writes a file through a temporary sibling and clears away siblings that an earlier crash left
 * behind. The order of the steps carries the guarantee: the data reaches the disk before the
 * rename makes it visible, and the folder is synced last. Until the rename, each failure after the
 * temporary is created removes it again. The naming prefix ties the writer to the cleanup, which
 * finds leftovers by name alone.
 */
#include "engine/foundation/files/AtomicFileWrite.h"

#include "engine/foundation/settings/LogHandler.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vek {
namespace {

bool Fail(const std::string& what, const std::string& path, int error)
{
    LogHandler::Log(LogChannel::kFiles, LogHandler::kError,
                    "Could not " + what + " " + path + ": " + std::strerror(error));
    return false;
}

// One write call may take just part of the data, so the loop continues at data + written; a call
// interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, size_t size)
{
    size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, data + written, size - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return Fail("create the folder of", path, error.value());

    // A rename cannot cross file systems, which is why the temporary sits beside its target rather
    // than in a system-wide folder.
    std::string temporaryName = (folder / (std::string(kAtomicWriteTemporaryPrefix) + "XXXXXX")).string();
    // mkostemp overwrites the six X's in place, so it needs a writable, NUL-terminated array.
    std::vector<char> temporary(temporaryName.begin(), temporaryName.end());
    temporary.push_back('\0');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // not inherited by started programs
    if (fd < 0)
        return Fail("create a temporary file for", path, errno);
    temporaryName = temporary.data();

    const bool written = WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink below may change errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporaryName.c_str());
        return Fail("write", temporaryName, written ? errno : writeError);
    }
    if (::rename(temporaryName.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporaryName.c_str());
        return Fail("replace", path, renameError);
    }
    // The rename itself lasts only once the folder's entry is on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the new file is already in place; false now means that its survival of a crash
    // is unconfirmed.
    if (folderFd < 0)
        return Fail("open the folder to sync", path, errno);
    const bool synced = ::fsync(folderFd) == 0;
    const int syncError = errno;
    ::close(folderFd);
    return synced || Fail("sync the folder of", path, syncError);
}

bool IsAtomicWriteTemporary(std::string_view fileName)
{
    // 14 prefix characters plus 6 give 20, as in ".atomic-write-a1B2c3".
    return fileName.size() == kAtomicWriteTemporaryPrefix.size() + 6 &&
           fileName.starts_with(kAtomicWriteTemporaryPrefix);
}

void RemoveStaleAtomicWriteTemporaries(const std::string& folder)
{
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the iterator's error, so one file that cannot be removed does not end
        // the walk.
        std::error_code ignored;
        if (IsAtomicWriteTemporary(it->path().filename().string()) && it->is_regular_file(ignored) &&
            std::filesystem::remove(it->path(), ignored))
            LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                            "Removed " + it->path().string() + ", left by an interrupted write");
    }
}

} // namespace vek
