/*
 * Serves chunks from per-thread stacks, one SizeCache per size, found through the thread's
 * ThreadCaches. An empty stack is refilled by a run from the shared pool, and an overfull one
 * returns its older part. A chunk may be released on another thread than the one that acquired it;
 * it then joins the releasing thread's stack. ThreadEnd empties and destroys the stacks at thread
 * exit, after which calls go straight to the pools.
 */
#include "engine/foundation/containers/PoolThreadCache.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/containers/ObjectPool.h"
#include "engine/foundation/containers/ObjectPoolRegistry.h"

#include <boost/format.hpp>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vek {

namespace {

constexpr size_t kRefillChunks = 64;
// Reaching 512 returns 256 chunks, so a thread that only releases takes the pool's lock once per
// 256 further releases.
constexpr size_t kMostChunks = 512;

using FreeChunk = ObjectPool::FreeChunk;

[[noreturn]] void AbortWithoutPool(size_t size)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kFatal,
                    (boost::format("Pooled object of %1% bytes released without a pool") % size).str());
    std::abort();
}

// One thread's stack of free chunks of one size.
class SizeCache
{
public:
    SizeCache(size_t size, ObjectPool& pool) : m_size(size), m_pool(pool)
    {
        m_pool.AttachLiveCounter(m_handedOut);
    }
    ~SizeCache()
    {
        // Chunks go back first, then the counter is folded into the pool before its memory
        // disappears.
        Flush();
        m_pool.DetachLiveCounter(m_handedOut);
    }
    // The pool holds the address of m_handedOut, so a cache must stay where it was built.
    SizeCache(const SizeCache&) = delete;
    SizeCache& operator=(const SizeCache&) = delete;

    size_t Size() const { return m_size; }

    void* Acquire()
    {
        // If no block can be had, this throws before m_top or m_count changes.
        if (!m_top)
            m_top = m_pool.TakeFreeChunks(kRefillChunks, m_count);
        FreeChunk* chunk = m_top;
        m_top = chunk->next;
        --m_count;
        Count(+1);
        return chunk;
    }

    void Release(void* chunk)
    {
        m_top = new (chunk) FreeChunk{m_top};
        Count(-1);
        if (++m_count >= kMostChunks)
            GiveBackBelow(kMostChunks / 2);
    }

    void Flush() { GiveBackBelow(0); }

private:
    // Only this thread writes the counter; the pool's LiveCount reads it from any thread.
    void Count(ptrdiff_t change)
    {
        m_handedOut.store(m_handedOut.load(std::memory_order_relaxed) + change, std::memory_order_relaxed);
    }

    // Keeps the `kept` most recently released chunks, the ones most likely still in the processor's cache.
    void GiveBackBelow(size_t kept)
    {
        // After the loop, link is the pointer that leads to the first chunk to give back: m_top
        // itself when kept is 0, otherwise the next field of the last chunk kept.
        FreeChunk** link = &m_top;
        for (size_t i = 0; i < kept && *link; ++i)
            link = &(*link)->next;
        FreeChunk* first = *link;
        if (!first)
            return;
        FreeChunk* last = first;
        while (last->next)
            last = last->next;
        *link = nullptr;
        // Exact, because a stack with no more than kept chunks has already returned above.
        m_count = kept;
        m_pool.ReturnFreeChunks(first, last);
    }

    const size_t m_size;
    ObjectPool& m_pool;
    FreeChunk* m_top = nullptr;
    size_t m_count = 0;
    std::atomic<ptrdiff_t> m_handedOut{0};
};

class ThreadCaches
{
public:
    SizeCache* Find(size_t size)
    {
        if (m_last && m_last->Size() == size)
            return m_last;
        for (const std::unique_ptr<SizeCache>& cache : m_caches) {
            if (cache->Size() == size)
                return m_last = cache.get();
        }
        return nullptr;
    }
    // Call only after Find has returned null, since duplicates are not checked for.
    SizeCache& Add(size_t size, ObjectPool& pool)
    {
        m_caches.push_back(std::make_unique<SizeCache>(size, pool));
        return *(m_last = m_caches.back().get());
    }
    void FlushAll()
    {
        for (const std::unique_ptr<SizeCache>& cache : m_caches)
            cache->Flush();
    }

private:
    // Held by pointer so that growth of the vector moves neither the caches m_last points to nor
    // their attached counters.
    std::vector<std::unique_ptr<SizeCache>> m_caches;
    SizeCache* m_last = nullptr;
};

// Plain pointers, so the fast path needs no guard of a thread-local constructor.
thread_local ThreadCaches* t_caches = nullptr;
thread_local bool t_ended = false;

// Made with the thread's caches so that its destructor hands them back when the thread ends.
struct ThreadEnd
{
    bool armed = false;
    ~ThreadEnd()
    {
        delete t_caches;
        t_caches = nullptr;
        // Keeps Caches from building a new set that nothing would destroy.
        t_ended = true;
    }
};
thread_local ThreadEnd t_end;

// Null once the thread's thread-local objects are gone.
ThreadCaches* Caches()
{
    if (t_caches || t_ended)
        return t_caches;
    // Using t_end makes this thread construct it and so register its destructor; without this the
    // caches might never be handed back.
    t_end.armed = true;
    t_caches = new ThreadCaches();
    return t_caches;
}

} // namespace

void* PoolThreadCache::Acquire(size_t size)
{
    ThreadCaches* caches = Caches();
    if (!caches)
        return ObjectPoolRegistry::Instance().GetOrCreatePool(size).Acquire();
    SizeCache* cache = caches->Find(size);
    // The registry's lock is taken only the first time this thread meets a size.
    if (!cache)
        cache = &caches->Add(size, ObjectPoolRegistry::Instance().GetOrCreatePool(size));
    return cache->Acquire();
}

void PoolThreadCache::Release(void* chunk, size_t size) noexcept
{
    ThreadCaches* caches = Caches();
    SizeCache* cache = caches ? caches->Find(size) : nullptr;
    if (!cache) {
        // Looks up without creating, so a size that was never allocated is noticed.
        ObjectPool* pool = ObjectPoolRegistry::Instance().FindPool(size);
        if (!pool)
            AbortWithoutPool(size);
        if (!caches) {
            pool->Release(chunk);
            return;
        }
        cache = &caches->Add(size, *pool);
    }
    cache->Release(chunk);
}

void PoolThreadCache::FlushThisThread() noexcept
{
    // Reads t_caches directly, so a thread without caches does not build them just to flush them.
    if (t_caches)
        t_caches->FlushAll();
}

} // namespace vek
