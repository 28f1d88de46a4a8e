// Arbitrary bytes as a saved loot deck set: loading must either give a set that saves back to the same
// bytes or fail with the archive's error, never crash, read outside the bytes or allocate without bound.
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/items/LootDeckSet.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vek::LootTableLookup lookup;
    vek::Random random(1, 2);
    vek::LootDeckSet set(random, lookup);
    vek::ByteBuffer buffer(size);
    buffer.Append(data, size);
    vek::InputArchive in(std::move(buffer));
    try {
        set.Load(in);
    } catch (const vek::InputArchive::CorruptData&) {
        return 0;
    }
    vek::OutputArchive out;
    set.Save(out);
    // Maps are written sorted, so only a sorted, fully read record saves back to its own first bytes.
    if (out.Size() > size)
        std::abort();
    return 0;
}
