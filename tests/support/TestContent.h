#pragma once

#include <filesystem>
#include <string>

namespace vek::test {

// The content folder holding the bundle the build hands the tests (VEK_BUNDLE_DIR), so that a build
// folder anywhere finds it.
inline std::filesystem::path ContentFolder()
{
    return std::filesystem::path(VEK_BUNDLE_DIR).parent_path();
}

} // namespace vek::test
