/*
 * Checks the string hash first, then the table built on it. Names go in as one list through Build,
 * and Find gives back a name's index in that list, so lookups test the hash, the table size and
 * the probing together. Hashes and slots are compared with exact values, so a change to the
 * recurrence or the sizing shows up here.
 */
#include "engine/graphics/characters/StringHashTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

TEST(StringHashTable, TheHashFollowsItsRecurrenceOverTheBytes)
{
    EXPECT_EQ(StringHashTable::Hash(""), 0u);
    // One byte: 0 xor (0 + 'A' + 0 + 0x9E3779B9).
    EXPECT_EQ(StringHashTable::Hash("A"), 0x9E3779B9u + 65u);
    const uint32_t h1 = StringHashTable::Hash("A");
    // The products wrap modulo 2^32, which unsigned arithmetic guarantees.
    EXPECT_EQ(StringHashTable::Hash("AB"), h1 ^ (h1 * 64u + 66u + h1 / 4u + 0x9E3779B9u));
}

TEST(StringHashTable, EveryNameIsFoundAndOthersAreNot)
{
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back("Bone." + std::to_string(i));
    StringHashTable table;
    ASSERT_TRUE(table.Build(names));
    EXPECT_EQ(table.GetCapacity(), 64u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(table.Find(names[i]), static_cast<int32_t>(i)) << names[i];
    // Near misses: the index one past the last name, another case, and a trailing space.
    for (const char* miss : {"", "Bone.30", "bone.1", "Bone.1 "})
        EXPECT_FALSE(table.Find(miss)) << miss;
    EXPECT_FALSE(table.Build({"Hip", "Arm", "Hip"})) << "duplicates are refused";
}

TEST(StringHashTable, KeysWhoseHomeIsTheLastSlotWrapAroundToTheFirst)
{
    // Names hashing to the last of 8 slots, so that the second and third must wrap to slots 0 and 1.
    std::vector<std::string> lastSlot;
    for (int i = 0; lastSlot.size() < 3; ++i) {
        const std::string name = "n" + std::to_string(i);
        // With 8 slots the home slot is the hash's low three bits, so the mask 7 picks names whose
        // home is slot 7.
        if ((StringHashTable::Hash(name) & 7u) == 7u)
            lastSlot.push_back(name);
    }
    StringHashTable table;
    ASSERT_TRUE(table.Build(lastSlot));
    // Build order decides who keeps the home slot: the first name takes 7, the second finds it
    // taken and moves to 0, the third passes 7 and 0 and lands in 1.
    EXPECT_EQ(table.SlotOf(lastSlot[0]), 7u);
    EXPECT_EQ(table.SlotOf(lastSlot[1]), 0u);
    EXPECT_EQ(table.SlotOf(lastSlot[2]), 1u);
    for (size_t i = 0; i < lastSlot.size(); ++i)
        EXPECT_EQ(table.Find(lastSlot[i]), static_cast<int32_t>(i));
    EXPECT_FALSE(StringHashTable().Find("x")) << "an unbuilt table finds nothing";
}

} // namespace
} // namespace vek
