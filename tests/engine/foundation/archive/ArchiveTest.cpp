/*
 * Checks the binary archive format byte for byte, both reading and writing. A table pairs input
 * bytes with a function that reads them into text and, where a writer would produce those very
 * bytes, with one that writes them. The tests after the table cover what single rows cannot: reads
 * after a failure, varints with other bytes behind them, targets left alone by a failed read,
 * memory bounded by the input, and blocks shared between archives. Faults arrive as CorruptData
 * exceptions, and the buffer remembers a failed read, so the reads after it fail as well.
 */
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"

#include "../../../support/CaseNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vek {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives count copies of byte and then the tail: Repeat(0x80, 9, {0x01}) is ten bytes, the varint
// for 2^63.
Bytes Repeat(uint8_t byte, size_t count, Bytes tail = {})
{
    Bytes bytes(count, byte);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// The filled buffer is moved into the archive, so a caller can pass a temporary list.
InputArchive ArchiveOver(const Bytes& bytes)
{
    ByteBuffer buffer(bytes.size());
    buffer.Append(bytes.data(), bytes.size());
    return InputArchive(std::move(buffer));
}

Bytes WrittenBytes(const OutputArchive& out)
{
    const uint8_t* data = out.Buffer().Data();
    return Bytes(data, data + out.Size());
}

// Turns a container into comma-separated text that does not depend on its iteration order, so the
// unordered sets compare reliably. For vectors this means that a row checks the content but not
// the order.
template <typename Container> std::string Joined(const Container& values)
{
    std::vector<std::string> texts;
    for (const auto& value : values) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            texts.push_back(std::to_string(value));
        else
            texts.push_back(std::string(std::string_view(value)));
    }
    // Sorts as text, numbers too. The vector {"x", ""} therefore becomes ",x", with the empty text
    // first.
    std::sort(texts.begin(), texts.end());
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i)
        joined += (i == 0 ? "" : ",") + texts[i];
    return joined;
}

struct ArchiveCase
{
    const char* name;
    // The whole input of the row; a read that succeeds must use all of it.
    Bytes bytes;
    // Writes exactly `bytes`; empty when the bytes are no writer's output (corrupt or non-minimal).
    std::function<void(OutputArchive&)> write;
    // Reads one element and returns it as text.
    std::function<std::string(InputArchive&)> read;
    std::string expected; // the text read, or the exact error message
    bool fails = false;
};

std::string ReadVarintText(InputArchive& in)
{
    return std::to_string(in.ReadVarint());
}

std::string ReadStringText(InputArchive& in)
{
    return in.ReadString();
}

std::string ReadInternedText(InputArchive& in)
{
    return in.ReadInternedString().str();
}

std::string ReadStringSetText(InputArchive& in)
{
    std::unordered_set<std::string> texts;
    in.ReadStringSet(texts);
    return Joined(texts);
}

std::string ReadOrderedSetText(InputArchive& in)
{
    std::set<std::string> texts;
    in.ReadStringSet(texts);
    return Joined(texts);
}

std::string ReadMapText(InputArchive& in)
{
    std::unordered_map<std::string, uint32_t> entries;
    // ReadMap handles the count and calls these two for each entry, the key first and then the
    // value.
    in.ReadMap(
        entries, [](InputArchive& a) { return a.ReadString(); },
        [](InputArchive& a) { return a.ReadUInt32(); });
    // Copied into an ordered map so that the text does not follow the hash order.
    std::map<std::string, uint32_t> sorted(entries.begin(), entries.end());
    std::string text;
    for (const auto& [key, value] : sorted)
        text += key + "=" + std::to_string(value) + ";";
    return text;
}

std::string ReadPodVectorText(InputArchive& in)
{
    std::vector<uint32_t> values;
    in.ReadPodVector(values);
    return Joined(values);
}

std::string ReadStringVectorText(InputArchive& in)
{
    std::vector<std::string> texts;
    in.ReadStringVector(texts);
    return Joined(texts);
}

// The tests compare these messages exactly. A length or count larger than the bytes left is
// reported as the end of the stream, while kRange marks a varint that does not fit 64 bits.
const char* const kEnd = "Unexpected end of stream";
const char* const kRange = "Size invalid or out of range";
const char* const kNull = "String containing null";

std::vector<ArchiveCase> ArchiveCases()
{
    // These two build writers for the rows. The value is captured by copy because the writer is
    // stored in the row and runs long after this function has returned.
    const auto varint = [](uint64_t v) { return [v](OutputArchive& out) { out.WriteVarint(v); }; };
    const auto string = [](std::string s) { return [s](OutputArchive& out) { out.WriteString(s); }; };
    // A varint holds seven bits per byte, lowest first, and the high bit says that more follow:
    // 300 is 0x2C with that bit set, 0xAC, and then 0x02. Nine bytes carry 63 bits, so a tenth may
    // only add the last one; 2 or a further continuation there is refused. A longer form than
    // needed, such as 0x80 0x00 for zero, is read but has no writer. Strings and containers start
    // with a varint length or count, and fixed-size numbers have their lowest byte first.
    return {
        {"varint 0", {0x00}, varint(0), ReadVarintText, "0"},
        {"varint 127", {0x7F}, varint(127), ReadVarintText, "127"},
        {"varint 128", {0x80, 0x01}, varint(128), ReadVarintText, "128"},
        {"varint 300", {0xAC, 0x02}, varint(300), ReadVarintText, "300"},
        {"varint 2^63", Repeat(0x80, 9, {0x01}), varint(1ull << 63), ReadVarintText, "9223372036854775808"},
        {"varint max", Repeat(0xFF, 9, {0x01}), varint(~0ull), ReadVarintText, "18446744073709551615"},
        {"varint non-minimal zero", {0x80, 0x00}, nullptr, ReadVarintText, "0"},
        {"varint tenth byte 2", Repeat(0xFF, 9, {0x02}), nullptr, ReadVarintText, kRange, true},
        {"varint tenth byte continues", Repeat(0xFF, 10, {0x01}), nullptr, ReadVarintText, kRange, true},
        {"varint runs off the end", Repeat(0x80, 4), nullptr, ReadVarintText, kEnd, true},
        {"varint of nothing", {}, nullptr, ReadVarintText, kEnd, true},
        {"string", {3, 'a', 'b', 'c'}, string("abc"), ReadStringText, "abc"},
        {"empty string", {0}, string(""), ReadStringText, ""},
        {"truncated string", {3, 'a', 'b'}, nullptr, ReadStringText, kEnd, true},
        {"string with null", {3, 'a', 0, 'b'}, nullptr, ReadStringText, kNull, true},
        {"string of huge length", Repeat(0xFF, 9, {0x01}), nullptr, ReadStringText, kEnd, true},
        {"interned string",
         {2, 'i', 'd'},
         [](OutputArchive& out) { out.WriteCString(const_string_ref("id")); },
         ReadInternedText,
         "id"},
        {"interned string too long", {3, 'i', 'd'}, nullptr, ReadInternedText, "Invalid string value", true},
        {"interned string with null", {2, 'i', 0}, nullptr, ReadInternedText, kNull, true},
        {"bool false",
         {0},
         [](OutputArchive& out) { out.WriteBool(false); },
         [](InputArchive& in) { return std::to_string(in.ReadBool()); },
         "0"},
        {"bool true",
         {1},
         [](OutputArchive& out) { out.WriteBool(true); },
         [](InputArchive& in) { return std::to_string(in.ReadBool()); },
         "1"},
        {"bool 2",
         {2},
         nullptr,
         [](InputArchive& in) { return std::to_string(in.ReadBool()); },
         "Invalid bool value",
         true},
        {"int32",
         {0xFE, 0xFF, 0xFF, 0xFF},
         [](OutputArchive& out) { out.WriteRaw(int32_t(-2)); },
         [](InputArchive& in) { return std::to_string(in.ReadInt32()); },
         "-2"},
        {"float",
         {0x00, 0x00, 0x80, 0x3F},
         [](OutputArchive& out) { out.WriteRaw(1.0f); },
         [](InputArchive& in) { return std::to_string(in.ReadFloat()); },
         "1.000000"},
        {"raw64",
         {1, 0, 0, 0, 0, 0, 0, 0x80},
         [](OutputArchive& out) { out.WriteRaw(0x8000000000000001ull); },
         [](InputArchive& in) {
             // ReadRaw64 fills its argument and returns no value here. The 1 in the first byte and
             // the 0x80 in the last make 2^63 + 1.
             uint64_t value = 0;
             in.ReadRaw64(value);
             return std::to_string(value);
         },
         "9223372036854775809"},
        {"short int32",
         {1, 2, 3},
         nullptr,
         [](InputArchive& in) { return std::to_string(in.ReadInt32()); },
         kEnd,
         true},
        {"string set",
         {2, 1, 'a', 1, 'b'},
         [](OutputArchive& out) {
             // Written from a vector, since an unordered set could hand over its elements in
             // another order than the row's bytes.
             out.WriteStringSet(std::vector<std::string>{"a", "b"});
         },
         ReadStringSetText,
         "a,b"},
        {"string set twice", {2, 1, 'a', 1, 'a'}, nullptr, ReadStringSetText, "Duplicate value in set", true},
        {"ordered set twice",
         {2, 1, 'a', 1, 'a'},
         nullptr,
         ReadOrderedSetText,
         "Duplicate value in set",
         true},
        {"string set count beyond the bytes", {3, 1, 'a'}, nullptr, ReadStringSetText, kEnd, true},
        {"uint32 set twice",
         {2, 7, 0, 0, 0, 7, 0, 0, 0},
         nullptr,
         [](InputArchive& in) {
             // The input is a count of 2 and then 7 twice, four bytes each. A repeated value
             // counts as corrupt and is not merged silently.
             std::unordered_set<uint32_t> values;
             in.ReadUInt32Set(values);
             return Joined(values);
         },
         "Duplicate value in set",
         true},
        {"map",
         {1, 1, 'k', 9, 0, 0, 0},
         [](OutputArchive& out) {
             // The row's seven bytes are the count, the key as a length and its text, and the
             // value as four bytes.
             out.WriteMap(
                 std::map<std::string, uint32_t>{{"k", 9}},
                 [](OutputArchive& o, const std::string& k) { o.WriteString(k); },
                 [](OutputArchive& o, uint32_t v) { o.WriteRaw(v); });
         },
         ReadMapText,
         "k=9;"},
        {"map key twice",
         {2, 1, 'k', 1, 0, 0, 0, 1, 'k', 2, 0, 0, 0},
         nullptr,
         ReadMapText,
         "Duplicate key in map",
         true},
        {"map count beyond the bytes", Repeat(0xFF, 9, {0x01}), nullptr, ReadMapText, kEnd, true},
        {"pod vector",
         {2, 1, 0, 0, 0, 2, 0, 0, 0},
         [](OutputArchive& out) {
             // The count takes one byte and each element four, nine in all; the next row drops the
             // last of them.
             out.WritePodVector(std::vector<uint32_t>{1, 2});
         },
         ReadPodVectorText,
         "1,2"},
        {"pod vector short by a byte", {2, 1, 0, 0, 0, 2, 0, 0}, nullptr, ReadPodVectorText, kEnd, true},
        {"pod vector of huge count", Repeat(0xFF, 8, {0x7F}), nullptr, ReadPodVectorText, kEnd, true},
        {"string vector",
         {2, 1, 'x', 0},
         [](OutputArchive& out) {
             // The empty string is kept as an element and takes a single 0 for its length.
             out.WriteStringVector({"x", ""});
         },
         ReadStringVectorText,
         ",x"},
        {"string vector of huge count", Repeat(0xFF, 4, {0x0F}), nullptr, ReadStringVectorText, kEnd, true},
        {"id name list",
         {1, 5, 0, 0, 0, 2, 'h', 'i'},
         [](OutputArchive& out) {
             // Each pair is the id as four fixed bytes followed by the name as a string, here a
             // length of 2 and "hi".
             out.WriteIdNameList(std::vector<std::pair<uint32_t, std::string>>{{5, "hi"}});
         },
         [](InputArchive& in) {
             std::vector<std::pair<uint32_t, std::string>> pairs;
             in.ReadIdNameList(pairs);
             // at() throws if the list came back empty, where an index would read past its end.
             return std::to_string(pairs.at(0).first) + ":" + pairs.at(0).second;
         },
         "5:hi"},
        {"id name list count beyond the bytes",
         {2, 5, 0, 0, 0, 0},
         nullptr,
         [](InputArchive& in) {
             // The count says 2, but the bytes hold one pair only, id 5 with an empty name. The
             // read has to throw, so the returned text is never compared.
             std::vector<std::pair<uint32_t, std::string>> pairs;
             in.ReadIdNameList(pairs);
             return std::string();
         },
         kEnd,
         true},
        {"newer record version",
         {2},
         [](OutputArchive& out) { out.WriteVarint(2); },
         [](InputArchive& in) { return std::to_string(in.ReadVersion(1)); },
         "Invalid version",
         true},
    };
}

// GoogleTest finds this by its name and argument type and prints the row's name in messages in
// place of the raw bytes of the struct.
void PrintTo(const ArchiveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArchiveTableTest : public testing::TestWithParam<ArchiveCase>
{
};

// Reads the row's bytes first and then, if the row has a writer, checks that it gives the same
// bytes. The two halves are independent: the row with the newer version has to fail to read, yet
// its bytes are ordinary writer output.
TEST_P(ArchiveTableTest, ReadsAndWritesTheBytes)
{
    const ArchiveCase& c = GetParam();
    InputArchive in = ArchiveOver(c.bytes);
    if (c.fails) {
        // Caught by hand because the message is compared too, which EXPECT_THROW alone would not
        // do.
        try {
            c.read(in);
            FAIL() << "no error, expected " << c.expected;
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    } else {
        EXPECT_EQ(c.read(in), c.expected);
        // A correct value is not enough: a read that left bytes over would put the next one in the
        // wrong place.
        EXPECT_EQ(in.Buffer().Remaining(), 0u);
    }
    if (c.write) {
        OutputArchive out(0);
        c.write(out);
        EXPECT_EQ(WrittenBytes(out), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveTableTest, testing::ValuesIn(ArchiveCases()),
                         test::CaseNames([](const ArchiveCase& c) { return c.name; }));

TEST(InputArchiveTest, FailedRawReadPoisonsLaterReads)
{
    InputArchive in = ArchiveOver({1, 2, 3});
    // Four bytes are wanted and three are there. The failed read takes none of them, so all three
    // still count as remaining.
    EXPECT_THROW(in.ReadInt32(), InputArchive::CorruptData);
    EXPECT_TRUE(in.Buffer().HasError());
    EXPECT_EQ(in.Buffer().Remaining(), 3u);
    try {
        // One byte would fit easily into the three left, so only the remembered error can refuse
        // it.
        in.ReadByte();
        FAIL() << "read after a failure succeeded";
    } catch (const InputArchive::CorruptData& error) {
        EXPECT_STREQ(error.what(), "Unexpected end of stream");
    }
}

// The inline reads check the flag themselves: with plenty of bytes left, each still refuses after a fault.
TEST(InputArchiveTest, EveryReadAfterAFailureFailsWithBytesLeft)
{
    // On zero bytes each of these would succeed, giving 0, false, version 0 or an empty string, so
    // a failure here can come only from the earlier fault.
    const std::function<void(InputArchive&)> reads[] = {
        [](InputArchive& in) { in.ReadVarint(); },
        [](InputArchive& in) { in.ReadByte(); },
        [](InputArchive& in) { in.ReadBool(); },
        [](InputArchive& in) { in.ReadInt32(); },
        [](InputArchive& in) {
            uint64_t wide = 0;
            in.ReadRaw64(wide);
        },
        [](InputArchive& in) { in.ReadVersion(1); },
        [](InputArchive& in) { in.ReadCount(1); },
        [](InputArchive& in) { in.ReadString(); },
    };
    for (size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        // A new archive for each read, as the error stays with the buffer.
        InputArchive in = ArchiveOver(Bytes(16, 0));
        // One byte more than the archive holds, which causes the fault while leaving all 16 bytes
        // unread.
        uint8_t tooMany[17];
        EXPECT_THROW(in.ReadBytes(tooMany, sizeof tooMany), InputArchive::CorruptData);
        try {
            reads[i](in);
            // Unlike FAIL, this does not return, so the remaining reads are still tried.
            ADD_FAILURE() << "read after a failure succeeded";
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_STREQ(error.what(), "Unexpected end of stream");
        }
        EXPECT_EQ(in.Buffer().Remaining(), 16u);
    }
}

// Values of every encoded length, each read with nothing after it and with up to nine bytes after it, so
// that the decoder's eight-byte loads and its byte-by-byte reads near the end both meet every length.
TEST(InputArchiveTest, VarintsOfEveryLengthReadTheSameWhateverFollows)
{
    std::vector<uint64_t> values = {0, 1, 127, 128, 300, ~0ull, 1ull << 63};
    // Steps through the limits where the encoding grows by a byte: 127 takes one and 128 two, and
    // so on up to 2^63, which takes ten.
    for (unsigned bits = 7; bits < 64; bits += 7) {
        values.push_back((1ull << bits) - 1);
        values.push_back(1ull << bits);
        // Sets some low bits as well, so that the lowest group of the encoding is not just zeros.
        values.push_back((1ull << bits) | 0x55);
    }
    for (uint64_t value : values) {
        OutputArchive out;
        out.WriteVarint(value);
        const Bytes encoded = WrittenBytes(out);
        for (size_t trailing = 0; trailing <= 9; ++trailing) {
            SCOPED_TRACE(std::to_string(value) + " followed by " + std::to_string(trailing) + " bytes");
            Bytes bytes = encoded;
            // 0xFF has the continuation bit set, so a decoder that ran past the last byte of the
            // value would take in more bits and give a wrong result.
            bytes.insert(bytes.end(), trailing, 0xFF);
            InputArchive in = ArchiveOver(bytes);
            EXPECT_EQ(in.ReadVarint(), value);
            // The decoder may look ahead, but it may use up only the bytes of the value itself.
            EXPECT_EQ(in.Buffer().Remaining(), trailing);
        }
    }
}

TEST(InputArchiveTest, VarintFaultsAreFoundWhateverFollows)
{
    const char* range = "Size invalid or out of range";
    const char* end = "Unexpected end of stream";
    // The first three have bytes left after the fault, so they must report the range and not the
    // end. Twelve times 0x80 adds no value bits at all, but the tenth byte still asks for more,
    // which is out of range. Seven of them run out before the tenth byte is reached, which is the
    // end of the stream.
    const struct
    {
        Bytes bytes;
        const char* error;
    } cases[] = {
        {Repeat(0xFF, 9, {0x02, 0x00, 0x00}), range},
        {Repeat(0xFF, 10, {0x01, 0x00}), range},
        {Repeat(0x80, 12), range},
        {Repeat(0x80, 7), end},
    };
    for (const auto& c : cases) {
        InputArchive in = ArchiveOver(c.bytes);
        try {
            in.ReadVarint();
            ADD_FAILURE() << "no error, expected " << c.error;
        } catch (const InputArchive::CorruptData& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

TEST(InputArchiveTest, FailedReadLeavesTheTarget)
{
    InputArchive in = ArchiveOver({1, 2});
    // A value the two input bytes could not leave there by accident, so even a partly written
    // target would be noticed.
    float target = 7.5f;
    EXPECT_THROW(in.ReadRaw32(target), InputArchive::CorruptData);
    EXPECT_EQ(target, 7.5f);
}

TEST(InputArchiveTest, PodVectorCountIsCheckedAtTheElementSize)
{
    // Three 4-byte elements cannot fit into 8 bytes: refused before the vector is resized (a check at one
    // byte per element would let a count allocate four times the bytes there are).
    InputArchive in = ArchiveOver({3, 1, 0, 0, 0, 2, 0, 0, 0});
    // Starts with one element, so the check below also catches a vector that was cleared before
    // the count was refused.
    std::vector<uint32_t> values{7};
    EXPECT_THROW(in.ReadPodVector(values), InputArchive::CorruptData);
    EXPECT_EQ(values, std::vector<uint32_t>{7});
}

TEST(InputArchiveTest, RecordVectorGrowsOnlyWithTheRecordsRead)
{
    // A count of 4,000 fits 4,000 bytes at one byte per record, but 4,000 large records would not: the
    // vector must not be sized from the count before the records prove it.
    struct LargeRecord
    {
        // Large in memory but only one byte in the stream, its version: sizing the vector from the
        // count would take 4,000 * 4,096 bytes, about 16 million, for some 4,000 bytes of input.
        std::array<uint8_t, 4096> bytes{};
    };
    // The varint for 4,000: 0xA0 gives 32, and 0x1F gives 31 * 128 = 3,968.
    std::vector<uint8_t> data{0xA0, 0x1F};
    data.resize(2 + 4000, 0);
    // The first record claims version 9 where only 0 is accepted, so reading stops at the very
    // first one.
    data[2] = 9;
    InputArchive in = ArchiveOver(data);
    std::vector<LargeRecord> read;
    EXPECT_THROW(in.ReadVector(read, [](InputArchive& i, LargeRecord&) { i.ReadVersion(0); }),
                 InputArchive::CorruptData);
    // Room for one record is allowed, since a record may be added before it is filled.
    EXPECT_LE(read.capacity(), 1u);
}

TEST(OutputArchiveTest, EmptyTextFromANullViewWritesItsCount)
{
    OutputArchive out;
    // A default string_view has a null data pointer and length 0. Both writes come down to a count
    // of 0, one byte each.
    out.WriteString(std::string_view());
    out.WritePodVector(std::vector<uint32_t>());
    EXPECT_EQ(out.Size(), 2u);
}

TEST(InputArchiveTest, ReadsASharedBlockInPlace)
{
    OutputArchive out;
    out.WriteString("level");
    out.WriteVarint(42);
    // The shared block is a bare array that does not know its length, so the size has to be passed
    // along with it.
    const size_t size = out.Size();
    std::shared_ptr<const uint8_t[]> block = out.Buffer().MakeShared();

    InputArchive first(block, size);
    InputArchive second(block, size);
    // The same address shows that the archive reads from the block itself and not from a copy.
    EXPECT_EQ(first.Buffer().Data(), block.get());
    EXPECT_EQ(first.ReadString(), "level");
    // The second archive still starts at the beginning after the first has read: they share the
    // bytes but not the position.
    EXPECT_EQ(second.ReadString(), "level");
    EXPECT_EQ(first.ReadVarint(), 42u);
}

TEST(InputArchiveTest, RecordRoundTrip)
{
    struct Record
    {
        uint32_t id = 0;
        std::vector<std::string> tags;
    };
    // The second record has no tags, so an empty list inside a record is covered as well.
    const std::vector<Record> written = {{1, {"a", "b"}}, {2, {}}};
    OutputArchive out;
    out.WriteVector(written, [](OutputArchive& o, const Record& r) {
        // Each record starts with its version, which ReadVersion(0) takes back below. The reader
        // must take the fields in the order they are written here, because the stream has no field
        // names or types.
        o.WriteVarint(0);
        o.WriteRaw(r.id);
        o.WriteStringVector(r.tags);
    });
    InputArchive in(out.Buffer().MakeShared(), out.Size());
    std::vector<Record> read;
    in.ReadVector(read, [](InputArchive& i, Record& r) {
        i.ReadVersion(0);
        r.id = i.ReadUInt32();
        i.ReadStringVector(r.tags);
    });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].id, 1u);
    EXPECT_EQ(read[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read[1].id, 2u);
    EXPECT_TRUE(read[1].tags.empty());
}

} // namespace
} // namespace vek
