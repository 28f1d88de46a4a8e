#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vek {

// Fixed-size chunks carved from blocks that double in size from 32 chunks; freed chunks are reused last
// in, first out. Blocks go back to the system only through Trim. Thread-safe (one mutex per pool).
class ObjectPool
{
public:
    static constexpr size_t kFirstBlockChunks = 32;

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
    struct FreeChunk
    {
        FreeChunk* next;
    };

    void AddBlock();

    const size_t m_objectSize;
    const size_t m_chunkSize;
    mutable std::mutex m_mutex;
    std::vector<Block> m_blocks;
    FreeChunk* m_freeList = nullptr;
    size_t m_nextBlockChunks = kFirstBlockChunks;
    size_t m_liveCount = 0;
};

} // namespace vek
