/*
 * Checks a pool that hands out chunks of one size from blocks of growing length, first directly
 * and then through new and delete of types derived from PooledObjectThreadSafe. The derived types
 * reach a process-wide pool chosen by their size, which the tests look up in the registry to read
 * its counters. Since those counters are compared with absolute numbers, the types have sizes of
 * their own. Threads keep caches of chunks in front of the pool, so some checks depend on a thread
 * having ended first.
 */
#include "engine/foundation/containers/ObjectPool.h"
#include "engine/foundation/containers/ObjectPoolRegistry.h"
#include "engine/foundation/containers/PooledObjectThreadSafe.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vek {
namespace {

std::vector<void*> AcquireMany(ObjectPool& pool, size_t count)
{
    std::vector<void*> chunks;
    for (size_t i = 0; i < count; ++i)
        chunks.push_back(pool.Acquire());
    return chunks;
}

TEST(ObjectPoolTest, ReusesTheMostRecentlyReleasedChunkFirst)
{
    // Released chunks come back last in, first out: c, then a. The fourth chunk can't be b, which
    // is still held, so it is a fresh one, and 3 - 2 + 3 leaves 4 live.
    ObjectPool pool(24);
    void* a = pool.Acquire();
    void* b = pool.Acquire();
    void* c = pool.Acquire();
    pool.Release(a);
    pool.Release(c);
    EXPECT_EQ(pool.Acquire(), c);
    EXPECT_EQ(pool.Acquire(), a);
    EXPECT_NE(pool.Acquire(), b);
    EXPECT_EQ(pool.LiveCount(), 4u);
}

TEST(ObjectPoolTest, BlocksDoubleFromThirtyTwoChunks)
{
    ObjectPool pool(40);
    std::vector<void*> chunks = AcquireMany(pool, 32);
    EXPECT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(pool.NextBlockChunks(), 64u);
    // The 33rd chunk no longer fits the first block of 32, so a block of 64 is added and the next
    // one would hold 128.
    chunks.push_back(pool.Acquire());
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.NextBlockChunks(), 128u);
    for (void* chunk : chunks)
        pool.Release(chunk);
}

TEST(ObjectPoolTest, TrimFreesWhollyFreeBlocksOnly)
{
    struct Case
    {
        const char* name;
        size_t acquired;
        size_t keptAlive; // the first chunks acquired stay live
        size_t blocksFreed;
        size_t blocksLeft;
    };
    // 40 chunks need two blocks, 32 and 64. Keeping the first 33 alive fills the first block and
    // leaves one live chunk in the second, so neither can be freed.
    const Case cases[] = {
        {"everything free", 40, 0, 2, 0},
        {"one live chunk in the first block", 40, 1, 1, 1},
        {"both blocks in use", 40, 33, 0, 2},
        {"never used", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectPool pool(16);
        std::vector<void*> chunks = AcquireMany(pool, c.acquired);
        for (size_t i = c.keptAlive; i < chunks.size(); ++i)
            pool.Release(chunks[i]);
        EXPECT_EQ(pool.Trim(), c.blocksFreed);
        EXPECT_EQ(pool.BlockCount(), c.blocksLeft);
        // A trim sets the block size back to 32, even when it freed nothing.
        EXPECT_EQ(pool.NextBlockChunks(), 32u);
        EXPECT_EQ(pool.LiveCount(), c.keptAlive);

        // The free chunks that survive are still handed out before any new block is made.
        const size_t freeLeft = c.blocksLeft == 0 ? 0 : (c.blocksLeft == 1 ? 32 : 96) - c.keptAlive;
        // One live chunk in the first block leaves 32 - 1 = 31 free; 33 live over both blocks
        // leave 96 - 33 = 63. Taking exactly that many adds no block, and one more does.
        std::vector<void*> again = AcquireMany(pool, freeLeft);
        EXPECT_EQ(pool.BlockCount(), c.blocksLeft);
        pool.Acquire();
        EXPECT_EQ(pool.BlockCount(), c.blocksLeft + 1);
    }
}

// A size no other test type shares, so the process-wide pool is this test's own.
struct Pooled : PooledObjectThreadSafe
{
    char payload[1000 + 24] = {};
};

TEST(PooledObjectTest, AllocatesFromThePoolOfItsSize)
{
    // Without pooling the registry has no pool for this size, so the lookup below would give null.
    if (!PooledObjectThreadSafe::kPooled)
        GTEST_SKIP() << "sanitizer builds take pooled objects from the heap";
    Pooled* first = new Pooled;
    ObjectPool* pool = ObjectPoolRegistry::Instance().FindPool(sizeof(Pooled));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->LiveCount(), 1u);
    delete first;
    EXPECT_EQ(pool->LiveCount(), 0u);
    Pooled* second = new Pooled;
    // The chunk just deleted is the first to be reused, so the address is the same.
    EXPECT_EQ(second, first);
    delete second;

    PooledObjectThreadSafe::TrimPools();
    EXPECT_EQ(pool->BlockCount(), 0u);
    // The pool object itself survives the trim, so the pointer stays usable. Its first block
    // afterwards has 32 chunks again, which makes the next size 64.
    delete new Pooled;
    EXPECT_EQ(pool->BlockCount(), 1u);
    EXPECT_EQ(pool->NextBlockChunks(), 64u);
}

TEST(PooledObjectTest, ThreadsShareAPool)
{
    if (!PooledObjectThreadSafe::kPooled)
        GTEST_SKIP() << "sanitizer builds take pooled objects from the heap";
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([] {
            std::vector<Pooled*> live;
            for (int i = 0; i < kRounds; ++i) {
                live.push_back(new Pooled);
                live.back()->payload[0] = static_cast<char>(i);
                // Every third round frees the newest and the oldest object, so both recent and old
                // chunks go back. 2000 rounds do this 666 times and leave 2000 - 1332 = 668
                // objects per thread for the final loop.
                if (i % 3 == 2) {
                    delete live.back();
                    live.pop_back();
                    delete live.front();
                    live.erase(live.begin());
                }
            }
            for (Pooled* object : live)
                delete object;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ObjectPoolRegistry::Instance().FindPool(sizeof(Pooled))->LiveCount(), 0u);
}

// Sizes of their own, for the tests below.
struct Handed : PooledObjectThreadSafe
{
    char payload[2000 + 8] = {};
};
struct Checked : PooledObjectThreadSafe
{
    char payload[3000 + 8] = {};
};

TEST(PooledObjectTest, ChunksCachedByAThreadGoBackToThePoolWhenItEnds)
{
    if (!PooledObjectThreadSafe::kPooled)
        GTEST_SKIP() << "sanitizer builds take pooled objects from the heap";
    // Made on one thread, freed on another: both threads' caches hold chunks of the pool.
    std::vector<Handed*> objects;
    std::thread maker([&objects] {
        for (int i = 0; i < 100; ++i)
            objects.push_back(new Handed);
        // One more chunk is made and freed here, so the maker has a released chunk of its own when
        // it ends. It must not count as live.
        delete new Handed;
    });
    // The join must come before the reads below: the maker fills the vector without a lock.
    maker.join();
    ObjectPool* pool = ObjectPoolRegistry::Instance().FindPool(sizeof(Handed));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->LiveCount(), 100u);
    for (Handed* object : objects)
        delete object;
    EXPECT_EQ(pool->LiveCount(), 0u);

    // The ended thread's chunks are back and this thread's go back before the trim, so nothing is left.
    PooledObjectThreadSafe::TrimPools();
    EXPECT_EQ(pool->BlockCount(), 0u);
}

TEST(PooledObjectTest, SanitizerBuildsTakePooledObjectsFromTheHeap)
{
    if (PooledObjectThreadSafe::kPooled)
        GTEST_SKIP() << "only sanitizer builds bypass the pools";
    delete new Checked;
    // No pool was ever made for this size, which holds only while no other code pools objects of
    // the same size.
    EXPECT_EQ(ObjectPoolRegistry::Instance().FindPool(sizeof(Checked)), nullptr);
}

} // namespace
} // namespace vek
