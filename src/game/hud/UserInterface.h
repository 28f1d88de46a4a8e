#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpVector2.h"
#include "engine/foundation/text/const_string_ref.h"
#include "engine/graphics/textures/Texture.h"
#include "game/hud/ActionBarCallbacks.h"
#include "game/hud/ButtonsUI.h"
#include "game/hud/ModalSlots.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class AlarmUI;
class BannerQueue;
class InfoCardMenu;
class PopupMenu;
class Simulator;
class SpaceGame;
class SpaceMenu;
class StatusUI;
class TacticsUI;
class TalkUI;
class World;
struct DrawContext;
struct GameUIComponents;
struct LootList;
struct MissionSummaryValues;
struct SystemComponents;
struct UpdateInfo;
struct UserInput;

// The heads-up display of a battle and of the space map: its screens, the menus it opens over the battle
// (one slot each), the popups and the banners. Each frame it decides who gets the input, updates and draws
// them in their order, fades the battle HUD while the battle is frozen, counts the money shown up or down
// and darkens the screen behind modal menus. Simulators, scripts and widgets push to it; what the player
// chooses reaches them only through the callbacks they set here. Main thread only.
class UserInterface
{
public:
    using ActionChosenCallback = vek::ActionChosenCallback;
    using ActionSelectionCallback = vek::ActionSelectionCallback;
    using ActionHoverCallback = vek::ActionHoverCallback;
    using CrewSelectedCallback = vek::CrewSelectedCallback;

    // No screen exists until CreateScreens.
    UserInterface(SystemComponents& components, World& world);
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;
    ~UserInterface();

    // Makes the components and every screen, replacing those made before; menus open over the old ones are
    // finished and dropped with them. The game calls it once.
    void CreateScreens(SpaceGame& spaceGame, Simulator& simulator);

    // Offers the event to the popup, the modal menus and the screens in turn; true when one took it.
    bool HandleInput(UserInput& input);
    // After the simulators: "cancel_or_pause" opens (or closes) the pause menu when allowed; true on the
    // press.
    bool HandleCancelOrPause(UserInput& input);
    // The pause button: true when it opened or closed the pause menu.
    bool RequestPauseMenu();
    // No popup, no menu other than the pause menu, no new-game-plus pending, not on the space map.
    bool CanPause() const;
    // Closes an open pause menu, else opens one.
    void OpenPauseMenu();

    void Update(const UpdateInfo& frame);
    // Once per screen, before Draw: whether the screen darkens behind the modal menus this frame.
    void RequestBlur(DrawContext& context);
    void Draw(DrawContext& context);

    // The pause menu, a shown info card or a popup holds the battle.
    bool IsModalOpen() const;
    // With "LoadoutInventoryOpaque", a menu that covers the battle is open.
    bool IsMenuScreenOpen() const;

    // Objectives and status. True when the entry is new.
    bool SetObjectiveEntry(int32_t id, const std::string& name, const std::string& textId,
                           const std::string& icon, int32_t count, int32_t target);
    // It fades out over 1.25 s.
    void CompleteObjectiveEntry(const std::string& name);
    // All fade out over 0.25 s.
    void ClearObjectiveEntries();
    // At the centre of the entry's label, when it exists; started again when it runs.
    void PlayObjectiveEffect(const std::string& effect, const std::string& entry);
    void RelayoutObjectives();
    // The reputation and territory stay faded in for this frame.
    void KeepStatusVisible();

    // Input hints. remember: the text becomes the frame's hint text, which labels the roaming activate
    // button; callers that want it kept call every frame. A duration above 0 keeps the hint that long.
    void ShowHintText(const std::string& action, const std::string& text, bool remember, float duration);
    void ShowHintTextWithStyle(const std::string& action, const std::string& text, int32_t style,
                               bool remember, float duration);
    // ShowHintTextWithStyle for the simulators: the actions are alternatives ("a/b"), the display value is
    // the style (0 switches the hint at once, any other fades it) and a flag other than 0 remembers it.
    void ShowHintTextWithButtons(const std::vector<std::string>& actions, const std::string& text,
                                 const int32_t& display, int32_t flag, float duration);
    void ShowHintPanel(const std::string& action, const std::string& text, const fpVector2& position,
                       bool remember, int32_t style, int32_t mode, float duration);
    // The simulators' hint lists, handed on as they are: a caller that sends an equal list every frame
    // keeps it shown at no cost.
    void ShowButtonHints(const std::vector<ButtonHint>& hints, int32_t mode, int32_t style);
    void ShowButtonHintsAt(const std::vector<ButtonHint>& hints, const fpVector2& position, int32_t style);
    void ShowControlHints(const std::vector<ButtonHint>& hints);
    // Each hint at its own position.
    void ShowActionHints(const std::vector<ButtonHint>& hints, int32_t style);

    // Banners by id; title and text are shown as they are.
    void ShowBanner(const std::string& id, const std::string& title, const std::string& text);
    void HideBanner(const std::string& id);
    void ClearBanners();
    bool IsBannerActive(const std::string& id) const;

    // The tactics screen, its turn banner, action bar and crew bar.
    // Empty lets the turn banner leave.
    void SetTurnText(const std::string& faction);
    void FlashCrewName();
    void FlashActionDescription();
    void RefreshActions(bool resetHighlight);
    // False when no icon shows that action.
    bool AddActionIconEffect(const std::string& action, const std::string& effect, bool force);
    // True when an entry of that action was chosen.
    bool SelectAction(const std::string& action);
    void SetActionBarEntryToggled(bool toggled);
    void SetOnCrewSelected(CrewSelectedCallback callback);
    // Also the tactics screen's activate button.
    void SetOnActionChosen(ActionChosenCallback callback);
    // The action bar's cancel of the selected action.
    void SetOnActionSelectionChanged(ActionSelectionCallback callback);
    // The action bar's confirm of the highlighted action.
    void SetOnActionHover(ActionHoverCallback callback);

    // The talk screen.
    void SetOnTalkAdvance(std::function<bool(int32_t)> callback);
    // After a second skip within 3 s.
    void SetOnTalkSkip(std::function<void()> callback);
    void ResetTalk();
    // A line is being typed out.
    bool IsTalkTyping() const;

    // The minimap: shown and not on the second screen; in its compact view; expanded; dragged.
    bool IsMiniMapAvailable() const;
    bool IsMiniMapCompact() const;
    bool IsMiniMapOpen() const;
    bool IsMiniMapPanning() const;

    void ShowInfoCards(const std::string& setName);
    bool IsInfoCardOpen() const;

    // Modal menus, each filling its slot; an open menu there is finished first.
    void OpenLootMenu(std::shared_ptr<const LootList> loot, std::function<void()> onClosed);
    void OpenMissionSummary(const MissionSummaryValues& values, std::function<void()> onClosed);
    void OpenExperienceMenu(int32_t objectiveExperience, int32_t lootExperience, int32_t difficultyBonus,
                            std::function<void()> onClosed);
    void OpenLoadoutMenu(int32_t rowCount, std::function<void()> onConfirmed,
                         std::function<void()> onCancelled);
    // Its difficulty button opens the difficulty menu and, once one is chosen, shows it on the objectives.
    void OpenObjectivesMenu(std::function<void()> onAccept, std::function<void()> onCancel);
    // cancelAllowed off: the choice of a new campaign. onChosen runs once a difficulty was stored.
    void OpenDifficultyMenu(bool cancelAllowed, std::function<void()> onChosen);
    void CloseDifficultyMenu();
    // Closes the difficulty menu; a known name becomes the campaign's difficulty, and the lowest
    // difficulty index keeps the lower of the two; then onChosen runs. An empty or unknown name stores
    // nothing and runs nothing.
    void OnDifficultyChosen(const std::string& name, const std::function<void()>& onChosen);
    // The list of all items, for the loot flow when the items exceed the room.
    void OpenInventory(std::function<void()> onClosed);
    // 1: take the offer, 0: not.
    void OpenBuyMenu(const_string_ref offer, const std::string& genericHeaderId, const std::string& header,
                     const std::string& description, const std::string& reason,
                     std::function<void(int32_t)> onResult);

    // The parts, for the game's tests and the HUD's; null before CreateScreens.
    TacticsUI* GetTacticsUI() const { return m_tactics.get(); }
    StatusUI* GetStatusUI() const { return m_status.get(); }
    ButtonsUI* GetButtonsUI() const { return m_buttons.get(); }
    AlarmUI* GetAlarmUI() const { return m_alarm.get(); }
    TalkUI* GetTalkUI() const { return m_talk.get(); }
    SpaceMenu* GetSpaceMenu() const { return m_spaceMenu.get(); }
    InfoCardMenu* GetInfoCardMenu() const { return m_infoCards.get(); }
    PopupMenu* GetPopupMenu() const { return m_popups.get(); }
    BannerQueue* GetBanners() const { return m_banners.get(); }
    const ModalSlots& GetSlots() const { return m_slots; }
    // Tests fill the slots with menus of their own.
    ModalSlots& GetSlots() { return m_slots; }
    // The hint list the hint operations built last.
    const std::vector<ButtonHint>& GetHints() const { return m_hints; }

    // The debug toggles "hideUI" (the tactics, alarm and status screens are not drawn) and "hideHelp" (the
    // hints are not drawn). Both start off.
    bool debugHideUI = false;
    bool debugHideHelp = false;

private:
    bool IsPopupShowing() const;
    bool HasPendingSequence(std::string_view kind) const;
    // Input to a slot's menu, held while it runs.
    bool OfferInput(ModalSlot slot, UserInput& input);
    bool OfferScreenInputs(UserInput& input);
    void OpenItemsMenu();
    void OpenOptionsMenu();
    void OpenInventoryList(int32_t mode, int32_t openingContext, std::function<void()> onClosed);
    void UpdateScreens(const UpdateInfo& frame);
    void UpdateMoney(float dt);
    void UpdateFade(float dt);
    void UpdateModals(const UpdateInfo& frame);
    void OnSlotEmptied(ModalSlot slot);
    void DrawScreens(DrawContext& context);
    void DrawModal(DrawContext& context);
    void DrawBlur(DrawContext& context);
    // Hands the minimap the frame's hold flags.
    void HoldMiniMap();

    SystemComponents& m_context;
    World& m_world;
    std::vector<Event<>::ConnectionHandle> m_connections;
    std::unique_ptr<GameUIComponents> m_components;
    std::shared_ptr<SpaceMenu> m_spaceMenu;
    std::shared_ptr<TacticsUI> m_tactics;
    std::shared_ptr<ButtonsUI> m_buttons;
    std::shared_ptr<AlarmUI> m_alarm;
    std::shared_ptr<TalkUI> m_talk;
    std::shared_ptr<StatusUI> m_status;
    std::shared_ptr<PopupMenu> m_popups;
    std::shared_ptr<InfoCardMenu> m_infoCards;
    ModalSlots m_slots;
    std::unique_ptr<BannerQueue> m_banners;
    std::vector<ButtonHint> m_hints;
    Texture m_bottomBackground;
    bool m_blurRequested = false;
    // Keeps the blur above the modal menus until the popup's linger ends.
    bool m_blurAboveModals = false;
    float m_popupLinger = 0.0f;
    // Seconds towards the next step of the money count; below 0 until the first update.
    float m_moneyAccumulator = -1.0f;
    // Set while a ship docks; see ComputeMiniMapHold.
    bool m_miniMapLatch = false;
};

} // namespace vek
