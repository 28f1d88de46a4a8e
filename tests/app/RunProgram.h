#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace vek::test {

// The environment of this process without the variables that name a display.
inline std::vector<std::string> EnvironmentWithoutDisplay()
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text = *variable;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("SDL_VIDEODRIVER="))
            variables.emplace_back(text);
    }
    return variables;
}

// Without a display, on SDL's offscreen driver and a silent audio device, with the settings and saves
// of its own below the folder.
inline std::vector<std::string> OffscreenEnvironment(const std::string& folder)
{
    std::vector<std::string> environment;
    // The first of two equal names wins: drop the caller's own folders.
    for (std::string& variable : EnvironmentWithoutDisplay())
        if (!variable.starts_with("XDG_CONFIG_HOME=") && !variable.starts_with("XDG_DATA_HOME="))
            environment.push_back(std::move(variable));
    environment.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    environment.push_back("XDG_DATA_HOME=" + folder + "/data");
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.push_back("ALSOFT_DRIVERS=null");
    return environment;
}

// Runs the program with these arguments, without a shell, in this process's environment or the one
// given, its errors written to errorsFile and its output to outputFile when they are named; its exit code,
// or -1 when it did not exit. peakKilobytes, when given, receives the program's peak resident memory.
inline int RunProgram(std::vector<std::string> arguments, std::vector<std::string>* environment = nullptr,
                      const std::string& errorsFile = "", const std::string& outputFile = "",
                      long* peakKilobytes = nullptr)
{
    arguments.insert(arguments.begin(), VEK_HULLBREAKER);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (environment) {
        for (std::string& variable : *environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorsFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    if (peakKilobytes)
        *peakKilobytes = usage.ru_maxrss;
    return WEXITSTATUS(status);
}

} // namespace vek::test
