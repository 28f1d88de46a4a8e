/*
 * Works out the two folders the game's files live in: a content bundle, given by the caller or
 * searched for from the executable upwards, and a per-user data folder taken from the environment.
 * Resolve drives the other functions and logs what they found. Paths are only computed and checked
 * here; no folder is created.
 */
#include "platform/FileRoots.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/LogHandler.h"

#include <boost/format.hpp>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApplicationFolder = "hullbreaker";

bool HasBundle(const fs::path& contentFolder)
{
    // With the error_code overload a missing or unreadable folder counts as no bundle instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(contentFolder / "Bundle", error);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    VEK_CHECK(user && user->pw_dir && *user->pw_dir, "Cannot find the home folder: HOME is not set");
    // Returned as a copy, because getpwuid hands out static storage that a later call may
    // overwrite.
    return user->pw_dir;
}

fs::path ExecutableFolder()
{
    std::error_code error;
    // On Linux this link names the running binary, so the search does not depend on the working
    // directory unless the link cannot be read.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : executable.parent_path();
}

} // namespace

FileRoots FileRoots::Resolve(const std::string& contentFolder)
{
    fs::path content;
    if (contentFolder.empty()) {
        content = FindContentFolder(ExecutableFolder());
        VEK_CHECK(
            !content.empty(),
            "No content folder with a Bundle folder beside the executable or above it; use --content DIR");
    } else {
        content = fs::absolute(contentFolder).lexically_normal();
        VEK_CHECK(HasBundle(content), "Content folder has no Bundle folder: " + content.string());
    }
    FileRoots roots{(content / "Bundle").string(), UserDataFolder()};
    LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                    (boost::format("Content bundle folder: %1%") % roots.bundleFolder).str());
    LogHandler::Log(LogChannel::kFiles, LogHandler::kInfo,
                    (boost::format("User data folder: %1%") % roots.userDataFolder).str());
    return roots;
}

fs::path FileRoots::FindContentFolder(const fs::path& start)
{
    for (fs::path folder = fs::absolute(start).lexically_normal(); !folder.empty();
         folder = folder.parent_path()) {
        if (HasBundle(folder / "content"))
            return folder / "content";
        // The root is its own parent, so the loop would never end without this. From /opt/game/bin
        // it tries /opt/game/bin/content, /opt/game/content, /opt/content and /content, then
        // stops.
        if (folder == folder.parent_path())
            break;
    }
    return {};
}

std::string FileRoots::UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory convention says.
    const fs::path base =
        dataHome && *dataHome == '/' ? fs::path(dataHome) : fs::path(HomeFolder()) / ".local/share";
    return (base / kApplicationFolder).lexically_normal().string();
}

} // namespace vek
