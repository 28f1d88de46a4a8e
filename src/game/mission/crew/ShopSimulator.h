#pragma once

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
    ShopSimulator(Simulator& owner, World& world) : m_owner(owner), m_world(world) {}

    // name: an item or persona definition. reasonId: the caller's line for why the offer cannot be taken,
    // empty for none; without one, too little money or a full pool say why. Taken, with the money still
    // there: the price is paid, the offer handed out and `bought` run. Too little money by then shows a
    // popup and takes nothing.
    void Offer(const std::string& name, int32_t price, const std::string& reasonId,
               std::function<void()> bought);

    // The character's persona is "Recruitable", not in the campaign's crew yet, and its "RecruitQuest" is
    // empty or completed.
    bool CanRecruit(const Actor& actor) const;
    // What is sold on the object; an empty record when nothing is.
    CostRecord GetShopLoot(const GameObject& object, int32_t slot) const;
    void SetShopLoot(uint32_t objectId, const CostRecord& record) { m_shopLoot[objectId] = record; }

private:
    void OnAnswer(const std::string& name, int32_t price, const std::function<void()>& bought,
                  int32_t result);
    void HandOut(const std::string& name);

    Simulator& m_owner;
    World& m_world;
    // By object id.
    std::unordered_map<uint32_t, CostRecord> m_shopLoot;
};

} // namespace vek
