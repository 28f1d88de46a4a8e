/*
 * Checks the menu record against the option list that describes it. Each option names an element,
 * perhaps an attribute, a default value and the field it fills, so most tests walk GetMenuOptions
 * instead of naming fields. They generate a row from the list, load it and compare fields with
 * options as text. An option added to the list is thus covered without a new test. The remaining
 * tests cover partial rows, links and the start-up check.
 */
#include "game/definitions/presentation/MenuDefinition.h"

#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/settings/PlatformServices.h"

#include "../../../support/ErrorOf.h"
#include "../RowTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace vek {
namespace {

using Menus = test::RowTable<MenuDefinition>;

// Wraps the rows in a "MenuDefinitions" element and loads them as a table. Records belong to that
// table, so it must be kept while they are read.
Menus Load(const std::string& rows)
{
    return Menus("MenuDefinitions", "MenuDefinition", rows);
}

// A value of the option's type that differs from its default, its text in the file and the check of it.
struct OtherValue
{
    std::string text;
    // Null for names, because a pointer into a text built on the fly would not outlive it. The
    // test then compares with the text member instead.
    MenuOption::Value expected;
};

// Derives a value from the option's default, following its type. A default of 20 gives 27 as an
// integer and 20.5 as a float. Vectors use fixed values instead, so these prove something only
// while no default equals them.
OtherValue OtherThanDefault(const MenuOption& option)
{
    return std::visit(
        [](const auto& value) -> OtherValue {
            using T = std::decay_t<decltype(value)>;
            // Each type needs a branch here. The last one takes whatever is left as a name and
            // appends "_other" to it.
            if constexpr (std::is_same_v<T, bool>)
                return {value ? "false" : "true", !value};
            else if constexpr (std::is_same_v<T, int32_t>)
                return {std::to_string(value + 7), value + 7};
            else if constexpr (std::is_same_v<T, float>)
                return {std::to_string(value + 0.5f), value + 0.5f};
            else if constexpr (std::is_same_v<T, fpVector2>)
                return {"3 4", fpVector2{3.0f, 4.0f}};
            else if constexpr (std::is_same_v<T, fpVector3>)
                return {"0.5", fpVector3{0.5f, 0.5f, 0.5f}};
            else
                return {std::string(value) + "_other", static_cast<const char*>(nullptr)};
        },
        option.defaultValue);
}

// The field's value in the option list's own terms; a name as its text.
std::string Describe(const MenuDefinition& record, const MenuOption& option)
{
    std::ostringstream out;
    // The field is a variant of pointers to members. Visiting it gives the pointer with its real
    // type, which is then applied to the record.
    std::visit(
        [&](auto field) {
            const auto& value = record.*field;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, fpVector2>)
                out << value.x << ' ' << value.y;
            else if constexpr (std::is_same_v<T, fpVector3>)
                out << value.x << ' ' << value.y << ' ' << value.z;
            else
                out << value;
        },
        option.field);
    return out.str();
}

// Writes a value in the same format as the overload for a record's field. The two must change
// together, since the tests compare their texts. The value must not be a null name, which cannot
// be written to a stream.
std::string Describe(const MenuOption::Value& value)
{
    std::ostringstream out;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, fpVector2>)
                out << v.x << ' ' << v.y;
            else if constexpr (std::is_same_v<T, fpVector3>)
                out << v.x << ' ' << v.y << ' ' << v.z;
            else
                out << v;
        },
        value);
    return out.str();
}

// Makes a readable key such as "TacticsScale@Max". The attribute is null when the option is the
// text of the element itself.
std::string OptionName(const MenuOption& option)
{
    return std::string(option.element) + (option.attribute ? std::string("@") + option.attribute : "");
}

TEST(MenuDefinition, EveryOptionIsListedOnce)
{
    std::set<std::string> names;
    // insert reports false for a key that is already there, so a repeated option fails under its
    // own name.
    for (const MenuOption& option : GetMenuOptions())
        EXPECT_TRUE(names.insert(OptionName(option)).second) << OptionName(option);
}

TEST(MenuDefinition, AnEmptyRowHoldsEveryDefault)
{
    const Menus menus = Load("<MenuDefinition><Name>default</Name></MenuDefinition>");
    for (const MenuOption& option : GetMenuOptions())
        EXPECT_EQ(Describe(menus["default"], option), Describe(option.defaultValue)) << OptionName(option);
}

TEST(MenuDefinition, EveryOptionIsReadFromItsElementOrAttribute)
{
    // One row giving every option a value other than its default; attributes gather on their element.
    struct Element
    {
        std::string attributes;
        std::string text;
    };
    // Options that share an element have to end up in one element of the row. Keying by element
    // name gathers them, whatever their order in the list.
    std::map<std::string, Element> elements;
    for (const MenuOption& option : GetMenuOptions()) {
        Element& element = elements[option.element];
        const std::string text = OtherThanDefault(option).text;
        // An option with an attribute adds to the element's attributes; one without supplies its
        // text. An element can have both.
        if (option.attribute)
            element.attributes += std::string(" ") + option.attribute + "='" + text + "'";
        else
            element.text = text;
    }
    std::string row = "<MenuDefinition><Name>changed</Name>";
    for (const auto& [name, element] : elements)
        row += "<" + name + element.attributes + ">" + element.text + "</" + name + ">";
    const Menus menus = Load(row + "</MenuDefinition>");
    for (const MenuOption& option : GetMenuOptions()) {
        const OtherValue other = OtherThanDefault(option);
        // For a name, expected holds a null pointer, so the text written into the row is compared
        // directly. Other types go through Describe, which gives both sides the same number
        // format.
        const std::string expected =
            std::holds_alternative<const char*>(other.expected) ? other.text : Describe(other.expected);
        EXPECT_EQ(Describe(menus["changed"], option), expected) << OptionName(option);
    }
}

TEST(MenuDefinition, PartialRowsKeepWhatTheyDoNotGive)
{
    const Menus menus = Load(R"(
<MenuDefinition><Name>default</Name><TacticsScale Max="2.5"/><UITextureScale>0.5</UITextureScale>
  <SkipAction></SkipAction><ButtonPadding>30</ButtonPadding></MenuDefinition>
<MenuDefinition><Name>small</Name><Template>default</Template><TacticsBarWidthOverride Value="640"/>
  <SmallScreenMenu PauseOffset="12"/></MenuDefinition>
)");
    const MenuDefinition& row = menus["default"];
    EXPECT_FLOAT_EQ(row.TacticsScaleMax, 2.5f);
    // Max is one attribute of TacticsScale. Giving it alone must leave the five related scales at
    // their default of 1.
    for (const float scale : {row.TacticsScaleMin, row.TacticsScaleMinOverlaid, row.TacticsScaleMaxOverlaid,
                              row.TacticsScaleMinSmallScreen, row.TacticsScaleMaxSmallScreen})
        EXPECT_FLOAT_EQ(scale, 1.0f);
    // A single number fills all three parts of the vector.
    EXPECT_EQ(row.UITextureScale, fpVector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(row.SkipAction.str(), "");

    // Spot checks of the list's defaults.
    EXPECT_FLOAT_EQ(row.CameraResistanceRoaming, 200.0f);
    EXPECT_EQ(row.MapFrame.str(), "Frames/Map/map");
    EXPECT_EQ(row.IndicatorBarButtonSizeSmallScreen, 105);
    EXPECT_TRUE(row.EnableAchievements);

    const MenuDefinition& small = menus["small"];
    // "small" does not mention the padding, so the 30 comes from its template and not from the
    // option's default.
    EXPECT_EQ(small.ButtonPadding, 30);
    // The element's text is the switch and its Value attribute is the width. Giving only Value
    // changes the width to 640 and leaves the switch off.
    EXPECT_FALSE(small.TacticsBarWidthOverride);
    EXPECT_FLOAT_EQ(small.TacticsBarWidthOverrideValue, 640.0f);
    EXPECT_EQ(small.SmallScreenMenuPauseOffset, 12);
    // PauseOffset and this margin share an element, but only the offset was given, so the margin
    // keeps 18.
    EXPECT_EQ(small.SmallScreenMenuDynamicButtonMargin, 18);
}

TEST(MenuDefinition, OnlyWebAndMailLinksOfAPackAreOpenable)
{
    const Menus menus = Load(R"(
<MenuDefinition><Name>default</Name><URLWebsite>https://example.org/hullbreaker</URLWebsite>
  <URLEmail>mailto:crew@example.org</URLEmail><URLTwitter>file:///etc/passwd</URLTwitter>
  <URLFacebook>javascript:alert(1)</URLFacebook></MenuDefinition>
)");
    const MenuDefinition& row = menus["default"];
    // The https and mailto links are accepted, while file and javascript are refused.
    EXPECT_TRUE(IsOpenableUrl(row.URLWebsite.view()));
    EXPECT_TRUE(IsOpenableUrl(row.URLEmail.view()));
    EXPECT_FALSE(IsOpenableUrl(row.URLTwitter.view()));
    EXPECT_FALSE(IsOpenableUrl(row.URLFacebook.view()));
}

TEST(MenuDefinition, TheStartUpRequiresTheDefaultRow)
{
    // CTest runs each test in a process of its own, where nothing has loaded the program's menus table.
    if (MenuDefinition::GetDefault())
        GTEST_SKIP() << "stage 2 was loaded by an earlier test of this process";
    // The check of stage 2 has to throw while the default row is absent, and the message must name
    // both the file and the row.
    EXPECT_THAT(test::ErrorOf([] { RequiredDefinition::CheckStage(2); }),
                ::testing::HasSubstr("Definitions/menus.xml has no row \"default\""));
}

} // namespace
} // namespace vek
