#pragma once

#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vek::test {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const OutputArchive& out)
{
    return Bytes(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

inline InputArchive ArchiveOver(const Bytes& bytes)
{
    ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    return InputArchive(std::move(buffer));
}

} // namespace vek::test
