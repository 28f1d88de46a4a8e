#pragma once

#include "engine/foundation/InputArchive.h"
#include "engine/foundation/OutputArchive.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Arbitrary bytes as a run of saved records of kind Record: loading must either give a record that saves
// back to the same bytes or fail with the archive's error, never crash or read outside the bytes.
template <class Record> int LoadRecordsAndSaveThemBack(const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    size_t consumed = 0;
    try {
        while (consumed < size) {
            Record record;
            record.Load(in);
            vek::OutputArchive out;
            record.Save(out);
            if (out.Size() > size - consumed || std::memcmp(out.Buffer().Data(), data + consumed, out.Size()) != 0)
                std::abort();
            consumed += out.Size();
        }
    } catch (const vek::InputArchive::CorruptData&) {
    }
    return 0;
}
