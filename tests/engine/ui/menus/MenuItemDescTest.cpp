/*
 * Checks how the name of a layout part becomes a widget description and a widget type. Parse
 * splits the name into a name, arguments and attributes, ParseAlignment and ParseResizeFlags read
 * attribute values, and MenuItemFactory finds the creating function from the start of the part
 * name. Most tests are tables that include malformed text, as part names are typed by hand in
 * layouts.
 */
#include "engine/ui/menus/MenuItemDesc.h"

#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include <gtest/gtest.h>

#include <map>

namespace vek {
namespace {

// The arguments as strings in their order, so that a whole list can be compared at once.
std::vector<std::string> Arguments(const MenuItemDesc& desc)
{
    std::vector<std::string> out;
    for (const Variant& argument : desc.arguments)
        out.push_back(argument.AsString());
    return out;
}

// Copied into a sorted map, so the comparison does not depend on the order of the attributes.
std::map<std::string, std::string> Attributes(const MenuItemDesc& desc)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : desc.attributes)
        out[key] = value.AsString();
    return out;
}

// Each "__" starts a segment, and a segment becomes an attribute as well if it holds a "$". The
// first "$" splits it, so k$a$b gives k the value a$b. For a key given twice the last value wins.
// Separators are taken from the left: a___b is a followed by _b. A separator at the end adds an
// empty argument.
TEST(MenuItemDescTest, PartNamesSplitIntoNameArgumentsAndAttributes)
{
    struct Case
    {
        const char* part;
        bool hasSegments;
        const char* name;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> attributes;
    };
    const Case cases[] = {
        {"button_play__align$se__resize$w", true, "button_play", {"align$se", "resize$w"},
         {{"align", "se"}, {"resize", "w"}}},
        {"label_inner", false, "label_inner", {}, {}},
        {"background", false, "background", {}, {}},
        {"button_ok__text$menu_ok", true, "button_ok", {"text$menu_ok"}, {{"text", "menu_ok"}}},
        {"x__$v", true, "x", {"$v"}, {{"", "v"}}},
        {"x__align$n__align$s", true, "x", {"align$n", "align$s"}, {{"align", "s"}}},
        {"x__note__k$a$b", true, "x", {"note", "k$a$b"}, {{"k", "a$b"}}},
        {"a___b", true, "a", {"_b"}, {}},
        {"a__", true, "a", {""}, {}},
        {"a__b__", true, "a", {"b", ""}, {}},
        {"a__b__c", true, "a", {"b", "c"}, {}},
        {"__", true, "", {""}, {}},
        {"_", false, "_", {}, {}},
        {"", false, "", {}, {}},
    };
    for (const Case& c : cases) {
        MenuItemDesc desc;
        // Left in the descriptor on purpose: Parse must clear what an earlier use put there.
        desc.attributes["stale"] = Variant("x");
        EXPECT_EQ(MenuItemDesc::Parse(c.part, desc), c.hasSegments) << c.part;
        EXPECT_EQ(desc.name, c.name) << c.part;
        EXPECT_EQ(Arguments(desc), c.arguments) << c.part;
        EXPECT_EQ(Attributes(desc), c.attributes) << c.part;
    }
}

TEST(MenuItemDescTest, AbsentAttributesReadEmptyAndTheEmptyDescriptorHasNothing)
{
    MenuItemDesc desc;
    MenuItemDesc::Parse("label_title__font$big", desc);
    EXPECT_EQ(desc.GetAttribute("font"), "big");
    EXPECT_EQ(desc.GetAttribute("text"), "");
    EXPECT_TRUE(MenuItemDesc::Empty().name.empty());
    EXPECT_TRUE(MenuItemDesc::Empty().attributes.empty());
    // Both calls must return the same object, so a reference to it can be kept.
    EXPECT_EQ(&MenuItemDesc::Empty(), &MenuItemDesc::Empty());
}

// Codes run clockwise from north, 1 to 8, with 0 for the centre. The whole text has to match, in
// lower case.
TEST(MenuItemDescTest, AlignmentCodesAndUnknownTextLeavesTheValue)
{
    const std::pair<const char*, int> cases[] = {{"c", 0}, {"n", 1},  {"ne", 2}, {"e", 3}, {"se", 4},
                                                 {"s", 5}, {"sw", 6}, {"w", 7},  {"nw", 8}};
    for (const auto& [text, code] : cases) {
        int out = -1;
        EXPECT_TRUE(ParseAlignment(text, out)) << text;
        EXPECT_EQ(out, code) << text;
    }
    for (const char* text : {"", "x", "NE", "sew", "c "}) {
        // Starts from a valid code, so that a write on failure would show.
        int out = 5;
        EXPECT_FALSE(ParseAlignment(text, out)) << text;
        EXPECT_EQ(out, 5) << text;
    }
}

// The bits are w 1, n 2, e 4 and s 8, so sw is 9. Letters add to the flags already set and others
// are skipped, which makes swamp 9 too. For letters the result tells whether the flags changed: w
// on top of 1 is false. The words all and none give true even when nothing changes.
TEST(MenuItemDescTest, ResizeFlagsFromWordsAndLetters)
{
    struct Case
    {
        const char* text;
        int before;
        bool result;
        int after;
    };
    const Case cases[] = {
        {"all", 0, true, 15}, {"all", 15, true, 15}, {"none", 9, true, 0},   {"none", 0, true, 0},
        {"sw", 0, true, 9},   {"n", 0, true, 2},     {"e", 0, true, 4},      {"news", 0, true, 15},
        {"w", 1, false, 1},   {"xyz", 0, false, 0},  {"xyz", 6, false, 6},   {"", 3, false, 3},
        {"ALL", 0, false, 0}, {"swamp", 0, true, 9}, {"se", 4, true, 12},
    };
    for (const Case& c : cases) {
        int flags = c.before;
        EXPECT_EQ(ParseResizeFlags(c.text, flags), c.result) << c.text;
        EXPECT_EQ(flags, c.after) << c.text;
    }
}

// This function and the next are only registered and compared by address; the test creates no
// widget with them.
std::shared_ptr<MenuItem> MakeMarker(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
{
    return std::make_shared<Panel>(context, parent, desc, node, 0);
}

std::shared_ptr<MenuItem> MakeOther(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node)
{
    return std::make_shared<Panel>(context, parent, desc, node, MenuItem::kNoChildrenFromLayout);
}

// The type ends at the underscore after a registered name, and something must follow it: marker_
// fails, while marker__align$n passes because _align$n follows.
TEST(MenuItemFactoryTest, TheTypeIsARegisteredNameFollowedByAnUnderscoreAndMore)
{
    MenuItemFactory::Register("marker", &MakeMarker);
    const std::pair<const char*, bool> cases[] = {
        {"marker_a", true},        {"marker_a__align$se", true}, {"marker_", false},
        {"markerx_y", false},      {"marker", false},            {"marke_r", false},
        {"marker__align$n", true}, {"_marker_a", false},
    };
    for (const auto& [part, found] : cases)
        EXPECT_EQ(MenuItemFactory::Find(part) == &MakeMarker, found) << part;

    // Registering a name again replaces its function. This comes after the loop, which still
    // expects the first one.
    MenuItemFactory::Register("marker", &MakeOther);
    EXPECT_EQ(MenuItemFactory::Find("marker_a"), &MakeOther);
}

} // namespace
} // namespace vek
