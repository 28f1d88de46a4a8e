/*
 * Opens a service's page from its button and rewards the first visit with a tick and a popup. A
 * press leads through OnServicePressed to Claim, which stores the claim and starts a wait. The
 * game becoming active, a further press or the timer ends that wait in OnBecameActive, and closing
 * the popup makes the bar idle again. The state member ties these steps together and lets one
 * claim run at a time.
 */
#include "game/menus/frontend/SocialMediaBar.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/BasicPopup.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/menus/MenuInput.h"
#include "game/definitions/presentation/MenuDefinition.h"

namespace vek {
namespace {

struct Service
{
    const char* name;
    const char* button;
    const char* tick;
    // A pointer to member, so that one loop can read a different link field for each service.
    const_string_ref MenuDefinition::*link;
};

const Service kServices[] = {
    {"Twitter", "button_twitter", "panel_twittercheck", &MenuDefinition::URLTwitter},
    {"Youtube", "button_youtube", "panel_youtubecheck", &MenuDefinition::URLYoutube},
    {"Facebook", "button_facebook", "panel_facebookcheck", &MenuDefinition::URLFacebook},
};

// Twitter, for example, gives "FollowClaim.Twitter". Claim ignores a key that is not registered in
// the settings.
std::string ClaimKey(const std::string& service)
{
    return "FollowClaim." + service;
}

} // namespace

SocialMediaBar::SocialMediaBar(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                               Sprite* node)
    : MenuItem(context, parent, desc, node, kNeverFocusable)
{
    if (Label* title = FindChild<Label>("label_social_hats_title"))
        title->SetTextId("menu_social_hats_title");
    const MenuDefinition* options = MenuDefinition::GetDefault();
    for (const Service& service : kServices) {
        Button* button = FindChild<Button>(service.button);
        // Without its button a service is skipped whole, and its tick is left as the layout has
        // it.
        if (!button)
            continue;
        MenuItem* tick = FindChildByName(service.tick).get();
        if (tick)
            tick->hidden = !IsClaimed(service.name);
        const std::string link = options ? (options->*service.link).str() : std::string();
        button->callback = [this, name = std::string(service.name), link, tick] {
            OnServicePressed(name, link, tick);
        };
    }
    if (SystemEvents* events = SystemEvents::Instance()) {
        m_connections.push_back(events->GetChannel(SystemEvents::kDidBecomeActive)
                                    .Connect(this, &SocialMediaBar::OnBecameActive));
        // Losing the focus while idle does not count as being away.
        m_connections.push_back(
            events->GetChannel(SystemEvents::kWillResignActive).Connect([this] { m_away = IsBusy(); }));
    }
}

bool SocialMediaBar::IsClaimed(const std::string& service)
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    const std::string key = ClaimKey(service);
    return settings && settings->Has(key) && settings->GetBool(key);
}

bool SocialMediaBar::SwallowInput(const UserInput& input)
{
    // The press that ends the wait is swallowed too, because the state is by then kPopupOpen and
    // IsBusy still holds.
    if (m_state == kClaimed && !m_away && (InputHasAnyPress(input) || input.pointer.pressed))
        OnBecameActive();
    return IsBusy();
}

void SocialMediaBar::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    if (m_state != kClaimed || m_away)
        return;
    // With a dt of 0.5 the sixth update brings the 3 seconds to zero and ends the wait.
    m_returnTimer -= info.dt;
    if (m_returnTimer <= 0.0f)
        OnBecameActive();
}

void SocialMediaBar::OnServicePressed(const std::string& service, const std::string& link, MenuItem* tick)
{
    if (IsBusy())
        return;
    // Only a page that opened earns the claim, and only then is there a return to wait for.
    if (!OpenUrl(link)) {
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                        "The " + service + " page did not open; nothing is claimed");
        return;
    }
    Claim(service, tick);
}

void SocialMediaBar::Claim(const std::string& service, MenuItem* tick)
{
    m_claimedTick = nullptr;
    SettingsHandler* settings = SettingsHandler::Instance();
    const std::string key = ClaimKey(service);
    // For a service already claimed the page has opened, but the bar stays idle and no popup
    // follows.
    if (!settings || !settings->Has(key) || settings->GetBool(key))
        return;
    settings->Set(key, Variant(1));
    m_claimedTick = tick;
    m_state = kClaimed;
    m_returnTimer = kReturnTimeout;
    m_away = false;
    // Saved at once, not on the return: if the game ends before the popup, the next construction
    // still shows the tick.
    settings->SaveToUserDefaults();
}

void SocialMediaBar::OnBecameActive()
{
    // Several signals can end the same wait. The first moves the state on, so later ones, and
    // activations with no claim waiting, do nothing.
    if (m_state != kClaimed)
        return;
    if (m_claimedTick)
        m_claimedTick->hidden = false;
    m_claimedTick = nullptr;
    const std::shared_ptr<BasicPopup> popup =
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_social_button_title"),
                    LocalizationHandler::LineOrKey("popup_social_button_text"), 0.0f);
    // Until this runs the bar stays busy, swallowing input and refusing further service presses.
    m_connections.push_back(popup->ClosedEvent().Connect([this](int) { m_state = kIdle; }));
    m_state = kPopupOpen;
}

} // namespace vek
