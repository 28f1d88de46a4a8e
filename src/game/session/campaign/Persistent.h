#pragma once

#include "engine/foundation/math/Random.h"
#include "game/definitions/items/LootDeckSet.h"
#include "game/definitions/items/PickupDeckSet.h"
#include "game/session/campaign/EncounterProgress.h"
#include "game/session/campaign/ItemCollection.h"
#include "game/session/saves/PersistentHeader.h"
#include "game/session/campaign/PersonaState.h"
#include "game/session/campaign/QuestState.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vek {

// The campaign record: everything one campaign keeps between missions and runs. Built once the in-game
// definitions have loaded. The deck sets draw from its own generator, so it is neither copied nor moved;
// a profile slot copies the header alone.
struct Persistent : PersistentHeader
{
    static constexpr int32_t kMaxMoney = 999999;

    Persistent();
    Persistent(const Persistent&) = delete;
    Persistent& operator=(const Persistent&) = delete;

    PersistentHeader& Header() { return *this; }
    const PersistentHeader& Header() const { return *this; }

    // The experience of every persona.
    ::vek::PersonaStates PersonaStates;
    QuestState Quests;
    EncounterProgressMap Encounters;
    // LootDefinition names with a quest, in order of pickup.
    std::vector<std::string> QuestLoot;
    // Stays within 0..kMaxMoney.
    int32_t Money = 0;
    // Owned crew, hats and items.
    ItemCollection Items;
    // Priority tips already shown once.
    std::set<std::string> ShownTips;
    // TutorialPopupDefinition names already shown.
    std::set<std::string> ShownTutorialPopups;
    Random CampaignRandom{521288629, 362436069};
    PickupDeckSet PickupDecks{CampaignRandom};
    LootDeckSet LootDecks{CampaignRandom};
    std::set<std::string> PlayedCutscenes;
    // One-time conversations already started.
    std::set<std::string> PlayedConversations;
    // GiftDefinition names already granted.
    std::set<std::string> ReceivedGifts;
    // A conversation to start at the next opportunity; empty for none.
    std::string PendingConversation;
    // A TerritoryDefinition name.
    std::string Territory;
    // The id of the node of the territory's map the ship stands at; -1 for none. Ids may be negative: one
    // that is not on the map stands for none as well.
    int32_t SpaceMapNode = -1;
    // Per territory, the nodes reputation unlocked, in order.
    std::map<std::string, std::vector<uint32_t>, std::less<>> UnlockedNodes;
    // While set, no tutorial popup is shown.
    bool TutorialSkipped = false;

    void Save(OutputArchive& out) const;
    // The header, then the body. On failure the record is left partly overwritten and must be discarded.
    void Load(InputArchive& in);
};

} // namespace vek
