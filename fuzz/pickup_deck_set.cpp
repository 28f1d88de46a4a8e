// Arbitrary bytes as a saved pickup deck set: loading must either give a set that saves and loads back to
// the same decks or fail with the archive's error, never crash, read outside the bytes or reserve room
// for counts the bytes cannot hold.
#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/math/Random.h"
#include "game/definitions/items/PickupDeckSet.h"

#include <cstdlib>

namespace {

bool SameDecks(const vek::PickupDeckSet& a, const vek::PickupDeckSet& b)
{
    if (a.GetDecks().size() != b.GetDecks().size())
        return false;
    for (const auto& [pickup, list] : a.GetDecks()) {
        const auto other = b.GetDecks().find(pickup);
        if (other == b.GetDecks().end() || other->second.size() != list.size())
            return false;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].GetDeckName() != other->second[i].GetDeckName() ||
                list[i].GetPickupName() != other->second[i].GetPickupName() ||
                list[i].GetCards() != other->second[i].GetCards())
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vek::Random random(1, 2);
    vek::PickupDeckSet set(random);
    try {
        vek::ByteBuffer buffer(size);
        buffer.Append(data, size);
        vek::InputArchive in(std::move(buffer));
        set.Load(in);
    } catch (const vek::InputArchive::CorruptData&) {
        return 0;
    }
    vek::OutputArchive out;
    set.Save(out);
    vek::PickupDeckSet again(random);
    vek::InputArchive reread(std::move(out.Buffer()));
    again.Load(reread);
    if (!SameDecks(set, again))
        std::abort();
    return 0;
}
