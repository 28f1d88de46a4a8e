#pragma once

#include <filesystem>
#include <string>

namespace vek {

// The device folders behind the two file roots on this machine.
struct FileRoots
{
    std::string bundleFolder;   // root 0: <content folder>/Bundle, read-only; the "DLC" folder lies beside it
    std::string userDataFolder; // root 1: may not exist until the first write

    // `contentFolder` is the folder given with --content, or empty to look for it with FindContentFolder
    // from the executable's folder. Logs both folders, so the log must exist first. Throws
    // CheckReleaseError when no content folder with a "Bundle" is found, or no user data folder.
    static FileRoots Resolve(const std::string& contentFolder);
    // The first "content" folder holding a "Bundle" folder in `executableFolder` or one of its parents (a
    // build folder, the source tree), else ../share/hullbreaker/content from it when that holds one (an
    // installed program); empty when none.
    static std::filesystem::path FindContentFolder(const std::filesystem::path& executableFolder);
    // $XDG_DATA_HOME/hullbreaker, or <HomeFolder>/.local/share/hullbreaker when that is unset, empty or
    // relative; "" when there is no home folder either.
    static std::string UserDataFolder();
};

} // namespace vek
