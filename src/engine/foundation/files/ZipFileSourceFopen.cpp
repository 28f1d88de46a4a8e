/*
 * Serves a pack's bytes from a C file stream. Opening checks the descriptor, wraps it in the
 * stream and measures the size by seeking to the end. Each read seeks first, so no call depends on
 * the position an earlier one left.
 */
#include "engine/foundation/files/ZipFileSourceFopen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <limits>

namespace vek {

ZipFileSourceFopen::~ZipFileSourceFopen()
{
    if (m_file)
        std::fclose(m_file);
}

bool ZipFileSourceFopen::Open()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file)
        return true;
    // Without waiting, and only a regular file: a pipe would block until a writer comes.
    const int fd = ::open(GetName().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info
    {
    };
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !(m_file = ::fdopen(fd, "rb"))) {
        // Here the descriptor still belongs to this function; once fdopen succeeds, closing the
        // stream closes it too.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const off_t end = fseeko(m_file, 0, SEEK_END) == 0 ? ftello(m_file) : -1;
    if (end < 0) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    m_size = static_cast<uint64_t>(end);
    return true;
}

bool ZipFileSourceFopen::ReadAt(uint64_t offset, void* destination, size_t length)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An offset beyond off_t could turn negative in the cast below.
    if (!m_file || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return false;
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(destination, 1, length, m_file) == length;
}

} // namespace vek
