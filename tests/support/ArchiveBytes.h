#pragma once

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek::test {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const OutputArchive& out)
{
    return Bytes(out.Buffer().Data(), out.Buffer().Data() + out.Size());
}

// The bytes of an archive that `write` filled.
template <class Write> std::vector<uint8_t> WrittenBytes(Write write)
{
    OutputArchive out;
    write(out);
    const uint8_t* data = out.Buffer().Data();
    return std::vector<uint8_t>(data, data + out.Size());
}

inline InputArchive ArchiveOver(const std::vector<uint8_t>& bytes)
{
    ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    return InputArchive(std::move(buffer));
}

// The CorruptData message of loading the bytes onto the record, or "(no error)".
template <class Record> std::string LoadError(const std::vector<uint8_t>& bytes, Record& record)
{
    InputArchive in = ArchiveOver(bytes);
    try {
        record.Load(in);
    } catch (const InputArchive::CorruptData& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace vek::test
