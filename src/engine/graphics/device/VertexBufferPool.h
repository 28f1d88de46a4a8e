#pragma once

#include <cstdint>

namespace vek {

// GL vertex buffers reused across frames: a buffer handed out in one frame is free again only after
// the given number of further frames, so the driver never waits for a buffer it is still drawing from.
// Main thread only; Acquire needs a GL context.
class VertexBufferPool
{
public:
    // Number of frames a used buffer waits (at least 1).
    static void Init(int32_t delayLists);
    // At the start of every frame's pre-draw.
    static void NextFrame();
    // Deletes every buffer; at shutdown, while the context still exists.
    static void Clear();
    // A buffer free for this frame, made when none is.
    static uint32_t Acquire();
    static int32_t GetBufferCount();
    static int32_t GetFreeCount();
};

} // namespace vek
