// Arbitrary bytes given to every reader a save uses, each from the start of its own archive: a reader may
// refuse them only with CorruptData, and must neither crash, read outside the bytes, nor allocate for counts
// the bytes cannot hold.
#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/archive/Variant.h"
#include "engine/runtime/progress/AchievementProgress.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Reader = std::function<void(vek::InputArchive&)>;

// Each reader gets every input. The list is built once, and its lambdas capture nothing and read
// into locals, so no result carries over from one input to the next.
const std::vector<Reader>& Readers()
{
    using vek::InputArchive;
    static const std::vector<Reader> readers = {
        [](InputArchive& in) {
            // A varint takes at least one byte, so the loop ends when the buffer is used up or a
            // read throws. Empty input reads nothing.
            while (in.Buffer().Remaining() > 0)
                in.ReadVarint();
        },
        [](InputArchive& in) {
            // The reads follow each other in one archive, so a throw skips the rest: the later
            // ones are reached only by input that satisfies those before.
            in.ReadVersion(2);
            in.ReadByte();
            in.ReadBool();
            in.ReadU8();
            in.ReadInt32();
            in.ReadFloat();
            uint64_t wide = 0;
            in.ReadRaw64(wide);
            // Sixteen bytes, the full 128 bits that the read below fills.
            uint8_t block[16];
            in.ReadRaw128(block);
        },
        [](InputArchive& in) {
            in.ReadString();
            in.ReadInternedString();
        },
        [](InputArchive& in) {
            // Three element kinds in a row, each set starting where the previous one ended.
            std::set<std::string> texts;
            in.ReadStringSet(texts);
            std::unordered_set<vek::const_string_ref> names;
            in.ReadInternedStringSet(names);
            std::set<uint32_t> values;
            in.ReadUInt32Set(values);
        },
        [](InputArchive& in) {
            // Two element widths, so the same count needs different amounts of input: three
            // elements take 12 bytes here and 24 in the second vector.
            std::vector<uint32_t> narrow;
            in.ReadPodVector(narrow);
            std::vector<uint64_t> wide;
            in.ReadPodVector(wide);
        },
        [](InputArchive& in) {
            std::vector<std::string> texts;
            in.ReadStringVector(texts);
            std::vector<std::pair<uint32_t, std::string>> pairs;
            in.ReadIdNameList(pairs);
        },
        [](InputArchive& in) {
            std::vector<vek::Variant> values;
            // The element callback brings Variant's own loading under test along with the vector's
            // count.
            in.ReadVector(values, [](InputArchive& archive, vek::Variant& value) { value.Load(archive); });
        },
        [](InputArchive& in) {
            std::map<std::string, int32_t> entries;
            // The first callback reads a key and the second its value.
            in.ReadMap(
                entries, [](InputArchive& archive) { return archive.ReadString(); },
                [](InputArchive& archive) { return archive.ReadInt32(); });
        },
        [](InputArchive& in) {
            vek::PropertyMap properties;
            properties.Load(in);
        },
        [](InputArchive& in) {
            vek::EasedCountdown countdown(0.0f);
            countdown.Load(in);
        },
        [](InputArchive& in) {
            vek::AchievementProgress store;
            store.ReadSaveSection(in);
        },
    };
    return readers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Read in place, so the sanitizer sees the input's exact end.
    const std::shared_ptr<const void> block(data, [](const void*) {});
    for (const Reader& read : Readers()) {
        // A fresh archive over the same block, so one reader's refusal or progress does not affect
        // the next. The block's deleter does nothing because the fuzzer owns the bytes.
        vek::InputArchive in(block, size);
        // Only CorruptData counts as a refusal. Any other exception, such as std::bad_alloc from
        // an oversized count, escapes and is reported by the fuzzer.
        try {
            read(in);
        } catch (const vek::InputArchive::CorruptData&) {
        }
    }
    return 0;
}
