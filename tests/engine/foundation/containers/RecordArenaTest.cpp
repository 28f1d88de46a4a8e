/*
 * Checks an arena in which a thread carves records one behind another from its current chunk, and
 * a chunk goes back once everything in it is freed and no thread carves from it any more. Most
 * tests carve on a short-lived thread, whose end gives up its current chunk. The chunk count is
 * shared by all threads, so each test compares it with the value it read at the start. Frees pass
 * the same size and alignment as the allocation did.
 */
#include "engine/foundation/containers/RecordArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vek {
namespace {

constexpr size_t kRecordBytes = 48;

std::vector<void*> CarveOnNewThread(size_t count, size_t bytes)
{
    std::vector<void*> allocations;
    // A new thread starts without a chunk of its own. Joining at once keeps the captured
    // references valid and completes the vector before it is returned.
    std::thread([&] {
        for (size_t i = 0; i < count; ++i)
            allocations.push_back(RecordArena::Allocate(bytes, alignof(std::max_align_t)));
    }).join();
    return allocations;
}

void FreeAll(const std::vector<void*>& allocations, size_t bytes)
{
    for (void* allocation : allocations)
        RecordArena::Free(allocation, bytes, alignof(std::max_align_t));
}

class RecordArenaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests needn't check this
        // themselves.
        if (!RecordArena::kCarved)
            GTEST_SKIP() << "sanitizer builds take every record from the heap";
    }
};

TEST_F(RecordArenaTest, AllocationsLieTogetherAndTheirChunksGoBackAfterTheLastIsFreed)
{
    const size_t before = RecordArena::LiveChunks();
    // Enough for several chunks, freed from another thread than the one that carved them.
    const std::vector<void*> allocations = CarveOnNewThread(5000, kRecordBytes);
    // 5000 records of 48 bytes are 240,000 bytes, which must spread over at least three chunks.
    EXPECT_GE(RecordArena::LiveChunks(), before + 3);
    size_t adjacent = 0;
    for (size_t i = 1; i < allocations.size(); ++i)
        adjacent +=
            static_cast<char*>(allocations[i]) == static_cast<char*>(allocations[i - 1]) + kRecordBytes;
    // 5000 records form 4999 neighbouring pairs and at least 4995 must touch, so at most four
    // breaks, where a new chunk begins, are allowed.
    EXPECT_GE(adjacent, allocations.size() - 5);
    for (void* allocation : allocations)
        std::memset(allocation, 0xAB, kRecordBytes);

    // The carving thread has ended, so only live records hold chunks now, and the first record
    // holds just one.
    FreeAll({allocations.begin() + 1, allocations.end()}, kRecordBytes);
    EXPECT_EQ(RecordArena::LiveChunks(), before + 1) << "the first allocation's chunk keeps it";
    FreeAll({allocations.front()}, kRecordBytes);
    EXPECT_EQ(RecordArena::LiveChunks(), before);
}

TEST_F(RecordArenaTest, TheChunkBeingCarvedOutlivesTheFreeingOfEverythingInItSoFar)
{
    const size_t before = RecordArena::LiveChunks();
    std::thread([&] {
        void* first = RecordArena::Allocate(kRecordBytes, 16);
        RecordArena::Free(first, kRecordBytes, 16);
        EXPECT_EQ(RecordArena::LiveChunks(), before + 1);
        void* second = RecordArena::Allocate(kRecordBytes, 16);
        // Freed space is not carved again: the second record starts 48 bytes after the first,
        // although the first is already free.
        EXPECT_EQ(second, static_cast<char*>(first) + kRecordBytes);
        std::memset(second, 0xCD, kRecordBytes);
        RecordArena::Free(second, kRecordBytes, 16);
        EXPECT_EQ(RecordArena::LiveChunks(), before + 1);
    }).join();
    EXPECT_EQ(RecordArena::LiveChunks(), before) << "the thread's end gives its emptied chunk back";
}

TEST_F(RecordArenaTest, AllocationsKeepTheirAlignmentAndLargeOnesComeFromTheHeap)
{
    struct Case
    {
        size_t bytes;
        size_t alignment;
        bool carved;
    };
    // The limits for carving are 8192 bytes and an alignment of 64; one byte more, or an alignment
    // of 128, goes to the heap.
    const Case cases[] = {
        {1, 1, true},  {3, 2, true},     {24, 8, true},     {40, 16, true},   {72, 32, true},
        {8, 64, true}, {8192, 16, true}, {8193, 16, false}, {64, 128, false}, {100000, 8, false},
    };
    std::thread([&] {
        for (const Case& c : cases) {
            const size_t before = RecordArena::LiveChunks();
            void* allocation = RecordArena::Allocate(c.bytes, c.alignment);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(allocation) % c.alignment, 0u)
                << c.bytes << " / " << c.alignment;
            std::memset(allocation, 0xEF, c.bytes);
            // Only heap cases have a fixed count. A carved record may or may not need a new chunk,
            // depending on the room left.
            if (!c.carved)
                EXPECT_EQ(RecordArena::LiveChunks(), before) << c.bytes << " / " << c.alignment;
            RecordArena::Free(allocation, c.bytes, c.alignment);
        }
    }).join();
}

TEST_F(RecordArenaTest, SharedRecordsMadeOnManyThreadsAreFreedOnOthers)
{
    struct Record
    {
        int value;
        std::vector<int> values;
    };
    const size_t before = RecordArena::LiveChunks();
    // The vector has its full size before the threads start, so each thread writes elements of its
    // own and nothing is moved under another thread.
    std::vector<std::shared_ptr<Record>> records(4 * 3000);
    {
        std::vector<std::thread> makers;
        for (size_t t = 0; t < 4; ++t)
            makers.emplace_back([&records, t] {
                // Maker t fills one block of 3000, for example 3000 to 5999 for t = 1, so
                // neighbouring records come from the same thread.
                for (size_t i = t * 3000; i < (t + 1) * 3000; ++i)
                    records[i] = std::allocate_shared<Record>(RecordAllocator<Record>(),
                                                              Record{static_cast<int>(i), {1, 2, 3}});
            });
        for (std::thread& maker : makers)
            maker.join();
    }
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i]->value, static_cast<int>(i));
    {
        // Each thread frees every fourth record, so the last free of a chunk lands on any of them.
        std::vector<std::thread> freers;
        for (size_t t = 0; t < 4; ++t)
            freers.emplace_back([&records, t] {
                // Freer 1 takes records 1, 5, 9 and so on, and so meets the chunks of all four
                // makers.
                for (size_t i = t; i < records.size(); i += 4)
                    records[i].reset();
            });
        for (std::thread& freer : freers)
            freer.join();
    }
    EXPECT_EQ(RecordArena::LiveChunks(), before);
}

} // namespace
} // namespace vek
