#pragma once

#include "engine/foundation/archive/Variant.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

// A layout part's name read as a widget's configuration: "type_name__key$value__free text".
struct MenuItemDesc
{
    std::string name;
    std::unordered_map<std::string, Variant> attributes;
    std::vector<Variant> arguments;

    // The shared descriptor of widgets built by code.
    static const MenuItemDesc& Empty();
    // True when the part name holds "__".
    static bool Parse(const std::string& partName, MenuItemDesc& desc);

    // Empty when absent.
    std::string GetAttribute(const std::string& key) const;
};

// Alignment codes: c 0, n 1, ne 2, e 3, se 4, s 5, sw 6, w 7, nw 8.
enum MenuAlignment : int
{
    kAlignCentre = 0,
    kAlignNorth = 1,
    kAlignNorthEast = 2,
    kAlignEast = 3,
    kAlignSouthEast = 4,
    kAlignSouth = 5,
    kAlignSouthWest = 6,
    kAlignWest = 7,
    kAlignNorthWest = 8,
};

enum MenuResizeFlags : int
{
    kResizeWest = 1,
    kResizeNorth = 2,
    kResizeEast = 4,
    kResizeSouth = 8,
    kResizeAll = 15,
};

// Unknown text leaves out unchanged and gives false.
bool ParseAlignment(const std::string& text, int& out);
// "all" 15, "none" 0, else ORs in the letters n, s, e, w found anywhere; false when nothing changed.
bool ParseResizeFlags(const std::string& text, int& flags);

} // namespace vek
