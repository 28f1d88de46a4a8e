/*
 * Adds placeholder sprites to sprite set files from a list of set and sprite names. WriteStubs
 * first reads the whole list and groups it by set, then loads, extends and saves one spriteset.dat
 * per set. A malformed line therefore stops the run before a set is touched, while a failure in a
 * later set leaves the earlier ones saved.
 */
#include "Stubs.h"

#include "Files.h"

#include <pugixml.hpp>

#include <cstdio>
#include <map>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

bool WriteStubs(const std::string& listFile, const std::string& bundleFolder)
{
    std::map<std::string, std::vector<std::string>> wanted;
    std::istringstream lines(ReadWholeFile(listFile));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A line of just blanks isn't empty here: it fails the field test below and is reported as
        // malformed.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string set, sprite;
        if (!(fields >> set >> sprite)) {
            std::fprintf(stderr, "%s:%d: expected <set folder> <sprite name>\n", listFile.c_str(), number);
            return false;
        }
        wanted[set].push_back(sprite);
    }
    for (const auto& [set, sprites] : wanted) {
        const fs::path path = fs::path(bundleFolder) / set / "spriteset.dat";
        pugi::xml_document document;
        // A missing file starts as an empty document, but one that won't parse ends the run, so
        // its contents aren't overwritten.
        if (fs::exists(path) && !document.load_file(path.c_str())) {
            std::fprintf(stderr, "%s: not readable XML\n", path.c_str());
            return false;
        }
        pugi::xml_node root = document.child("SpriteSet");
        if (!root) {
            root = document.append_child("SpriteSet");
            root.append_attribute("Version") = 1;
        }
        for (const std::string& name : sprites) {
            // Sprites already in the set are left as they are. A name listed twice is also found
            // here the second time, since the first pass has appended it.
            if (root.find_child_by_attribute("Sprite", "Name", name.c_str()))
                continue;
            pugi::xml_node sprite = root.append_child("Sprite");
            sprite.append_attribute("Name") = name.c_str();
            pugi::xml_node bounds = sprite.append_child("Shape");
            bounds.append_attribute("Name") = "bounds";
            bounds.append_attribute("Rect") = "0,0,400,80";
            pugi::xml_node label = sprite.append_child("Node");
            label.append_attribute("Name") = ("label_stub__text$" + name).c_str();
            pugi::xml_node labelBounds = label.append_child("Shape");
            labelBounds.append_attribute("Name") = "bounds";
            labelBounds.append_attribute("Rect") = "0,0,400,80";
        }
        fs::create_directories(path.parent_path());
        if (!document.save_file(path.c_str(), "  ")) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace assetgen
