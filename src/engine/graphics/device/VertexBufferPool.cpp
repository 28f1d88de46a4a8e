/*
 * Moves GL buffer names between a free list and a queue of per-frame lists, all in one static
 * pool. Acquire enters each buffer in the newest list; NextFrame opens a new list and returns the
 * oldest to the free list once it has waited long enough.
 */
#include "engine/graphics/device/VertexBufferPool.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <deque>
#include <vector>

namespace vek {
namespace {

struct Pool
{
    int32_t delayLists = 1;
    std::vector<GLuint> free;
    // Front: the oldest frame still waiting; back: this frame.
    std::deque<std::vector<GLuint>> waiting{1};
    // Buffers made since the last Clear, free and waiting alike.
    int32_t count = 0;
};

Pool& GetPool()
{
    static Pool pool;
    return pool;
}

} // namespace

void VertexBufferPool::Init(int32_t delayLists)
{
    // Deletes all pooled buffers, so names acquired earlier must no longer be used.
    Clear();
    GetPool().delayLists = std::max(delayLists, 1);
}

void VertexBufferPool::NextFrame()
{
    Pool& pool = GetPool();
    pool.waiting.emplace_back();
    // With delayLists 2 the queue keeps three lists, this frame's and two waiting, so a buffer
    // used in frame 1 is free again in frame 4.
    while (static_cast<int32_t>(pool.waiting.size()) > pool.delayLists + 1) {
        std::vector<GLuint>& released = pool.waiting.front();
        pool.free.insert(pool.free.end(), released.begin(), released.end());
        pool.waiting.pop_front();
    }
}

void VertexBufferPool::Clear()
{
    Pool& pool = GetPool();
    std::vector<GLuint> all = pool.free;
    for (const auto& frame : pool.waiting)
        all.insert(all.end(), frame.begin(), frame.end());
    if (!all.empty())
        glDeleteBuffers(static_cast<GLsizei>(all.size()), all.data());
    pool.free.clear();
    // One empty list must remain, because Acquire writes to waiting.back().
    pool.waiting.assign(1, {});
    pool.count = 0;
}

uint32_t VertexBufferPool::Acquire()
{
    Pool& pool = GetPool();
    GLuint buffer = 0;
    if (!pool.free.empty()) {
        buffer = pool.free.back();
        pool.free.pop_back();
    } else {
        glGenBuffers(1, &buffer);
        ++pool.count;
    }
    pool.waiting.back().push_back(buffer);
    return buffer;
}

int32_t VertexBufferPool::GetBufferCount()
{
    return GetPool().count;
}

int32_t VertexBufferPool::GetFreeCount()
{
    return static_cast<int32_t>(GetPool().free.size());
}

} // namespace vek
