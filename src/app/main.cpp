#include "engine/runtime/GameHooks.h"
#include "game/session/BuildVersion.h"
#include "game/session/GameStartupHooks.h"
#include "platform/HeadlessHost.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

void PrintUsage()
{
    std::puts("usage: hullbreaker [options]\n"
              "  --help          print these options and exit\n"
              "  --version       print the build version and exit\n"
              "  --frames N      run N frames without a window, then quit\n"
              "  --dt SECONDS    frame time of each run frame (default 1/60)\n"
              "  --content DIR   the content folder holding \"Bundle\" (default: \"content\" beside the\n"
              "                  program or in a folder above it, else ../share/hullbreaker/content\n"
              "                  from the program's folder)");
}

// The whole text must be the number.
template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

int UsageError(const std::string& message)
{
    std::cerr << "hullbreaker: " << message << '\n';
    PrintUsage();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<int> frames;
    float dt = vek::HeadlessHost::kDefaultFrameTime;
    vek::HeadlessHostOptions options;
    options.platformServices = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            PrintUsage();
            return 0;
        }
        if (option == "--version") {
            std::printf("hullbreaker %s\n", vek::GetBuildVersion().ToString().c_str());
            return 0;
        }
        if (option != "--frames" && option != "--dt" && option != "--content")
            return UsageError("unknown option " + std::string(option));
        if (i + 1 == argc)
            return UsageError(std::string(option) + " needs a value");
        const char* value = argv[++i];
        if (option == "--content") {
            options.contentFolder = value;
        } else if (option == "--frames") {
            frames = ParseNumber<int>(value);
            if (!frames || *frames < 0)
                return UsageError("--frames takes a count of frames, not " + std::string(value));
        } else {
            const std::optional<float> seconds = ParseNumber<float>(value);
            if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0f)
                return UsageError("--dt takes a frame time in seconds, not " + std::string(value));
            dt = *seconds;
        }
    }
    if (!frames) {
        // There is no window yet: only headless runs exist.
        PrintUsage();
        return 0;
    }

    vek::GameHooks hooks;
    vek::AddGameStartupHooks(hooks);
    vek::HeadlessHost host(hooks, std::make_shared<vek::PlatformComponents>(), options);
    return host.Run(*frames, dt, std::cerr);
}
