/*
 * Runs the front end: loading in the background, one menu at a time, popups above it, and the
 * music, backdrop and logo around it. The constructor posts Build to the worker, which fills
 * m_built; Enter then runs from the pumped queue, opens the first menu and hides the loading
 * overlay. Until the overlay is gone, Update and Draw serve nothing else. After that, menus follow
 * one another through callbacks that open the next one in the switcher. m_ready marks that Enter
 * has run, and input and destruction depend on it.
 */
#include "game/menus/frontend/Menus.h"

#include "engine/audio/IMusicPlayer.h"
#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/math/fpMatrix4.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/BlendMode.h"
#include "engine/graphics/view/Screen.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/system/SystemComponents.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/work/WorkQueues.h"
#include "engine/ui/menus/BlurScreen.h"
#include "engine/ui/menus/MenuComponents.h"
#include "game/definitions/campaign/Constants.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/menus/MenuDefaultsFromDefinition.h"
#include "game/menus/extras/ContactMenu.h"
#include "game/menus/extras/CreditsMenu.h"
#include "game/menus/extras/CutsceneMenu.h"
#include "game/menus/extras/ExtrasMenu.h"
#include "game/menus/frontend/LoadingMenu.h"
#include "game/menus/frontend/MainMenu.h"
#include "game/menus/frontend/MenuBackdrop.h"
#include "game/menus/frontend/ScreenFill.h"
#include "game/menus/options/OptionsMenu.h"
#include "game/menus/popups/PopupMenu.h"
#include "game/menus/profiles/ProfileMenu.h"
#include "game/menus/ranking/RankingMenu.h"
#include "game/session/saves/ProfileList.h"
#include "game/space/TerritoryDefinition.h"
#include "game/visual/DynamicBackdrop.h"
#include "game/visual/RigidCharacterFactory.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

constexpr int32_t kMusicLoop = 1;
constexpr int32_t kMusicOnce = 0;
constexpr float kNoConfirmDelay = -1.0f;
// The trigger by which a cutscene played from the extras comes back to their list.
constexpr const char* kCutsceneTrigger = "cutscene_menu";
constexpr float kMusicStopFade = 0.5f;

Texture LoadNamedTexture(AssetHandler& assets, const_string_ref name)
{
    return name.empty() ? Texture() : assets.GetTexture(name.str());
}

void Log(const std::string& message)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning, message);
}

} // namespace

bool Menus::skipMainMenu = false;
// Static, so it outlasts each instance: skipMainMenu works on the first entry of a run and later
// entries go by the trigger.
bool Menus::enteredOnce = false;

void Menus::DeclareDebugOptions()
{
    // Built and dropped: no debug menu collects it yet.
    DebugOption(DebugOption::kToggle, "skipMainMenu", "system");
}

// The build job gets a share of m_built and a weak handle to this object, so the state may be
// destroyed while the job runs. The components are captured by reference and must outlive the job.
Menus::Menus(System::MessageHandler sendMessage, SystemComponents& components)
    : m_sendMessage(std::move(sendMessage)), m_components(components),
      m_menuComponents(std::make_unique<MenuComponents>(components.assetHandler, components.inputHandler,
                                                        components.soundPlayer, components.fontRegistry,
                                                        "menu_ok", "menu_cancel")),
      m_overlay(MakeLoadingMenu(components)), m_built(std::make_shared<Built>()),
      m_alive(std::make_shared<Menus*>(this)), m_secondaryScreen(Screen::GetSecondaryIndex())
{
    m_overlay->StartLoading();
    AssetHandler& assets = *components.assetHandler;
    assets.LoadAssetSetAsync(const_string_ref("common"), {}, *GetPumpedWorkQueue());
    assets.LoadAssetSetAsync(const_string_ref("menus"), {}, *GetPumpedWorkQueue());
    // Posted ahead of the build job, which reads the menu definitions.
    GetThreadedWorkQueue()->Post(&LoadFrontEndDefinitions);
    GetThreadedWorkQueue()->Post([built = m_built, &components, alive = std::weak_ptr<Menus*>(m_alive)] {
        Build(*built, components);
        // Enter touches menus and popups, so it goes back to the pumped queue; the lock fails once
        // the destructor has dropped m_alive.
        GetPumpedWorkQueue()->Post([alive] {
            if (const std::shared_ptr<Menus*> menus = alive.lock())
                (*menus)->Enter();
        });
    });
    // Undone by Enter, or by the destructor when Enter never ran.
    SetMainThreadSleepsForWorker(true);
}

// Worker thread.
void Menus::Build(Built& built, SystemComponents& components)
{
    // Writes its results to built, not to a Menus object, which may be gone by now.
    AssetHandler& assets = *components.assetHandler;
    const MenuDefinition* options = MenuDefinition::GetDefault();
    if (options) {
        built.bottom = LoadNamedTexture(assets, options->BackgroundBottom);
        built.secondary = LoadNamedTexture(assets, options->BackgroundBottomSecondary);
    }
    built.logo = assets.GetTexture(kLogoTexture);
    built.characters = std::make_unique<RigidCharacterFactory>(assets);
    // Before the backdrop is chosen, as that choice reads the current slot's header.
    if (components.profileList)
        components.profileList->Refresh();
    built.backdrop = std::make_unique<DynamicBackdrop>(assets, *built.characters, false);
    built.backdrop->SetBackdrop(ChooseMenuBackdrop(components.profileList,
                                                   options ? options->DefaultBackdrop.str() : std::string(),
                                                   TerritoryDefinition::GetTable()));
}

Menus::~Menus()
{
    // First, so that an Enter still waiting in the pumped queue finds nothing to call.
    m_alive.reset();
    if (IMusicPlayer* music = GetMusicPlayer())
        music->Stop(kMusicStopFade);
    // The menus' callbacks point at this object, so they go while it is still whole.
    m_switcher.Release();
    // Before the entry the build job may still be writing them; it lets go of its own share when done.
    if (m_ready) {
        // The backdrop was built on the characters, so it goes first.
        m_built->backdrop.reset();
        m_built->characters.reset();
    }
    m_popups.reset();
    if (!m_ready)
        SetMainThreadSleepsForWorker(false);
}

IMusicPlayer* Menus::GetMusicPlayer() const
{
    return m_components.musicPlayers[0];
}

// Runs once, after Build has finished. It opens the credits at the end of a campaign, the profile
// menu when the main menu is skipped, and otherwise whatever the trigger names. Only the last of
// these starts the main menu music here.
void Menus::Enter()
{
    // Built here rather than on the worker: the popup menu's construction is not worker-safe.
    m_popups = std::make_unique<PopupMenu>(m_menuComponents.get());
    // The widgets read the loaded options from here on, the HUD's too.
    ApplyLoadedMenuDefaults();
    if (const MenuDefinition* options = MenuDefinition::GetDefault())
        m_backdropScreen = options->BackdropScreenIndex;
    // The logo starts fully hidden here; from an amount of 0 it would need half a second to fade
    // out.
    if (IsEndOfCampaign()) {
        // The end of a campaign: the credits start their own track, and the trigger is left for later.
        m_logo.amount = 1.0f;
        OpenCreditsMenu();
    } else if (skipMainMenu && !enteredOnce) {
        OpenSkippingMainMenu();
    } else {
        OpenFromTrigger();
        StartMusic();
    }
    enteredOnce = true;
    // The overlay fades out over the next updates; the menu opened above starts to update only
    // when it is gone.
    m_overlay->Hide();
    m_ready = true;
    SetMainThreadSleepsForWorker(false);
}

void Menus::OpenFromTrigger()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    // Taken, so the trigger serves one entry and the next one opens the main menu unless it is set
    // again.
    const std::string trigger = settings ? settings->TakeString("Menus.TriggerMenu") : std::string();
    if (trigger == kBrokenProfileTrigger) {
        OpenProfileMenu();
        ShowBrokenProfileNotice();
        return;
    }
    if (trigger == kCutsceneTrigger) {
        OpenCutsceneMenu();
        return;
    }
    // An unknown value has no menu of its own.
    if (!trigger.empty())
        Log("Menus: no menu for the trigger '" + trigger + "'; opening the main menu");
    OpenMainMenu();
}

// The skip leads on into the current profile's campaign, so no front-end music starts.
void Menus::OpenSkippingMainMenu()
{
    OpenProfileMenu();
    if (auto* profiles = dynamic_cast<ProfileMenu*>(m_switcher.GetCurrent().get()))
        profiles->SelectProfile(m_components.profileList->GetCurrentIndex());
}

void Menus::StartMusic()
{
    IMusicPlayer* music = GetMusicPlayer();
    if (!music)
        return;
    music->SetTrack(Constants::GetDefault().mainMenuMusic.str());
    music->Start(kMusicLoop, 0.0f);
}

void Menus::OpenMenu(std::shared_ptr<Menu> menu, bool blur)
{
    m_switcher.Open(std::move(menu), blur);
}

// Builds a new menu on each call. The callbacks are bound before the menu goes to the switcher,
// which closes the menu in front of it and shows this one once that has finished.
void Menus::OpenMainMenu()
{
    auto menu = std::make_shared<MainMenu>(m_menuComponents.get());
    menu->OnStart = [this] { OpenProfileMenu(); };
    menu->OnOptions = [this] { OpenOptionsMenu(); };
    menu->OnExtras = [this] { OpenExtrasMenu(); };
    menu->OnExit = [this] { RequestQuit(); };
    OpenMenu(std::move(menu), false);
}

void Menus::OpenOptionsMenu()
{
    auto menu = std::make_shared<OptionsMenu>(m_menuComponents.get(), false);
    menu->onClosed = [this] { OpenMainMenu(); };
    OpenMenu(std::move(menu), true);
}

void Menus::OpenExtrasMenu()
{
    auto menu = std::make_shared<ExtrasMenu>(m_menuComponents.get());
    menu->OnCutscenes = [this] { OpenCutsceneMenu(); };
    menu->OnContact = [this] { OpenContactMenu(); };
    menu->OnCredits = [this] { OpenCreditsMenu(); };
    menu->OnBack = [this] { OpenMainMenu(); };
    OpenMenu(std::move(menu), false);
}

void Menus::OpenContactMenu()
{
    auto menu = std::make_shared<ContactMenu>(m_menuComponents.get());
    menu->OnBack = [this] { OpenExtrasMenu(); };
    OpenMenu(std::move(menu), true);
}

void Menus::OpenCutsceneMenu()
{
    auto menu = std::make_shared<CutsceneMenu>(m_menuComponents.get(), m_components);
    menu->OnPlay = [this](const std::string& name) { PlayCutscene(name); };
    menu->OnBack = [this] { OpenExtrasMenu(); };
    OpenMenu(std::move(menu), false);
}

// Opened from the extras, the credits leave the music alone; at the end of a campaign they play their own
// track once, and the main menu's follows a while after it ends.
void Menus::OpenCreditsMenu()
{
    auto menu = std::make_shared<CreditsMenu>(m_menuComponents.get(), &m_logo);
    menu->onClosed = [this] { OnCreditsClosed(); };
    OpenMenu(std::move(menu), false);
    if (!IsEndOfCampaign())
        return;
    // Update counts this down only while no music plays, so the delay runs from the end of the
    // credits track.
    musicRestartTimer = kMusicRestartDelay;
    if (IMusicPlayer* music = GetMusicPlayer()) {
        music->SetTrack(Constants::GetDefault().creditsMusic.str());
        music->Start(kMusicOnce, 0.0f);
    }
}

// Read, not taken: the ranking's closing takes it.
void Menus::OnCreditsClosed()
{
    // At the end of a campaign the flag is still set here, so the path goes credits, ranking,
    // notice, main menu; credits opened from the extras return to them.
    if (IsEndOfCampaign())
        OpenRankingMenu();
    else
        OpenExtrasMenu();
}

void Menus::OpenRankingMenu()
{
    // Stays default-constructed without a profile list; the ranking still opens, as its closing is
    // what leads on to the main menu.
    PersistentHeader header;
    if (m_components.profileList)
        header = m_components.profileList->GetCurrentSlot().header;
    else
        Log("Menus: this run has no profiles; the ranking shows an empty campaign");
    auto menu = std::make_shared<RankingMenu>(m_menuComponents.get(), &m_logo, header);
    menu->onClosed = [this] { OnRankingClosed(); };
    OpenMenu(std::move(menu), true);
}

// Taking the flag shows the new-game-plus notice once per campaign end; any button leads on.
void Menus::OnRankingClosed()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    // Clears the flag too, so later credits count as opened from the extras.
    if (!settings || !settings->TakeBool(kEndGameSetting)) {
        OpenMainMenu();
        return;
    }
    const auto popup = ShowPopupOk(LocalizationHandler::LineOrKey(kNewGamePlusTitle),
                                   LocalizationHandler::LineOrKey(kNewGamePlusText), kNoConfirmDelay);
    m_popupConnections.push_back(popup->ClosedEvent().Connect([this](int) { OpenMainMenu(); }));
}

bool Menus::IsEndOfCampaign() const
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool(kEndGameSetting);
}

// Input stays open and the current menu stays until the state ends.
void Menus::PlayCutscene(const std::string& name)
{
    // Written before the switch is sent. The trigger is what OpenFromTrigger takes on the way
    // back, so the player lands in the cutscene list again.
    if (SettingsHandler* settings = SettingsHandler::Instance()) {
        settings->Set("Cutscene.Name", Variant(name));
        settings->Set("Cutscene.SystemState", Variant(System::kStateMenus));
        settings->Set("Menus.TriggerMenu", Variant(kCutsceneTrigger));
    }
    m_sendMessage({kSwitchWithFade, System::kStateIntro});
}

void Menus::RequestQuit()
{
    m_sendMessage({4, 0});
}

// Offers the input to popups first, then to the current menu, but only while no other menu is
// waiting to replace it. True means the input is used up, so blocked input counts as used while
// input before Enter does not.
bool Menus::HandleInput(UserInput& input)
{
    if (!m_ready)
        return false;
    if (inputBlocked)
        return true;
    if (m_popups && m_popups->HandleInput(input))
        return true;
    if (m_switcher.GetCurrent() && !m_switcher.GetPending())
        return m_switcher.GetCurrent()->HandleInput(input);
    return false;
}

void Menus::Update(const UpdateInfo& info)
{
    // The hide request lasts one frame: cleared here, set by a menu in its update below, read by
    // EndFrame.
    m_logo.BeginFrame();
    if (m_overlay) {
        m_overlay->Update(info.dt);
        if (m_overlay->IsHidden()) {
            // The entry fade starts at full black, so the step from the black overlay to the first
            // menu does not show.
            m_switcher.StartEntryFade();
            m_overlay.reset();
        }
        return;
    }
    // Before the menu update, so a promoted menu gets its first update in the same frame.
    m_switcher.Update(info.dt);
    m_built->backdrop->Update(info.dt);
    if (m_popups)
        m_popups->Update(info);
    // A copy, so the menu lives through its own update whatever its callbacks do to the switcher.
    if (const std::shared_ptr<Menu> current = m_switcher.GetCurrent())
        current->Update(info);
    IMusicPlayer* music = GetMusicPlayer();
    if (music && !music->IsPlaying() && musicRestartTimer > 0.0f) {
        musicRestartTimer -= info.dt;
        if (musicRestartTimer <= 0.0f) {
            musicRestartTimer = 0.0f;
            StartMusic();
        }
    }
    m_logo.EndFrame(info.dt);
}

void Menus::DrawBackdrop(DrawContext& context) const
{
    DynamicBackdrop& backdrop = *m_built->backdrop;
    backdrop.SetViewRect(context.GetScreen().visibleRect);
    backdrop.Draw(context);
    backdrop.DrawBodies(context);
}

void Menus::DrawLogo(DrawContext& context) const
{
    if (m_built->logo.IsEmpty() || !context.quadBatch)
        return;
    const fpRect& screen = context.GetScreen().visibleRect;
    const fpVector2 size = m_built->logo.GetNaturalSize();
    // On a screen 1920 wide with dynamic width the logo's centre is at 960 - 316.8 = 643.2, from
    // which half its width is taken.
    const fpVector2 position = SnapToPixel({screen.x + LogoFade::GetLogoCentreX(screen) - size.x / 2.0f,
                                            screen.y + (screen.height - size.y) / 2.0f});
    // An amount of 0.25 gives 255 - 63 = 192, or 0xC0, in all four channels; premultiplied
    // blending needs the colour scaled along with the alpha.
    const auto c =
        static_cast<uint32_t>(std::clamp(255 - static_cast<int>(std::floor(m_logo.amount * 255.0f)), 0, 255));
    context.quadBatch->Begin(kBlendPremultiplied, fpMatrix4::Identity());
    context.quadBatch->AddTexture(m_built->logo, position, c | (c << 8) | (c << 16) | (c << 24));
    context.quadBatch->End();
}

void Menus::Draw(DrawContext& context)
{
    if (m_overlay) {
        m_overlay->Draw(context);
        return;
    }
    const std::shared_ptr<Menu>& current = m_switcher.GetCurrent();
    const bool popupShown = m_popups && m_popups->GetWindow();
    const bool onBackdrop = context.screenIndex == m_backdropScreen;
    // A popup brings the blur even over a menu opened without it, but only on the backdrop's
    // screen.
    const bool blur = (m_switcher.IsCurrentBlurred() || popupShown) && onBackdrop;
    BlurScreen* blurScreen = BlurScreen::Instance();
    if (onBackdrop) {
        if (blur && blurScreen)
            blurScreen->Request(context.screenIndex);
        DrawBackdrop(context);
        DrawLogo(context);
        // Without a popup the blur goes under the menu, which stays sharp. With one it is drawn
        // further down, over the menu and under the popup.
        if (blur && !popupShown && blurScreen)
            blurScreen->Draw(context, false);
    } else if (!current) {
        FillScreen(context, ColorBlack());
    }
    if (!context.quadBatch)
        return;
    context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
    if (context.screenIndex == m_secondaryScreen && Screen::GetCount() > 1 && !m_built->secondary.IsEmpty()) {
        const fpRect& screen = context.GetScreen().visibleRect;
        context.quadBatch->DrawTexture(
            m_built->secondary, {screen.x + screen.width / 2.0f, screen.y + screen.height / 2.0f},
            {screen.width / 2.0f, screen.height / 2.0f}, {1.0f, 1.0f}, 0.0f, ColorWhite());
    }
    if (current && current->screen == context.screenIndex) {
        const fpRect& rect = current->GetScreenRect();
        if (!m_built->bottom.IsEmpty()) {
            const fpVector2 size = m_built->bottom.GetNaturalSize();
            context.quadBatch->AddTexture(m_built->bottom, {rect.x + (rect.width - size.x) / 2.0f,
                                                            rect.y + (rect.height - size.y) / 2.0f});
        }
        // With two or more screens a popup replaces the menu, though the picture under it stays.
        if (!(popupShown && Screen::GetCount() >= 2))
            current->Draw(context);
    }
    if (blur && popupShown && blurScreen)
        blurScreen->Draw(context, true);
    if (m_popups)
        m_popups->Draw(context);
    context.quadBatch->End();
    // After the batch has ended, so the fade covers the menu and popups too; the shift sets the
    // alpha byte and leaves the colour bytes at 0, which is black.
    if (const int alpha = m_switcher.GetEntryFadeAlpha(); alpha > 0)
        FillScreen(context, static_cast<uint32_t>(alpha) << 24);
}

} // namespace vek
