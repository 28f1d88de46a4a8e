#pragma once

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

template <class Record> std::vector<uint8_t> SavedBytes(const Record& record)
{
    vek::OutputArchive out;
    record.Save(out);
    const uint8_t* data = out.Buffer().Data();
    return std::vector<uint8_t>(data, data + out.Size());
}

// Loads the record from the bytes, or returns false on the archive's error.
template <class Record> bool LoadFromBytes(Record& record, const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        record.Load(in);
    } catch (const vek::InputArchive::CorruptData&) {
        return false;
    }
    return true;
}

// What a loaded record saves must load back; anything else is a fault the fuzzer reports.
template <class Record> void CheckSavesAndReadsBack(const Record& record)
{
    const std::vector<uint8_t> saved = SavedBytes(record);
    Record copy;
    if (!LoadFromBytes(copy, saved.data(), saved.size()))
        std::abort();
}

// The bytes loaded onto a record that make() gives: a failure must be the archive's error, and what a loaded
// record saves must load onto another made record and save the same.
template <class MakeRecord> void CheckMadeRecordRoundTrip(MakeRecord make, const uint8_t* data, size_t size)
{
    auto record = make();
    if (!LoadFromBytes(record, data, size))
        return;
    const std::vector<uint8_t> saved = SavedBytes(record);
    auto reloaded = make();
    if (!LoadFromBytes(reloaded, saved.data(), saved.size()) || SavedBytes(reloaded) != saved)
        std::abort();
}

// Arbitrary bytes as a run of saved records of kind Record: loading must either give a record or fail with
// the archive's error, never crash or read outside the bytes, and what a loaded record saves must load
// back to a record that saves the same. (The input itself need not come back: a varint may carry
// redundant continuation bytes.)
template <class Record> int LoadRecordsAndSaveThemBack(const uint8_t* data, size_t size)
{
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    while (true) {
        Record record;
        try {
            record.Load(in);
        } catch (const vek::InputArchive::CorruptData&) {
            return 0;
        }
        const std::vector<uint8_t> saved = SavedBytes(record);
        vek::ByteBuffer copy(saved.size());
        copy.Append(saved.data(), saved.size());
        vek::InputArchive again(std::move(copy));
        Record reloaded;
        reloaded.Load(again); // a throw here escapes and is reported
        if (SavedBytes(reloaded) != saved)
            std::abort();
    }
}
