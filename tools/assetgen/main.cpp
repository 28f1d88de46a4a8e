// The content generator: makes the generated parts of the runnable bundle from its hand-written sources.
#include "FontCommand.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

int Usage()
{
    std::cerr << "usage: assetgen font BUNDLE [--fonts DIR]\n"
                 "  font  bakes the fonts of BUNDLE/Fonts/fonts.txt from the DejaVu fonts in DIR\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    try {
        if (command == "font") {
            std::string fontFolder = vek::assetgen::kDejaVuFolder;
            if (argc == 5 && std::strcmp(argv[3], "--fonts") == 0)
                fontFolder = argv[4];
            else if (argc != 3)
                return Usage();
            vek::assetgen::RunFontCommand(argv[2], fontFolder);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << "assetgen " << command << ": " << error.what() << "\n";
        return 1;
    }
    return Usage();
}
