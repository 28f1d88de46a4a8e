// Reading every entry of a pack of a few MB through the file index, against zlib inflating the same
// deflate streams straight from memory: the ratio is what the index, the file reads and the allocations
// cost on top of the inflating itself.
#include "engine/foundation/files/FileIndex.h"
#include "engine/foundation/files/ZipFileSourceFopen.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// Both counts fix the pack's size: 48 entries of 64 KiB make 3 MiB of text. The entry count is
// also written into the archive's end record as two bytes, so it must stay below 65536.
constexpr int kEntries = 48;
constexpr size_t kEntrySize = 64 * 1024;

struct PackedEntry
{
    // The same deflate stream goes into the archive and stays here, so both benchmarks inflate
    // identical data. The size is that of the text before packing.
    std::string name;
    std::vector<uint8_t> packed;
    size_t size = 0;
};

// Definition-like text: a few hundred words in random order, so it compresses about as well as content.
std::string SampleText(std::mt19937& random)
{
    static const char* const kWords[] = {"<Actor ", "Name=\"",  "crew",     "drone",    "\" Health=\"",
                                         "12",      "40",       "\"/>\n",   "<Weapon ", "Damage=\"",
                                         "7.5",     "Range=\"", "ricochet "};
    // Words are added until the text reaches the target, then the overshoot is cut off. Every
    // entry is therefore exactly kEntrySize long, which TotalSize and the yardstick's output
    // buffer rely on.
    std::string text;
    while (text.size() < kEntrySize)
        text += kWords[random() % std::size(kWords)];
    text.resize(kEntrySize);
    return text;
}

// Negative window bits give a bare deflate stream without zlib's header and trailer, the form a
// ZIP entry holds. The buffer starts at deflateBound's worst case so that a single Z_FINISH call
// can complete the stream, and is then cut to the bytes really written.
std::vector<uint8_t> RawDeflate(const std::string& text)
{
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> packed(deflateBound(&stream, text.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// Appends the low bytes of the value, lowest first, as ZIP fields are stored whatever the
// machine's byte order. For example, 20 in two bytes becomes 14 00 in hex.
void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// The pack on disk, written once per run and removed at exit.
class Pack
{
public:
    Pack()
    {
        // A fixed seed gives the same texts on every run, so timings can be compared. The
        // generator runs on from entry to entry, so the texts differ from each other.
        std::mt19937 random(11);
        std::string body;
        std::string directory;
        for (int i = 0; i < kEntries; ++i) {
            const std::string text = SampleText(random);
            PackedEntry entry{"Definitions/file" + std::to_string(i) + ".xml", RawDeflate(text), text.size()};
            // ZIP keeps the checksum of the unpacked text, not of the deflate stream.
            const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()));
            // Taken before the local header is appended. Since the body is written at the start of
            // the file, this is also the header's file offset, which the directory record needs.
            const size_t offset = body.size();
            // Local header: signature, version 2.0, no flags, method 8 for deflate, zero time and
            // date, checksum, packed and unpacked sizes, name length and no extra field. The name
            // and the stream must follow directly.
            Put(body, 0x04034b50, 4);
            Put(body, 20, 2), Put(body, 0, 2), Put(body, 8, 2), Put(body, 0, 4), Put(body, crc, 4);
            Put(body, entry.packed.size(), 4), Put(body, entry.size, 4), Put(body, entry.name.size(), 2);
            Put(body, 0, 2);
            body += entry.name;
            body.append(entry.packed.begin(), entry.packed.end());
            // The directory record repeats the local header's values. The eight zero bytes cover
            // the extra and comment lengths, the disk number and the internal attributes; the next
            // four are the external attributes, then comes the offset.
            Put(directory, 0x02014b50, 4);
            Put(directory, 20, 2), Put(directory, 20, 2), Put(directory, 0, 2), Put(directory, 8, 2);
            Put(directory, 0, 4), Put(directory, crc, 4), Put(directory, entry.packed.size(), 4);
            Put(directory, entry.size, 4), Put(directory, entry.name.size(), 2), Put(directory, 0, 8);
            Put(directory, 0, 4), Put(directory, offset, 4);
            directory += entry.name;
            // Moved last, because the lines above still read the entry's name and stream.
            m_entries.push_back(std::move(entry));
        }
        std::string end;
        // The end record gives the directory's size and its offset, which equals the body's size
        // because the directory is written right after the body.
        Put(end, 0x06054b50, 4), Put(end, 0, 4), Put(end, kEntries, 2), Put(end, kEntries, 2);
        Put(end, directory.size(), 4), Put(end, body.size(), 4), Put(end, 0, 2);
        // The process id keeps benchmark processes running at the same time from sharing a file.
        m_path =
            (std::filesystem::temp_directory_path() / ("vek-bench-" + std::to_string(::getpid()) + ".vpak"))
                .string();
        std::FILE* file = std::fopen(m_path.c_str(), "wb");
        for (const std::string* part : {&body, &directory, &end})
            std::fwrite(part->data(), 1, part->size(), file);
        std::fclose(file);
    }
    ~Pack() { std::remove(m_path.c_str()); }

    const std::string& Path() const { return m_path; }
    const std::vector<PackedEntry>& Entries() const { return m_entries; }
    size_t TotalSize() const { return kEntries * kEntrySize; }

private:
    std::string m_path;
    std::vector<PackedEntry> m_entries;
};

// Built on the first call, which both benchmarks make before their timed loops, so packing and
// writing are not measured.
const Pack& SharedPack()
{
    static const Pack pack;
    return pack;
}

void ReadEveryEntryThroughTheIndex(benchmark::State& state)
{
    const Pack& pack = SharedPack();
    vek::FileIndex index;
    // Mounted once outside the loop: the timing covers lookups and reads, not opening the pack.
    index.MountArchive("", std::make_shared<vek::ZipFileSourceFopen>(pack.Path()));
    for (auto _ : state) {
        for (const PackedEntry& entry : pack.Entries()) {
            const vek::FileIndex::Record* record = index.FindIndexedFile(entry.name);
            // A new empty pointer for each entry, so no buffer is carried over from the previous
            // read.
            std::shared_ptr<uint8_t[]> bytes;
            if (!record || !record->entry.archive->ReadEntry(record->entry, bytes))
                state.SkipWithError("entry not readable");
            benchmark::DoNotOptimize(bytes.get());
        }
    }
    // Counts unpacked bytes, 3 MiB per iteration, as the yardstick does, so the two throughputs
    // can be compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.TotalSize()));
}
BENCHMARK(ReadEveryEntryThroughTheIndex)->Unit(benchmark::kMillisecond);

void InflateEveryEntryFromMemory(benchmark::State& state)
{
    const Pack& pack = SharedPack();
    // One buffer serves all entries, which keeps output allocation out of the yardstick.
    std::vector<uint8_t> output(kEntrySize);
    for (auto _ : state) {
        for (const PackedEntry& entry : pack.Entries()) {
            z_stream stream{};
            // The window bits must match RawDeflate's, or zlib would look for a header that is not
            // there.
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = const_cast<Bytef*>(entry.packed.data());
            stream.avail_in = static_cast<uInt>(entry.packed.size());
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            // Z_STREAM_END means the whole stream was unpacked within the kEntrySize bytes of
            // output.
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
                state.SkipWithError("entry not inflatable");
            inflateEnd(&stream);
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.TotalSize()));
}
BENCHMARK(InflateEveryEntryFromMemory)->Unit(benchmark::kMillisecond);

} // namespace
