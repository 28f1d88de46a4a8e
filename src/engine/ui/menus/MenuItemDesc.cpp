/*
 * Splits layout part names into widget configuration and reads alignment and resize texts. Parse
 * cuts a name at each "__" into arguments, then also files the arguments that hold a '$' as
 * attributes for GetAttribute to look up. The two text readers turn short texts into the codes and
 * bits of the header's enums.
 */
#include "engine/ui/menus/MenuItemDesc.h"

#include <array>
#include <string_view>

namespace vek {

const MenuItemDesc& MenuItemDesc::Empty()
{
    static const MenuItemDesc empty;
    return empty;
}

bool MenuItemDesc::Parse(const std::string& partName, MenuItemDesc& desc)
{
    desc.attributes.clear();
    desc.arguments.clear();
    desc.name = partName;
    // Without a separator the false return still leaves the whole part name in desc.name and both
    // lists empty.
    const size_t first = partName.find("__");
    if (partName.size() < 2 || first == std::string::npos)
        return false;
    size_t separator = first;
    while (separator != std::string::npos) {
        const size_t start = separator + 2;
        // A tail under two characters cannot hold another separator, so it ends the list:
        // "bar_hp__" gives one empty argument.
        if (partName.size() - start < 2) {
            desc.arguments.emplace_back(partName.substr(start));
            break;
        }
        separator = partName.find("__", start);
        const size_t end = separator == std::string::npos ? partName.size() : separator;
        desc.arguments.emplace_back(partName.substr(start, end - start));
    }
    desc.name.resize(first);
    // The first '$' splits, so "k$a$b" files "a$b" under "k"; a repeated key keeps its last value.
    for (const Variant& argument : desc.arguments) {
        const std::string text = argument.AsString();
        const size_t dollar = text.find('$');
        if (dollar != std::string::npos)
            desc.attributes[text.substr(0, dollar)] = Variant(text.substr(dollar + 1));
    }
    return true;
}

std::string MenuItemDesc::GetAttribute(const std::string& key) const
{
    const auto it = attributes.find(key);
    return it != attributes.end() ? it->second.AsString() : std::string();
}

bool ParseAlignment(const std::string& text, int& out)
{
    // The index is the code, so the order must match MenuAlignment: "ne" gives 2.
    static constexpr std::array<std::string_view, 9> kCodes = {"c", "n", "ne", "e", "se", "s", "sw", "w", "nw"};
    for (size_t code = 0; code < kCodes.size(); ++code)
        if (text == kCodes[code]) {
            out = static_cast<int>(code);
            return true;
        }
    return false;
}

bool ParseResizeFlags(const std::string& text, int& flags)
{
    if (text == "all") {
        flags = kResizeAll;
        return true;
    }
    // Tested before the letters, since the n and e in "none" would set 6.
    if (text == "none") {
        flags = 0;
        return true;
    }
    const int before = flags;
    static constexpr std::array<std::pair<char, int>, 4> kLetters = {
        {{'n', kResizeNorth}, {'s', kResizeSouth}, {'e', kResizeEast}, {'w', kResizeWest}}};
    for (const auto& [letter, bit] : kLetters)
        if (text.find(letter) != std::string::npos)
            flags |= bit;
    return flags != before;
}

} // namespace vek
