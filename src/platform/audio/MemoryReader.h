#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vek {

// Bytes in memory read like a file, behind the decoders' read and seek callbacks.
struct MemoryReader
{
    const uint8_t* data = nullptr;
    int64_t size = 0;
    int64_t position = 0;

    // Copies up to count bytes from the current place and returns how many.
    int64_t Read(void* destination, int64_t count)
    {
        const int64_t available = std::clamp<int64_t>(size - position, 0, std::max<int64_t>(count, 0));
        if (available > 0)
            std::memcpy(destination, data + position, static_cast<size_t>(available));
        position += available;
        return available;
    }
    // Moves as fseek does with whence; a place outside the bytes gives -1 and no move.
    int64_t Seek(int64_t offset, int whence)
    {
        int64_t base = 0;
        if (whence == SEEK_CUR)
            base = position;
        else if (whence == SEEK_END)
            base = size;
        const int64_t target = base + offset;
        if (target < 0 || target > size)
            return -1;
        position = target;
        return target;
    }
};

} // namespace vek
