#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vek {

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

private:
    void OnAnswer(const std::string& name, int32_t price, const std::function<void()>& bought,
                  int32_t result);
    void HandOut(const std::string& name);

    Simulator& m_owner;
    World& m_world;
};

} // namespace vek
