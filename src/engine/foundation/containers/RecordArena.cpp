#include "engine/foundation/containers/RecordArena.h"

#include <atomic>

namespace vek {
namespace {

constexpr size_t kChunkBytes = size_t(64) << 10;
constexpr size_t kLargestCarved = kChunkBytes / 8;
constexpr size_t kChunkAlignment = 64;
// A chunk's count of holds starts at this bias for the thread carving it, which trades the bias for the
// number of allocations it carved when it moves on: a free then costs one atomic step and carving none,
// and the count cannot reach zero while the chunk is still carved from.
constexpr size_t kCarverBias = size_t(1) << 62;

std::atomic<size_t> g_liveChunks{0};

struct alignas(kChunkAlignment) ChunkHeader
{
    std::atomic<size_t> holds;
};

ChunkHeader* ChunkOf(void* memory)
{
    return reinterpret_cast<ChunkHeader*>(reinterpret_cast<uintptr_t>(memory) & ~(kChunkBytes - 1));
}

void DropHolds(ChunkHeader* chunk, size_t holds) noexcept
{
    if (chunk->holds.fetch_sub(holds, std::memory_order_acq_rel) != holds)
        return;
    chunk->~ChunkHeader();
    ::operator delete(static_cast<void*>(chunk), std::align_val_t(kChunkBytes));
    g_liveChunks.fetch_sub(1, std::memory_order_relaxed);
}

bool FromHeap(size_t bytes, size_t alignment)
{
    return !RecordArena::kCarved || bytes > kLargestCarved || alignment > kChunkAlignment;
}

// The chunk a thread carves from; records left in it at the thread's end stay valid.
class ThreadChunk
{
public:
    ThreadChunk() = default;
    ThreadChunk(const ThreadChunk&) = delete;
    ThreadChunk& operator=(const ThreadChunk&) = delete;
    ~ThreadChunk() { Retire(); }

    void* Carve(size_t bytes, size_t alignment)
    {
        uintptr_t at = AlignUp(m_next, alignment);
        if (at + bytes > m_end) [[unlikely]] {
            Retire();
            Start();
            at = AlignUp(m_next, alignment);
        }
        m_next = at + bytes;
        ++m_carved;
        return reinterpret_cast<void*>(at);
    }

private:
    static uintptr_t AlignUp(uintptr_t at, size_t alignment)
    {
        return (at + alignment - 1) & ~(alignment - 1);
    }

    void Start()
    {
        void* memory = ::operator new(kChunkBytes, std::align_val_t(kChunkBytes));
        g_liveChunks.fetch_add(1, std::memory_order_relaxed);
        m_chunk = new (memory) ChunkHeader{kCarverBias};
        m_next = reinterpret_cast<uintptr_t>(memory) + sizeof(ChunkHeader);
        m_end = reinterpret_cast<uintptr_t>(memory) + kChunkBytes;
        m_carved = 0;
    }

    void Retire() noexcept
    {
        if (m_chunk)
            DropHolds(m_chunk, kCarverBias - m_carved);
        m_chunk = nullptr;
        m_next = m_end = 0;
    }

    ChunkHeader* m_chunk = nullptr;
    uintptr_t m_next = 0;
    uintptr_t m_end = 0;
    size_t m_carved = 0;
};

thread_local ThreadChunk t_chunk;

} // namespace

void* RecordArena::Allocate(size_t bytes, size_t alignment)
{
    if (FromHeap(bytes, alignment))
        return ::operator new(bytes, std::align_val_t(alignment));
    return t_chunk.Carve(bytes, alignment);
}

void RecordArena::Free(void* memory, size_t bytes, size_t alignment) noexcept
{
    if (FromHeap(bytes, alignment)) {
        ::operator delete(memory, std::align_val_t(alignment));
        return;
    }
    DropHolds(ChunkOf(memory), 1);
}

size_t RecordArena::LiveChunks()
{
    return g_liveChunks.load(std::memory_order_relaxed);
}

} // namespace vek
