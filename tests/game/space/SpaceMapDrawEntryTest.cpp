/*
 * Checks SpaceMapDrawEntry::DrawsBefore on pairs of entries. The keys are compared in turn:
 * greater depth first, then smaller order, then kind, group and sequence, and the first that
 * differs decides. Group counts for sprites and labels only; effects and figures pass over it.
 */
#include "game/space/SpaceMapDrawEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

struct OrderCase
{
    std::string name;
    SpaceMapDrawEntry first;
    SpaceMapDrawEntry second;
    // first draws before second.
    bool before = true;
};

SpaceMapDrawEntry Entry(float depth, int32_t order, int32_t kind, uintptr_t group, uint32_t sequence)
{
    SpaceMapDrawEntry entry;
    entry.depth = depth;
    entry.order = order;
    entry.kind = kind;
    entry.group = group;
    entry.sequence = sequence;
    return entry;
}

using Kind = SpaceMapDrawEntry::KindType;

TEST(SpaceMapDrawEntry, SortsByDepthOrderKindGroupThenSequence)
{
    // The first pair sets every later key against the result: depth 120 goes before 60 although
    // order, kind, group and sequence would all put the second entry first.
    const OrderCase cases[] = {
        {"further first, whatever else", Entry(120, 1, Kind::kLabel, 9, 9),
         Entry(60, -1, Kind::kEffect, 0, 0)},
        {"nearer last", Entry(0, -1, Kind::kEffect, 0, 0), Entry(60, 1, Kind::kLabel, 9, 9), false},
        {"behind the figure before it", Entry(60, -1, Kind::kEffect, 0, 5),
         Entry(60, 0, Kind::kCharacter, 0, 1)},
        {"in front after it", Entry(60, 1, Kind::kEffect, 0, 0), Entry(60, 0, Kind::kCharacter, 0, 1), false},
        {"effects before figures", Entry(60, 0, Kind::kEffect, 0, 7), Entry(60, 0, Kind::kCharacter, 0, 2)},
        {"sprites before labels", Entry(60, 0, Kind::kSprite, 9, 3), Entry(60, 0, Kind::kLabel, 1, 1)},
        {"sprites by texture", Entry(60, 0, Kind::kSprite, 2, 8), Entry(60, 0, Kind::kSprite, 3, 1)},
        {"labels by font", Entry(60, 0, Kind::kLabel, 4, 1), Entry(60, 0, Kind::kLabel, 2, 0), false},
        {"figures ignore the group", Entry(60, 0, Kind::kCharacter, 9, 1),
         Entry(60, 0, Kind::kCharacter, 1, 2)},
        {"effects ignore the group", Entry(60, 0, Kind::kEffect, 9, 1), Entry(60, 0, Kind::kEffect, 1, 2)},
        {"equal entries keep their order", Entry(60, 0, Kind::kSprite, 4, 1),
         Entry(60, 0, Kind::kSprite, 4, 2)},
        {"equal entries keep their order, reversed", Entry(60, 0, Kind::kSprite, 4, 2),
         Entry(60, 0, Kind::kSprite, 4, 1), false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpaceMapDrawEntry::DrawsBefore(c.first, c.second), c.before);
        // The swapped call must give the opposite answer, so a pair has to differ in a key that
        // counts; two fully equal entries would give false both ways and fail here.
        EXPECT_EQ(SpaceMapDrawEntry::DrawsBefore(c.second, c.first), !c.before) << "a strict order";
    }
}

} // namespace
} // namespace vek
