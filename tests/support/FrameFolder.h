#pragma once

#include <cstdlib>
#include <filesystem>

namespace vek::test {

// Where a run of ./test keeps the frames the tests leave for a person to look at; the system's
// temporaries else.
inline std::filesystem::path FrameFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path home =
        data && *data ? std::filesystem::path(data).parent_path() : std::filesystem::temp_directory_path();
    return home / "frames";
}

} // namespace vek::test
