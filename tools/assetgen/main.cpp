// assetgen: makes the generated part of the sample bundle. See README.md for the subcommands.
#include "Art.h"
#include "Check.h"
#include "Packer.h"
#include "Stubs.h"

#include <cstdio>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: assetgen art <recipes> <out folder>\n"
                         "       assetgen atlas <art folder> <bundle>\n"
                         "       assetgen stubs <list> <bundle>\n"
                         "       assetgen check <required.txt> <bundle>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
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
