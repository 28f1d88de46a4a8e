/*
 * Finds the read-only content folder and the writable user folder at start-up. Resolve takes the
 * given content folder, or searches from the executable's folder upwards and then in the installed
 * place, and insists on a Bundle folder inside. The user folder comes from the environment or the
 * home folder and is not created here.
 */
#include "platform/files/FileRoots.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/settings/LogHandler.h"
#include "game/session/saves/BuildVersion.h"
#include "platform/files/HomeFolder.h"

#include <boost/format.hpp>

#include <system_error>

namespace vek {
namespace {

namespace fs = std::filesystem;

bool HasBundle(const fs::path& contentFolder)
{
    std::error_code error;
    // With the error code a missing or unreadable folder answers false instead of throwing, so the
    // search can go on.
    return fs::is_directory(contentFolder / "Bundle", error);
}

fs::path ExecutableFolder()
{
    std::error_code error;
    // The link names the running binary, so the search does not depend on the working directory
    // unless the link can't be read.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : executable.parent_path();
}

} // namespace

FileRoots FileRoots::Resolve(const std::string& contentFolder)
{
    fs::path content;
    if (contentFolder.empty()) {
        content = FindContentFolder(ExecutableFolder());
        VEK_CHECK(!content.empty(), "No content folder with a Bundle folder beside the executable, above it "
                                    "or in ../share/hullbreaker/content; use --content DIR");
    } else {
        content = fs::absolute(contentFolder).lexically_normal();
        VEK_CHECK(HasBundle(content), "Content folder has no Bundle folder: " + content.string());
    }
    FileRoots roots{(content / "Bundle").string(), UserDataFolder()};
    VEK_CHECK(!roots.userDataFolder.empty(), "No folder for the writable files: set HOME or XDG_DATA_HOME");
    LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                    (boost::format("Content bundle folder: %1%") % roots.bundleFolder).str());
    LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                    (boost::format("User data folder: %1%") % roots.userDataFolder).str());
    return roots;
}

fs::path FileRoots::FindContentFolder(const fs::path& executableFolder)
{
    const fs::path start = fs::absolute(executableFolder).lexically_normal();
    // From /src/build/bin this tries /src/build/bin/content, /src/build/content, /src/content and
    // then /content.
    for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (HasBundle(folder / "content"))
            return folder / "content";
        // The parent of "/" is "/" itself, so an empty path alone would never end the loop.
        if (folder == folder.parent_path())
            break;
    }
    // An executable in /usr/bin gives a folder under /usr/share once ".." is folded away.
    const fs::path installed = (start / "../share" / GetApplicationTitle() / "content").lexically_normal();
    return HasBundle(installed) ? installed : fs::path();
}

std::string FileRoots::UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory convention says.
    if (dataHome && *dataHome == '/')
        return (fs::path(dataHome) / GetApplicationTitle()).lexically_normal().string();
    const std::string home = HomeFolder(ProcessEnvironment);
    return home.empty() ? std::string()
                        : (fs::path(home) / ".local/share" / GetApplicationTitle()).lexically_normal().string();
}

} // namespace vek
