/*
 * Turns the command line into shell options, then hands them with the game's start-up hooks to the
 * application delegate, whose Run result becomes the exit code. One loop reads the arguments left
 * to right: flags act at once, and options that take a value consume the next argument. Checks
 * that need two options wait until the loop ends, except the clash of --demo and --script, which
 * is caught at whichever comes second. A rejected argument ends the program with code 2 before the
 * application is made.
 */
#include "engine/foundation/text/WholeNumber.h"
#include "engine/runtime/system/GameHooks.h"
#include "game/session/game/GameStartupHooks.h"
#include "game/session/saves/BuildVersion.h"
#include "platform/shell/AppDelegate.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The bundle's playthrough, which --demo plays.
constexpr const char* kDemoScript = "Demo/playthrough.txt";

void PrintUsage()
{
    std::puts("usage: hullbreaker [options]\n"
              "  --help             print these options and exit\n"
              "  --version          print the build version and exit\n"
              "  --window WxH       the window's size in points (default 1280x720, shrunk to fit\n"
              "                     the desktop)\n"
              "  --fullscreen       fill the desktop\n"
              "  --frames N         run N frames, then quit (works without a display; each frame\n"
              "                     waits for the background loading)\n"
              "  --dt SECONDS       frame time of each frame of a --frames or script run (default 1/60)\n"
              "  --screenshot FILE  write the last frame of a --frames run as a PNG\n"
              "  --script FILE      play an input script from the start (works without a display; each\n"
              "                     frame waits for the background loading); exit 1 when a step fails,\n"
              "                     2 when the script does not parse\n"
              "  --demo             play the bundle's \"Demo/playthrough.txt\" as a script\n"
              "  --shots DIR        write the pictures of the script's \"shot\" steps into DIR\n"
              "  --content DIR      the content folder holding \"Bundle\" (default: \"content\" beside the\n"
              "                     program or in a folder above it, else ../share/hullbreaker/content\n"
              "                     from the program's folder)");
}

// "WxH", both positive.
std::optional<vek::iVector2> ParseSize(std::string_view text)
{
    // Splits at the first x: "1280x720" gives "1280" and "720"; text without an x gives no size.
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int> width = vek::ParseWholeNumber<int>(text.substr(0, x));
    const std::optional<int> height = vek::ParseWholeNumber<int>(text.substr(x + 1));
    if (!width || !height || *width <= 0 || *height <= 0)
        return std::nullopt;
    return vek::iVector2(*width, *height);
}

// The message goes to the error stream but the usage to standard output; the returned 2 is main's
// exit code.
int UsageError(const std::string& message)
{
    std::cerr << "hullbreaker: " << message << '\n';
    PrintUsage();
    return 2;
}

// Must agree with the branches in main: a name listed here without its own branch there would end
// in the last else and be read as --dt.
bool TakesValue(std::string_view option)
{
    return option == "--frames" || option == "--dt" || option == "--content" || option == "--window" ||
           option == "--screenshot" || option == "--script" || option == "--shots";
}

} // namespace

int main(int argc, char** argv)
{
    vek::ShellOptions options;
    options.host.platformServices = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // --help and --version return as soon as they are reached, so a bad option before them
        // still wins and later ones are not looked at.
        if (option == "--help") {
            PrintUsage();
            return 0;
        }
        if (option == "--version") {
            std::printf("hullbreaker %s\n", vek::GetBuildVersion().ToString().c_str());
            return 0;
        }
        if (option == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (option == "--demo") {
            // scriptInBundle tells the two script sources apart, so a repeated --demo is accepted
            // while an earlier --script path is not.
            if (!options.script.empty() && !options.scriptInBundle)
                return UsageError("--demo and --script each play a script; give one");
            options.script = kDemoScript;
            options.scriptInBundle = true;
            continue;
        }
        if (!TakesValue(option))
            return UsageError("unknown option " + std::string(option));
        if (i + 1 == argc)
            return UsageError(std::string(option) + " needs a value");
        // The next argument is taken whatever it looks like, so "--script --demo" names a file
        // called --demo; advancing i keeps the loop from reading it as an option.
        const std::string value = argv[++i];
        if (option == "--content") {
            options.host.contentFolder = value;
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--script") {
            if (options.scriptInBundle)
                return UsageError("--demo and --script each play a script; give one");
            options.script = value;
        } else if (option == "--shots") {
            options.shotsFolder = value;
        } else if (option == "--window") {
            const std::optional<vek::iVector2> size = ParseSize(value);
            if (!size)
                return UsageError("--window takes a size such as 1280x720, not " + value);
            options.windowSize = *size;
        } else if (option == "--frames") {
            options.frames = vek::ParseWholeNumber<int>(value);
            if (!options.frames || *options.frames < 0)
                return UsageError("--frames takes a count of frames, not " + value);
        } else {
            // Only --dt is left here. The finite check also stops NaN, which the comparison with
            // zero would let through; 0 is allowed.
            const std::optional<float> seconds = vek::ParseWholeNumber<float>(value);
            if (!seconds || !std::isfinite(*seconds) || *seconds < 0.0f)
                return UsageError("--dt takes a frame time in seconds, not " + value);
            options.frameTime = *seconds;
        }
    }
    // Checked after the loop because the options may come in any order; --frames 0 is valid alone
    // but leaves no last frame to write.
    if (!options.screenshot.empty() && (!options.frames || *options.frames == 0))
        return UsageError("--screenshot needs a run of at least one frame (--frames N)");
    if (!options.shotsFolder.empty() && options.script.empty())
        return UsageError("--shots needs a script run (--script FILE or --demo)");

    vek::GameHooks hooks;
    vek::AddGameStartupHooks(hooks);
    vek::AppDelegate application(hooks, options);
    return application.Run(std::cerr);
}
