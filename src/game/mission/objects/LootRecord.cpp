/*
 * Builds the records that describe found items and grades them by rarity. Records form a tree: one
 * with children is a bag, graded by walking everything beneath it, while one without children gets
 * the item kind instead of a grade.
 */
#include "game/mission/objects/LootRecord.h"

#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/items/FindItemDefinition.h"
#include "game/definitions/items/ItemDefinition.h"
#include "game/definitions/items/LootDefinition.h"
#include "game/definitions/items/Rarity.h"
#include "game/session/game/GameSession.h"

#include <algorithm>

namespace vek {
int32_t ClampRarityType(int32_t type)
{
    // The test leans on common being the lowest and money the highest rarity constant; a rarity
    // added outside that span would turn into common.
    return type < kRarityCommon || type > kRarityMoney ? kRarityCommon : type;
}

int32_t GetLootRarityKind(const LootRecord& record)
{
    if (record.children.empty())
        return kLootKindItem;
    int32_t best = kRarityCommon;
    for (const LootRecord& child : record.children) {
        best = std::max(best, ClampRarityType(child.rarityType));
        // A child without children must not recurse: it would return kLootKindItem, 4, which is no
        // rarity and would distort the maximum.
        if (!child.children.empty())
            best = std::max(best, GetLootRarityKind(child));
    }
    return best;
}

LootRecord MakeLootRecord(const std::string& name, const GameSession& session)
{
    LootRecord record;
    record.name = name;
    const ItemDefinition* item = FindAnyItem(name);
    if (item == nullptr)
        return record;
    record.icon = item->GetPortrait().str();
    record.rarityType = item->GetRarity().Type;
    if (const auto loot = LootDefinition::GetTable().Find(name)) {
        const auto difficulty = session.GetDifficulty();
        const float multiplier = difficulty ? difficulty->GetMoneyMultiplier() : 1.0f;
        // Without a difficulty the factor is 1. Money of 25 at a factor of 1.5 gives 37.5 and is
        // stored as 37.
        record.money = static_cast<int32_t>(multiplier * static_cast<float>(loot->money));
    }
    return record;
}

} // namespace vek
