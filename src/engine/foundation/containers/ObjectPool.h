#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vek {

// Fixed-size chunks carved from blocks that double in size from 32 chunks; freed chunks are reused last
// in, first out. Blocks go back to the system only through Trim. Thread-safe (one mutex per pool); the
// chunk-run calls let a per-thread cache (PoolThreadCache) take that mutex once per run of chunks.
class ObjectPool
{
public:
    static constexpr size_t kFirstBlockChunks = 32;

    // A free chunk's first word: the next free chunk.
    struct FreeChunk
    {
        FreeChunk* next;
    };

    // Chunks hold objects of `objectSize` bytes, aligned as the C allocator aligns.
    explicit ObjectPool(size_t objectSize);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Throws std::bad_alloc when no new block can be had.
    void* Acquire();
    // `chunk` must come from Acquire of this pool; null is ignored.
    void Release(void* chunk) noexcept;
    // Frees every block whose chunks are all free and restarts block growth at 32 chunks. Returns the
    // number of blocks freed.
    size_t Trim();

    // Up to `count` (at least 1) free chunks, linked in the order Acquire would hand them out and
    // null-terminated, their number in `taken`; a new block is made only when none is free. They stay free,
    // not live: the taker counts what it hands out with an attached counter. Throws std::bad_alloc when no
    // new block can be had.
    FreeChunk* TakeFreeChunks(size_t count, size_t& taken);
    // Puts a linked run of free chunks, `first` to `last`, on top of the free list.
    void ReturnFreeChunks(FreeChunk* first, FreeChunk* last) noexcept;
    // A count of chunks handed out by a cache, less those it took back (negative when it took back chunks
    // another thread handed out), added to LiveCount while attached. It must outlive its attachment.
    void AttachLiveCounter(const std::atomic<ptrdiff_t>& counter);
    // Folds the counter's value into the pool's own count and forgets it.
    void DetachLiveCounter(const std::atomic<ptrdiff_t>& counter);

    size_t ObjectSize() const { return m_objectSize; }
    size_t LiveCount() const;
    size_t BlockCount() const;
    size_t NextBlockChunks() const;

private:
    struct Block
    {
        uint8_t* memory;
        size_t chunkCount;
    };
    void AddBlock();

    const size_t m_objectSize;
    const size_t m_chunkSize;
    mutable std::mutex m_mutex;
    std::vector<Block> m_blocks;
    FreeChunk* m_freeList = nullptr;
    size_t m_nextBlockChunks = kFirstBlockChunks;
    size_t m_liveCount = 0;
    std::vector<const std::atomic<ptrdiff_t>*> m_liveCounters;
};

} // namespace vek
