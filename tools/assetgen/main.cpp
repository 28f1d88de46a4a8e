// assetgen: makes the generated part of the sample bundle. See README.md for the subcommands.
#include "Art.h"
#include "Check.h"
#include "FontCommand.h"
#include "KbzCommand.h"
#include "Packer.h"
#include "Stubs.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

// Returns the exit status as well as printing, so a caller can write "return Usage()". Status 2
// marks a bad command line, 1 a command that failed.
int Usage()
{
    std::fprintf(stderr, "usage: assetgen art <recipes> <out folder>\n"
                         "       assetgen atlas <art folder> <bundle>\n"
                         "       assetgen stubs <list> <bundle>\n"
                         "       assetgen check <required.txt> <bundle>\n"
                         "       assetgen font <bundle> [--fonts <folder of the DejaVu fonts>]\n"
                         "       assetgen kbz <bundle>\n"
                         "       assetgen kbz --dump <file.kbz>\n");
    return 2;
}

// Bakes the fonts of the bundle's font list.
int Font(int argc, char** argv)
{
    // The default folder holds unless the override is given in full: "font b" has argc 3 and "font
    // b --fonts f" has argc 5. A count of 4, or another word in place of --fonts, ends in the
    // usage text.
    std::string fontFolder = vek::assetgen::kDejaVuFolder;
    if (argc == 5 && std::strcmp(argv[3], "--fonts") == 0)
        fontFolder = argv[4];
    else if (argc != 3)
        return Usage();
    // Failure arrives here as an exception rather than as the bool the other commands return, so
    // it is turned into status 1 here.
    try {
        vek::assetgen::RunFontCommand(argv[2], fontFolder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen font: %s\n", error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The count is tested first so that argv[1] is not read when absent.
    if (argc >= 3 && std::strcmp(argv[1], "font") == 0)
        return Font(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "kbz") == 0)
        return assetgen::CompileCharacters(argv[2]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "kbz") == 0 && std::strcmp(argv[2], "--dump") == 0)
        return assetgen::DumpCharacterFile(argv[3], std::cout) ? 0 : 1;
    // The commands left all take exactly two operands, so argv[1] to argv[3] exist below this
    // check.
    if (argc != 4)
        return Usage();
    const std::string command = argv[1];
    bool ok = false;
    if (command == "art")
        ok = assetgen::DrawArt(argv[2], argv[3]);
    else if (command == "atlas")
        ok = assetgen::PackAtlases(argv[2], argv[3]);
    else if (command == "stubs")
        ok = assetgen::WriteStubs(argv[2], argv[3]);
    else if (command == "check")
        ok = assetgen::CheckBundle(argv[2], argv[3]);
    else
        return Usage();
    return ok ? 0 : 1;
}
