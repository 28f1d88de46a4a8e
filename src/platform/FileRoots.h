#pragma once

#include <filesystem>
#include <string>

namespace vek {

// The device folders behind the two file roots on this machine.
struct FileRoots
{
    std::string bundleFolder;   // root 0: <content folder>/Bundle, read-only; the "DLC" folder lies beside it
    std::string userDataFolder; // root 1: may not exist until the first write

    // `contentFolder` is the folder given with --content, or empty to look for "content" beside the
    // executable and in the folders above it (the source tree of a build folder). Logs both folders, so
    // the log must exist first. Throws CheckReleaseError when no content folder with a "Bundle" is found.
    static FileRoots Resolve(const std::string& contentFolder);
    // The first "content" folder holding a "Bundle" folder in `start` or one of its parents; empty when none.
    static std::filesystem::path FindContentFolder(const std::filesystem::path& start);
    // $XDG_DATA_HOME/hullbreaker, or ~/.local/share/hullbreaker when that is unset, empty or relative.
    static std::string UserDataFolder();
};

} // namespace vek
