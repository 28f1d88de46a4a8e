#pragma once

#include <filesystem>

namespace vek::bench {

// A fresh copy of the sample bundle under root/Bundle made of links to its files, so a benchmark can add
// files of its own beside them; returns the copy's folder.
inline std::filesystem::path LinkSampleBundle(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    fs::remove_all(root);
    const fs::path bundle = root / "Bundle";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(VEK_BUNDLE_DIR)) {
        const fs::path target = bundle / fs::relative(entry.path(), VEK_BUNDLE_DIR);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(fs::absolute(entry.path()), target);
    }
    return bundle;
}

} // namespace vek::bench
