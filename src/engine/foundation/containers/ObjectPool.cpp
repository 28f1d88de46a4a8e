/*
 * Carves malloc blocks into equal chunks and threads the free ones into a linked list stored
 * inside the chunks themselves. Single calls pop or push one chunk and adjust the pool's own live
 * count; thread caches move whole runs and count their chunks in attached counters, which
 * LiveCount adds in. Trim is the one step that frees blocks before the pool is destroyed. The
 * list, the blocks and the counts all change under one mutex.
 */
#include "engine/foundation/containers/ObjectPool.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vek {

namespace {

// A chunk must hold the free-list link; sizes that are multiples of the link keep every chunk aligned
// like the object type (its size is a multiple of its alignment).
size_t ChunkSizeFor(size_t objectSize)
{
    constexpr size_t link = sizeof(void*);
    // With 8-byte links, an object of 3 bytes gets 8 and one of 20 gets 24.
    return std::max(link, (objectSize + link - 1) / link * link);
}

} // namespace

ObjectPool::ObjectPool(size_t objectSize) : m_objectSize(objectSize), m_chunkSize(ChunkSizeFor(objectSize))
{
    VEK_CHECK(objectSize > 0, "ObjectPool: object size 0");
}

ObjectPool::~ObjectPool()
{
    // Chunks still in use lose their memory here, and no object destructors are run.
    for (const Block& block : m_blocks)
        std::free(block.memory);
}

void* ObjectPool::Acquire()
{
    std::lock_guard lock(m_mutex);
    if (!m_freeList)
        AddBlock();
    FreeChunk* chunk = m_freeList;
    m_freeList = chunk->next;
    ++m_liveCount;
    return chunk;
}

void ObjectPool::Release(void* chunk) noexcept
{
    if (!chunk)
        return;
    std::lock_guard lock(m_mutex);
    // The link overwrites the chunk's first word, so the object in it must already be destroyed.
    m_freeList = new (chunk) FreeChunk{m_freeList};
    --m_liveCount;
}

void ObjectPool::AddBlock()
{
    const size_t chunkCount = m_nextBlockChunks;
    // Runs with m_mutex held by the caller. Dividing tests the product for overflow without
    // computing it.
    if (chunkCount > SIZE_MAX / m_chunkSize)
        throw std::bad_alloc();
    auto* memory = static_cast<uint8_t*>(std::malloc(chunkCount * m_chunkSize));
    if (!memory)
        throw std::bad_alloc();
    m_blocks.push_back({memory, chunkCount});
    m_nextBlockChunks *= 2;
    // Linked back to front so the block hands out its chunks in address order.
    for (size_t i = chunkCount; i-- > 0;)
        m_freeList = new (memory + i * m_chunkSize) FreeChunk{m_freeList};
}

size_t ObjectPool::Trim()
{
    std::lock_guard lock(m_mutex);
    std::vector<size_t> byAddress(m_blocks.size());
    for (size_t i = 0; i < byAddress.size(); ++i)
        byAddress[i] = i;
    std::sort(byAddress.begin(), byAddress.end(),
              [this](size_t a, size_t b) { return m_blocks[a].memory < m_blocks[b].memory; });
    const auto blockOf = [&](const FreeChunk* chunk) {
        const auto* address = reinterpret_cast<const uint8_t*>(chunk);
        // Finds the first block that starts above the address; the one before it holds the chunk.
        // With blocks at 1000 and 5000, address 5000 itself must map to the second, which
        // upper_bound ensures by passing equal starts.
        const auto it =
            std::upper_bound(byAddress.begin(), byAddress.end(), address,
                             [this](const uint8_t* a, size_t b) { return a < m_blocks[b].memory; });
        return *(it - 1);
    };

    std::vector<size_t> freeChunks(m_blocks.size(), 0);
    for (const FreeChunk* chunk = m_freeList; chunk; chunk = chunk->next)
        ++freeChunks[blockOf(chunk)];
    std::vector<bool> released(m_blocks.size());
    // A chunk in use or held by a thread cache is not on the free list, so its block falls short
    // of the full count and stays.
    for (size_t i = 0; i < m_blocks.size(); ++i)
        released[i] = freeChunks[i] == m_blocks[i].chunkCount;

    // Keep the order of the chunks that stay, so reuse stays last in, first out.
    FreeChunk** link = &m_freeList;
    // Chunks of doomed blocks must leave the list before the blocks are freed, because the links
    // are stored in that memory.
    while (*link) {
        if (released[blockOf(*link)])
            *link = (*link)->next;
        else
            link = &(*link)->next;
    }
    size_t releasedCount = 0;
    std::vector<Block> kept;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        if (released[i]) {
            std::free(m_blocks[i].memory);
            ++releasedCount;
        } else {
            kept.push_back(m_blocks[i]);
        }
    }
    m_blocks = std::move(kept);
    m_nextBlockChunks = kFirstBlockChunks;
    return releasedCount;
}

ObjectPool::FreeChunk* ObjectPool::TakeFreeChunks(size_t count, size_t& taken)
{
    std::lock_guard lock(m_mutex);
    if (!m_freeList)
        AddBlock();
    FreeChunk* first = m_freeList;
    FreeChunk* last = first;
    // Stops early when the list runs out: asking a new pool for 64 chunks yields the 32 of its
    // first block.
    for (taken = 1; taken < count && last->next; ++taken)
        last = last->next;
    m_freeList = last->next;
    last->next = nullptr;
    return first;
}

void ObjectPool::ReturnFreeChunks(FreeChunk* first, FreeChunk* last) noexcept
{
    std::lock_guard lock(m_mutex);
    // The live count stays as it is, because these chunks were never added to it by
    // TakeFreeChunks.
    last->next = m_freeList;
    m_freeList = first;
}

void ObjectPool::AttachLiveCounter(const std::atomic<ptrdiff_t>& counter)
{
    std::lock_guard lock(m_mutex);
    m_liveCounters.push_back(&counter);
}

void ObjectPool::DetachLiveCounter(const std::atomic<ptrdiff_t>& counter)
{
    std::lock_guard lock(m_mutex);
    // The counter must be attached, since erase needs an element to remove.
    m_liveCounters.erase(std::find(m_liveCounters.begin(), m_liveCounters.end(), &counter));
    // A negative counter wraps when cast, and the unsigned sum wraps back: 10 live chunks and a
    // counter of -3 give 7.
    m_liveCount += static_cast<size_t>(counter.load(std::memory_order_relaxed));
}

size_t ObjectPool::LiveCount() const
{
    std::lock_guard lock(m_mutex);
    size_t count = m_liveCount;
    for (const std::atomic<ptrdiff_t>* counter : m_liveCounters)
        count += static_cast<size_t>(counter->load(std::memory_order_relaxed));
    return count;
}

size_t ObjectPool::BlockCount() const
{
    std::lock_guard lock(m_mutex);
    return m_blocks.size();
}

size_t ObjectPool::NextBlockChunks() const
{
    std::lock_guard lock(m_mutex);
    return m_nextBlockChunks;
}

} // namespace vek
