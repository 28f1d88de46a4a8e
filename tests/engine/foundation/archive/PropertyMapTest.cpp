/*
 * Fills property maps from XML literals or archive bytes and checks what lookups and typed getters
 * return. FromXml builds the map that a test queries or saves, and the round trip runs from one
 * map through OutputArchive and InputArchive into a second map. The corrupt-record test starts
 * from hand-made bytes instead, so it fixes the record layout as well as the error texts.
 */
#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace vek {
namespace {

PropertyMap FromXml(const char* xml)
{
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml));
    PropertyMap map;
    // The root element is passed in, so the matching elements are its direct children.
    map.ReadXml(document.first_child(), "Property");
    return map;
}

const char kDefinition[] = R"(<Action Name="Shoot">
    <Property Range="7.9" Silent="true" Label="Fire at will"/>
    <Other Range="100"/>
    <Property Loud="yes" Range="3"/>
</Action>)";

TEST(PropertyMapTest, ReadsPropertyChildrenLaterAttributesWin)
{
    const PropertyMap map = FromXml(kDefinition);
    // Range, Silent, Label and Loud: the second Range replaces the first value instead of adding
    // an entry, and the Other element is skipped.
    EXPECT_EQ(map.Size(), 4u);
    ASSERT_NE(map.Find("Range"), nullptr);
    EXPECT_EQ(map.Find("Range")->AsString(), "3");
    EXPECT_EQ(map.Find("Range")->Kind(), 3u);
}

TEST(PropertyMapTest, TypedGettersConvertOrFallBack)
{
    const PropertyMap map = FromXml(R"(<A><Property Number="7.9" Silent="true" Loud="yes"
        Label="Fire at will"/></A>)");
    EXPECT_TRUE(map.GetBool("Silent", false));
    // The key exists, so the fallback true is not used, although "yes" does not read as a bool.
    EXPECT_FALSE(map.GetBool("Loud", true));
    EXPECT_TRUE(map.GetBool("Missing", true));
    EXPECT_EQ(map.GetInt("Number", 0), 7);
    EXPECT_FLOAT_EQ(map.GetFloat("Number", 0), 7.9f);
    EXPECT_EQ(map.GetInt("Missing", 5), 5);
    EXPECT_FLOAT_EQ(map.GetFloat("Missing", 1.5f), 1.5f);
    EXPECT_EQ(map.GetString("Label", ""), "Fire at will");
    EXPECT_EQ(map.GetString("Missing", "none"), "none");
}

TEST(PropertyMapTest, GetOrAddInsertsAnUnsetValue)
{
    PropertyMap map;
    Variant& added = map.GetOrAdd("Fresh");
    EXPECT_FALSE(added.IsSet());
    // GetOrAdd has entered the key, so the unset value's own 0 comes back and not the fallback 5.
    EXPECT_EQ(map.GetInt("Fresh", 5), 0);
    added = Variant(3);
    EXPECT_EQ(&map.GetOrAdd("Fresh"), &added);
    EXPECT_EQ(map.GetInt("Fresh", 5), 3);
}

TEST(PropertyMapTest, ArchiveRoundTripKeepsKeysAndTexts)
{
    PropertyMap map = FromXml(kDefinition);
    map.GetOrAdd("Count") = Variant(12);
    map.GetOrAdd("Ratio") = Variant(1.0f / 3);
    map.GetOrAdd("Unset");

    OutputArchive out;
    map.Save(out);
    InputArchive in(out.Buffer().MakeShared(), out.Size());
    // The Stale entry shows that Load replaces the old contents instead of merging into them.
    PropertyMap loaded = FromXml(R"(<A><Property Stale="1"/></A>)");
    loaded.Load(in);

    EXPECT_EQ(loaded.Size(), map.Size());
    EXPECT_EQ(loaded.Find("Stale"), nullptr);
    for (const char* key : {"Range", "Silent", "Label", "Loud", "Count"})
        EXPECT_EQ(loaded.GetString(key, "?"), map.GetString(key, "!")) << key;
    EXPECT_EQ(loaded.GetInt("Count", 0), 12);
    EXPECT_EQ(loaded.GetString("Ratio", ""), "0.333333");
    ASSERT_NE(loaded.Find("Unset"), nullptr);
    EXPECT_FALSE(loaded.Find("Unset")->IsSet());
}

TEST(PropertyMapTest, LoadRejectsCorruptRecords)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // A record is a version 0, an entry count, then per entry a key length, the key's characters
    // and a value, which is itself a version 0 and a set flag. In "key twice", the bytes 1, 'k',
    // 0, 0 are one whole unset entry.
    const Case cases[] = {
        {"newer version", {1, 0}, "Invalid version"},
        {"key twice", {0, 2, 1, 'k', 0, 0, 1, 'k', 0, 0}, "Duplicate key in map"},
        {"count beyond the bytes", {0, 0xFF, 0xFF, 0xFF, 0x7F}, "Unexpected end of stream"},
        {"key with null", {0, 1, 2, 'k', 0, 0, 0}, "String containing null"},
        {"bad value flag", {0, 1, 1, 'k', 0, 3}, "Invalid bool value"},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer;
        buffer.Append(c.bytes.data(), c.bytes.size());
        InputArchive in(std::move(buffer));
        PropertyMap map;
        try {
            map.Load(in);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_STREQ(error.what(), c.error) << c.name;
        }
    }
}

} // namespace
} // namespace vek
