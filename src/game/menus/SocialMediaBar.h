#pragma once

#include "engine/foundation/Event.h"
#include "engine/ui/MenuItem.h"

#include <string>
#include <vector>

namespace vek {

// The main menu's row of social-service buttons: each opens its page and, the first time, marks a
// persistent follow claim whose tick and thank-you popup show once the player comes back to the game.
// The widget type "socialmediabar". Main thread only.
class SocialMediaBar : public MenuItem
{
public:
    enum State
    {
        kIdle = 0,
        kClaimed = 1,
        kPopupOpen = 2,
    };

    SocialMediaBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // A claimed service waits for the player's return, or its popup is open.
    bool IsBusy() const { return m_state != kIdle; }
    State GetState() const { return m_state; }

    // The setting "FollowClaim." + service is registered and true.
    static bool IsClaimed(const std::string& service);

private:
    void OnServicePressed(const std::string& service, const std::string& link, MenuItem* tick);
    void Claim(const std::string& service, MenuItem* tick);
    void OnBecameActive();

    State m_state = kIdle;
    MenuItem* m_claimedTick = nullptr;
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
