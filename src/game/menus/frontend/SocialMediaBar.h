#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/ui/menus/MenuItem.h"

#include <string>
#include <vector>

namespace vek {

// The main menu's row of social-service buttons: each opens its page and, the first time, marks a
// persistent follow claim whose tick and thank-you popup show once the player comes back to the game.
// The widget type "socialmediabar". Only the pointer reaches its buttons: the menu's focus never lands on
// the bar, which has no look of its own for it and nothing to do on accept. Main thread only.
class SocialMediaBar : public MenuItem
{
public:
    enum State
    {
        kIdle = 0,
        kClaimed = 1,
        kPopupOpen = 2,
    };

    // Seconds a claim waits for the player's return while the game keeps the focus: on the desktop a
    // browser may open without taking it, or behind the game.
    static constexpr float kReturnTimeout = 3.0f;

    SocialMediaBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);

    // A claimed service waits for the player's return, or its popup is open.
    bool IsBusy() const { return m_state != kIdle; }
    State GetState() const { return m_state; }
    // True while busy, for the menu to swallow the event. A press while the claim waits means the player
    // is back: the wait ends as if the game had become active again.
    bool SwallowInput(const UserInput& input);
    // Counts down the wait while the game has the focus.
    void Update(const UpdateInfo& info) override;

    // The setting "FollowClaim." + service is registered and true.
    static bool IsClaimed(const std::string& service);

private:
    void OnServicePressed(const std::string& service, const std::string& link, MenuItem* tick);
    void Claim(const std::string& service, MenuItem* tick);
    // Shows the tick and the thank-you popup of the claim that waits.
    void OnBecameActive();

    State m_state = kIdle;
    MenuItem* m_claimedTick = nullptr;
    float m_returnTimer = 0.0f;
    // The game lost the focus while the claim waits: only its return ends the wait.
    bool m_away = false;
    std::vector<ConnectionHandle> m_connections;
};

} // namespace vek
