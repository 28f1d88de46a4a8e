#pragma once

#include "engine/foundation/containers/Event.h"
#include "game/mission/crew/CostRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace vek {

class Actor;
class GameObject;
class Simulator;
class World;

// The in-game shop and crew recruiting: an offer asks through the buy menu and, once taken, takes its price
// and hands out the item or the crew member.
class ShopSimulator
{
public:
    ShopSimulator(Simulator& owner, World& world);

    // name: an item or persona definition. reasonId: the caller's line for why the offer cannot be taken,
    // empty for none; without one, too little money or a full pool say why. Taken, with the money still
    // there: the price is paid, the offer handed out and `bought` run. Too little money by then shows a
    // popup and takes nothing.
    void Offer(const std::string& name, int32_t price, const std::string& reasonId,
               std::function<void()> bought);

    // The character's persona is "Recruitable", not in the campaign's crew yet, and its "RecruitQuest" is
    // empty or completed.
    bool CanRecruit(const Actor& actor) const;
    // What is sold on the object: a record set for it, else the encounter's "MasterLoot" entry at its
    // "ShopIndex" with the terms {cost, reputation, buy once, index, 1}; empty out of range or for a one-time
    // item already taken at this location.
    CostRecord GetShopLoot(const GameObject& object, int32_t slot) const;
    void SetShopLoot(uint32_t objectId, const CostRecord& record) { m_shopLoot[objectId] = record; }
    // The player uses the shop: refused with "interaction_fail" short of the quest or the reputation, else
    // offered. A one-time item bought is taken at this location, and the shop is sold and fades out.
    void Interact(GameObject& shop);
    // Once the sold shop has faded out it shows its "sold_out" part and fades back in.
    void UpdateSoldOutSign(GameObject& shop);
    // One-time pieces bought since the mission started.
    int32_t GetPiecesTakenThisMission() const { return m_piecesTaken; }

private:
    void OnAnswer(const std::string& name, int32_t price, const std::function<void()>& bought,
                  int32_t result);
    void HandOut(const std::string& name);

    Simulator& m_owner;
    World& m_world;
    // By object id.
    std::unordered_map<uint32_t, CostRecord> m_shopLoot;
    int32_t m_piecesTaken = 0;
    ConnectionHandle m_encounterStarted;
};

} // namespace vek
