/*
 * Pins down how the XML readers turn element and attribute text into values. The optional readers
 * take a current value and give it back when the item is absent, while an item that is present but
 * empty yields zero, false or an empty name. The required readers throw an error carrying the path
 * of what is missing. Each test keeps its parsed document in a local while using its nodes,
 * because a pugixml node is just a handle into the document.
 */
#include "engine/foundation/definitions/XmlReaders.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vek {
namespace {

// Malformed text is reported with its source but does not stop the test, since gtest's fatal
// ASSERT macros cannot be used in a function that returns a value.
pugi::xml_document Parse(const char* text)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text)) << text;
    return document;
}

// Turns the outcome into text, so one string comparison covers both a wrong message and a call
// that failed to throw.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(XmlReaders, BoolTextsReadByTheirFirstCharacter)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"True", true}, {"true", true}, {"t", true},  {"1", true},      {"  true", true},
        {"yes", false}, {"on", false},  {"0", false}, {"false", false}, {"", false},
    };
    // Leading blanks are skipped before the first character is judged: "  true" is true, while
    // "yes" is false because it begins with neither a t nor a 1.
    for (const auto& c : cases) {
        const std::string xml = std::string("<Row><Flag>") + c.text + "</Flag></Row>";
        const auto document = Parse(xml.c_str());
        // The fallback is the opposite of the expected result, so a reader that merely returned it
        // would fail each case.
        EXPECT_EQ(ReadChildBool(document.child("Row"), "Flag", !c.expected), c.expected)
            << '"' << c.text << '"';
    }
}

TEST(XmlReaders, AbsentKeepsTheCurrentValueAndEmptyOverridesIt)
{
    const auto document =
        Parse("<Row Empty=''><Blank/><Health>12.5</Health><Level>-3</Level><Weapon>laser</Weapon>"
              "<Size>4 ; 5</Size><Cell>2,7</Cell><Box>1 2 3 4</Box><Tint>255 128 0 255</Tint></Row>");
    const pugi::xml_node row = document.child("Row");

    EXPECT_FLOAT_EQ(ReadChildFloat(row, "Missing", 7.0f), 7.0f);
    EXPECT_EQ(ReadChildInt(row, "Missing", 9), 9);
    EXPECT_TRUE(ReadChildBool(row, "Missing", true));
    EXPECT_EQ(ReadChildName(row, "Missing", "keep"), const_string_ref("keep"));
    EXPECT_EQ(ReadAttributeString(row, "Missing", "default"), "default");
    EXPECT_EQ(ReadAttributeInt(row, "Missing", 4), 4);

    // Blank and Empty exist without text, so the fallbacks 7, true, "keep", 3 and "default" must
    // all give way.
    EXPECT_FLOAT_EQ(ReadChildFloat(row, "Blank", 7.0f), 0.0f);
    EXPECT_FALSE(ReadChildBool(row, "Blank", true));
    EXPECT_TRUE(ReadChildName(row, "Blank", "keep").empty());
    EXPECT_EQ(ReadAttributeFloat(row, "Empty", 3.0f), 0.0f);
    EXPECT_EQ(ReadAttributeString(row, "Empty", "default"), "");

    EXPECT_FLOAT_EQ(ReadChildFloat(row, "Health", 0.0f), 12.5f);
    EXPECT_EQ(ReadChildInt(row, "Level", 0), -3);
    EXPECT_EQ(ReadChildName(row, "Weapon", const_string_ref()), const_string_ref("laser"));
    // Size, Cell and Box use different separators: a semicolon with blanks around it, a comma, and
    // plain blanks.
    const fpVector2 size = ReadChildVector2(row, "Size", fpVector2());
    EXPECT_EQ(size.x, 4.0f);
    EXPECT_EQ(size.y, 5.0f);
    const iVector2 cell = ReadChildIntVector2(row, "Cell", iVector2());
    EXPECT_EQ(cell.x, 2);
    EXPECT_EQ(cell.y, 7);
    // The first number goes to x and the fourth to height.
    const fpRect box = ReadChildRect(row, "Box", fpRect());
    EXPECT_EQ(box.x, 1.0f);
    EXPECT_EQ(box.height, 4.0f);
    // The numbers fill the result from the lowest byte upwards: 255 gives FF, 128 gives 80 in the
    // second byte, 0 gives 00 in the third, and the last 255 is the top FF.
    EXPECT_EQ(ReadChildColor(row, "Tint", 0u), 0xFF0080FFu);
}

TEST(XmlReaders, AttributeStringKeepsOnlyOneToken)
{
    const struct
    {
        const char* value;
        const char* expected;
    } cases[] = {
        {"laser", "laser"}, {"  laser\t", "laser"}, {"two words", ""}, {"   ", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        // The value is set directly instead of being parsed, because pugixml's default parsing
        // would turn the tab into a space.
        document.append_child("Row").append_attribute("Kind") = c.value;
        // Blanks around a single token are trimmed. Two tokens or none give an empty string, not
        // "default", since the attribute is present.
        EXPECT_EQ(ReadAttributeString(document.child("Row"), "Kind", "default"), c.expected)
            << '"' << c.value << '"';
    }
}

TEST(XmlReaders, MissingRequiredValuesNameTheirPath)
{
    const auto document = Parse("<AIDefinitions><AI><Abilities><Ability/></Abilities></AI></AIDefinitions>");
    const pugi::xml_node ability = document.first_element_by_path("AIDefinitions/AI/Abilities/Ability");

    // Paths start at the document root and mark an attribute with "@".
    EXPECT_EQ(ErrorOf([&] { GetRequiredAttribute(ability, "Action"); }),
              "Missing attribute: /AIDefinitions/AI/Abilities/Ability/@Action");
    EXPECT_EQ(ErrorOf([&] { GetRequiredAttributeInt(ability, "Count"); }),
              "Missing attribute: /AIDefinitions/AI/Abilities/Ability/@Count");
    EXPECT_EQ(ErrorOf([&] { GetRequiredChild(ability, "Target"); }),
              "Missing node: /AIDefinitions/AI/Abilities/Ability/Target");
    // An XPath failure quotes the query and the node it started from separately, instead of
    // joining them into one path.
    EXPECT_EQ(ErrorOf([&] { SelectRequiredNode(ability, "Name"); }),
              "Missing result for xpath: Name from node /AIDefinitions/AI/Abilities/Ability");
}

TEST(XmlReaders, RequiredValuesThatArePresent)
{
    const auto document = Parse("<Row Count=' 12' Weight='2.5e1'><Name>a</Name></Row>");
    const pugi::xml_node row = document.child("Row");
    // The leading blank in ' 12' does not disturb the number, and 2.5e1 below is read with its
    // exponent as 25.
    EXPECT_EQ(GetRequiredAttributeInt(row, "Count"), 12);
    EXPECT_FLOAT_EQ(GetRequiredAttributeFloat(row, "Weight"), 25.0f);
    EXPECT_STREQ(GetRequiredChild(row, "Name").text().get(), "a");
    // An XPath result can be an attribute as well as an element. The raw text still has its blank,
    // which shows that the number readers do the skipping.
    EXPECT_STREQ(SelectRequiredNode(row, "@Count").attribute().value(), " 12");
}

TEST(XmlReaders, NameListInheritsOrReplaces)
{
    // Inherited names come first and new ones are appended with duplicates kept, so a, b, c plus
    // d, a gives five entries, and the Other element is passed over. Inherit='false' empties the
    // list first. Without that attribute the list is inherited, and without the Abilities element
    // it stays as it was.
    const struct
    {
        const char* xml;
        std::vector<std::string> expected;
    } cases[] = {
        {"<Row><Abilities><Ability>d</Ability><Other>x</Other><Ability>a</Ability></Abilities></Row>",
         {"a", "b", "c", "d", "a"}},
        {"<Row><Abilities Inherit='false'><Ability>d</Ability></Abilities></Row>", {"d"}},
        {"<Row><Abilities Inherit='true'/></Row>", {"a", "b", "c"}},
        {"<Row/>", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case because ReadChildNameList changes the list in place.
        std::vector<const_string_ref> list{"a", "b", "c"};
        const auto document = Parse(c.xml);
        ReadChildNameList(document.child("Row"), list, "Abilities", "Ability");
        std::vector<std::string> names;
        for (const_string_ref name : list)
            names.push_back(name.str());
        EXPECT_EQ(names, c.expected) << c.xml;
    }
}

TEST(XmlReaders, EmptyElementHandleReadsAsAbsent)
{
    // A default-constructed node is pugixml's null handle. Optional readers fall back as for a
    // missing item, and required ones still throw.
    const pugi::xml_node none;
    EXPECT_EQ(ReadChildInt(none, "Level", 5), 5);
    EXPECT_EQ(ReadAttributeString(none, "Kind", "default"), "default");
    EXPECT_THROW(GetRequiredChild(none, "Level"), std::runtime_error);
}

} // namespace
} // namespace vek
