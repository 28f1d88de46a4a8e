/*
 * Fixes the byte form of shared objects in an archive and checks that reading it back restores the
 * sharing. The holder helpers call the leaf helpers from inside their own callbacks, so leaf
 * entries nest in holder entries and both types draw ids from one sequence per archive. The tests
 * either write a small graph, compare its bytes and read it back, or feed in hand-made bytes and
 * compare the error text. Reads must follow the order of the writes, because a reference can name
 * just an id that was entered earlier.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include "../../../support/ArchiveBytes.h"
#include "../../../support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vek {
namespace {

using test::Bytes;

// A shared leaf, and a holder whose record may hold a shared leaf: enough for a graph of two types.
struct Leaf
{
    uint8_t value = 0;
};

struct Holder
{
    uint8_t value = 0;
    std::shared_ptr<Leaf> leaf;
};

// The callback supplies the object's body alone; WriteShared puts the tag and any id in front of
// it. For a null pointer or a reference no body follows.
void WriteLeaf(OutputArchive& out, const std::shared_ptr<Leaf>& leaf)
{
    out.WriteShared(leaf,
                    [](OutputArchive& archive, const Leaf& shared) { archive.WriteByte(shared.value); });
}

void ReadLeaf(InputArchive& in, std::shared_ptr<Leaf>& leaf)
{
    in.ReadShared(leaf, [](InputArchive& archive, Leaf& shared) { shared.value = archive.ReadByte(); });
}

void WriteHolder(OutputArchive& out, const std::shared_ptr<Holder>& holder)
{
    // The value goes first and the leaf entry second, and ReadHolder has to keep that order. The
    // holder's id is taken before this callback runs, so a new leaf inside gets a later one.
    out.WriteShared(holder, [](OutputArchive& archive, const Holder& shared) {
        archive.WriteByte(shared.value);
        WriteLeaf(archive, shared.leaf);
    });
}

void ReadHolder(InputArchive& in, std::shared_ptr<Holder>& holder)
{
    in.ReadShared(holder, [](InputArchive& archive, Holder& shared) {
        shared.value = archive.ReadByte();
        ReadLeaf(archive, shared.leaf);
    });
}

TEST(SharedObjectEntry, TwoHoldersOfOneLeafAndAnUnsharedOne)
{
    // The holders are held by no one else: tag 1 and no id. The leaf they share is new in the first
    // (tag 2, id 1) and a reference in the second (tag 3, id 1).
    auto shared = std::make_shared<Leaf>(Leaf{9});
    auto first = std::make_shared<Holder>(Holder{1, shared});
    auto second = std::make_shared<Holder>(Holder{2, shared});
    OutputArchive out;
    WriteHolder(out, first);
    WriteHolder(out, second);
    WriteHolder(out, nullptr);
    // In order: 1 1 is the first holder with value 1, 2 1 9 its new leaf, 1 2 the second holder, 3
    // 1 its reference to the leaf, and 0 the null holder.
    EXPECT_EQ(test::BytesOf(out), (Bytes{1, 1, 2, 1, 9, 1, 2, 3, 1, 0}));

    InputArchive in = test::ArchiveOver(test::BytesOf(out));
    std::shared_ptr<Holder> readFirst;
    std::shared_ptr<Holder> readSecond;
    // Starts out non-null, so the last check proves that a null entry resets the pointer.
    auto readNull = std::make_shared<Holder>();
    ReadHolder(in, readFirst);
    ReadHolder(in, readSecond);
    ReadHolder(in, readNull);
    ASSERT_TRUE(readFirst && readSecond && readFirst->leaf);
    EXPECT_EQ(readFirst->leaf, readSecond->leaf);
    EXPECT_EQ(readFirst->leaf->value, 9);
    EXPECT_EQ(readSecond->value, 2);
    EXPECT_EQ(readNull, nullptr);
}

TEST(SharedObjectEntry, NestedNewObjectsTakeTheFollowingIds)
{
    auto leaf = std::make_shared<Leaf>(Leaf{5});
    auto holder = std::make_shared<Holder>(Holder{4, leaf});
    // The second owner makes the holder count as shared. Without it the holder would get tag 1 and
    // no id, and the later write could not refer back to it.
    auto again = holder;
    OutputArchive out;
    WriteHolder(out, holder);
    WriteLeaf(out, leaf);
    WriteHolder(out, holder);
    // 2 1 4 is the new holder, 2 2 5 its new leaf with id 2, then 3 2 refers to the leaf and 3 1
    // to the holder.
    EXPECT_EQ(test::BytesOf(out), (Bytes{2, 1, 4, 2, 2, 5, 3, 2, 3, 1}));

    InputArchive in = test::ArchiveOver(test::BytesOf(out));
    std::shared_ptr<Holder> readHolder;
    std::shared_ptr<Leaf> readLeaf;
    std::shared_ptr<Holder> readAgain;
    ReadHolder(in, readHolder);
    ReadLeaf(in, readLeaf);
    ReadHolder(in, readAgain);
    ASSERT_TRUE(readHolder && readLeaf);
    EXPECT_EQ(readHolder->value, 4);
    EXPECT_EQ(readHolder->leaf, readLeaf);
    EXPECT_EQ(readLeaf->value, 5);
    EXPECT_EQ(readAgain, readHolder);
}

TEST(SharedObjectEntry, CorruptEntries)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // Each starts with one holder entered as id 1 (whose leaf is null) where it needs a table.
    const Case cases[] = {
        {"tag 4", {4}, "Invalid smart object type"},
        {"new with id 0", {2, 0, 1, 0}, "Null id"},
        {"reference to id 0", {3, 0}, "Null id"},
        {"new id skips one", {2, 1, 7, 0, 2, 3, 7, 0}, "Out of sequence id for smart object"},
        {"reference past the table", {2, 1, 7, 0, 3, 2}, "Id out of range for smart object"},
        {"reference to another type", {2, 1, 7, 3, 1}, "Wrong type for smart object"},
        {"two new objects in sequence", {2, 1, 7, 0, 2, 2, 7, 0}, "(no error)"},
        {"cut short", {2, 1}, "Unexpected end of stream"},
    };
    for (const Case& test : cases) {
        InputArchive in = test::ArchiveOver(test.bytes);
        std::shared_ptr<Holder> first;
        std::shared_ptr<Holder> second;
        const std::string error = test::ErrorOf([&] {
            ReadHolder(in, first);
            // The cases with a single bad entry throw in the first read; the others need the first
            // holder in place before the entry under test is read.
            if (first)
                ReadHolder(in, second);
        });
        EXPECT_EQ(error, test.message) << test.name;
    }
}

TEST(SharedObjectEntry, AReferenceToAnObjectStillBeingReadIsCyclic)
{
    // A node (id 1) whose own record refers back to id 1.
    struct Node
    {
        std::shared_ptr<Node> next;
    };
    const Bytes bytes{2, 1, 3, 1};
    InputArchive in = test::ArchiveOver(bytes);
    // A std::function held by reference lets the callback pass itself on to the nested read, which
    // a plain lambda could not do by its own name.
    std::function<void(InputArchive&, Node&)> readNode = [&](InputArchive& archive, Node& node) {
        archive.ReadShared(node.next, readNode);
    };
    std::shared_ptr<Node> root;
    EXPECT_EQ(test::ErrorOf([&] { in.ReadShared(root, readNode); }), "Cyclic smart object");
    EXPECT_EQ(root, nullptr);
}

} // namespace
} // namespace vek
