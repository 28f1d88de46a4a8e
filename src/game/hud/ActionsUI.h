#pragma once

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/math/fpRect.h"
#include "engine/ui/menus/MenuItem.h"
#include "game/actions/Action.h"
#include "game/hud/ActionBarCallbacks.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vek {

class ActionDefinition;
class ActionIcon;
class Actor;
class BracketIndicator;
class Font;
class Frame;
class IndicatorBar;
class Label;
class ParticleManager;
class World;
struct GameUIComponents;

// The layout part "actionsui": the battle's action bar. It shows an icon per action of the current crew
// member, lets the player choose, confirm and cancel them by touch, keys or pad, drives the main, pause and
// cancel buttons of the tactics screen's indicator bar and describes the highlighted action in the
// description panel. It never runs an action itself: the choices leave through the three callbacks.
class ActionsUI final : public MenuItem
{
public:
    struct ActionEntry
    {
        ActionPtr action;
        ActionIcon* icon = nullptr;
        // The load order of the action's definition.
        int32_t sortKey = 0;
    };
    // The main button of the indicator bar reads as the guard, the walk's confirmation or the highlighted
    // action's verb.
    enum MainEntryMode : int
    {
        kMainGuard = 0,
        kMainMove = 1,
        kMainAction = 2,
    };

    ActionsUI(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node);
    ~ActionsUI() override;

    // The tactics screen hands over its indicator bar and description panel; either may be null.
    void AttachWidgets(IndicatorBar* bar, MenuItem* descriptionPanel);
    void SetLayout(const fpRect& avoidArea, float scale);

    // The icons are built anew at the next update.
    void Refresh(bool resetHighlight);
    bool SelectActionByName(const std::string& name);
    bool PlayIconEffect(const char* actionName, const char* effectName, bool force);
    void SetActionEntryToggled(bool toggled);
    // The description fades in again.
    void FlashActionDescription() { m_descriptionFade = 0.0f; }
    fpRect GetIconsBounds() const;
    // How far the icon row reaches beyond its design height at the layout's scale.
    float GetHeightAdjustment() const { return m_heightAdjustment; }
    void DrawDescriptionFrame(DrawContext& context);

    bool ChooseEntry(const ActionEntry& entry);
    void ActivateHighlighted();
    void Cancel();
    void SelectRelative(int step);
    void ResetHighlight();

    bool HandleInput(UserInput& input) override;
    void Update(const UpdateInfo& info) override;
    void Draw(DrawContext& context) override;

    ActionChosenCallback selectCallback;
    ActionSelectionCallback cancelCallback;
    ActionHoverCallback confirmCallback;

    const std::vector<ActionEntry>& GetEntries() const { return m_entries; }
    int GetHighlighted() const { return m_highlighted; }
    int GetMainEntryMode() const { return m_mainMode; }
    bool IsBlocked() const { return m_blocked; }
    bool IsLocked() const { return m_locked; }
    bool IsBarHidden() const { return m_hidden; }
    bool IsBracketHidden() const { return m_bracketHidden; }
    BracketIndicator* GetBracketIndicator() const { return m_bracket; }
    // The indicator-bar entries: -1 when there is none.
    int GetCancelEntryIndex() const { return m_cancelIndex; }
    int GetPauseEntryIndex() const { return m_pauseIndex; }
    int GetMainEntryIndex() const { return m_mainIndex; }
    float GetDescriptionHeight() const { return m_descriptionHeight; }
    float GetDescriptionOffset() const { return m_descriptionOffset; }

    // Fills the detail columns with the attack's base damage, its critical bonus, the modifiers shown on
    // their own lines and the ammunition left, and the total below them.
    void ShowDamageDetails(const Actor& actor, const char* attack);
    // The charges built up and the steps they reach, the current one marked.
    void ShowChargeDetails(const Actor& actor);

    // The names column's padding that puts a value on the last line of its name: one newline per extra
    // line the text needs at that width; at most eight, none without a font or width.
    static std::string MakeWrapPadding(const Font* font, const std::string& text, float width);

private:
    struct DescriptionWidgets
    {
        MenuItem* panel = nullptr;
        Label* header = nullptr;
        Label* text = nullptr;
        MenuItem* details = nullptr;
        Label* detailNames = nullptr;
        Label* detailValues = nullptr;
        MenuItem* divider = nullptr;
        MenuItem* total = nullptr;
        Label* totalName = nullptr;
        Label* totalValue = nullptr;
    };

    GameUIComponents* Game() const { return m_game; }
    Actor* FindCurrentActor() const;
    bool IsPlayerTurn() const;
    bool IsTactics() const;
    bool IsSequencePending() const;
    bool HasHighlight() const
    {
        return m_highlighted >= 0 && m_highlighted < static_cast<int>(m_entries.size());
    }
    void OnGameStateChanged();
    void UpdateVisibility(const Actor* actor);
    void UpdateIndicatorBar(const Actor* actor);
    void UpdateCancelEntry(const Actor* actor);
    void UpdateMainEntry(const Actor& actor);
    bool SyncEntries(Actor& actor);
    bool SyncEntry(Actor& actor, const ActionPtr& action, int32_t sortKey, bool frozen);
    void AddEntry(Actor& actor, const ActionPtr& action, int32_t sortKey, bool frozen);
    void RemoveEntry(size_t index);
    void Layout();
    void OnEntryPressed(const ActionEntry& entry);
    void OnEntryChosen(uint32_t actionId);
    void OnActivatePressed();
    void OnPausePressed();
    void OnEndTurnPressed();
    void OnEndTurnReleased();
    Action* FindGuard(const Actor& actor) const;
    bool IsGuardAvailable(const Actor& actor) const { return FindGuard(actor) != nullptr; }
    bool HandleSelectionInput(UserInput& input);
    bool HandleHotKeys(UserInput& input, const Actor& actor);
    void SetMainEntry(int mode, const std::string& textId, const std::string& action);

    void UpdateDescription(bool show, float dt);
    bool FadeDescription(bool visible, float dt);
    void PlaceHeader(const ActionDefinition& definition);
    // The text's height.
    float PlaceText(const Actor& actor, const Action& action, bool hasHeader);
    void PlaceDetails(const Actor* actor, const Action* action, float textHeight);

    GameUIComponents* m_game = nullptr;
    Event<>::ConnectionHandle m_stateConnection;
    std::shared_ptr<ParticleManager> m_particles;
    float m_scale = 1.0f;
    fpRect m_avoidArea;
    bool m_blocked = false;
    bool m_locked = false;
    bool m_rebuild = true;
    bool m_resetHighlight = true;
    bool m_chargeDamage = false;
    bool m_chargeHeal = false;
    bool m_hidden = true;
    bool m_bracketHidden = false;
    bool m_toggleMode = false;
    int m_highlighted = -1;
    int m_mainShown = -1;
    int m_mainMode = kMainAction;
    uint32_t m_actorId = 0;
    std::vector<ActionEntry> m_entries;
    float m_heightAdjustment = 0.0f;
    float m_descriptionOffset = 0.0f;
    float m_descriptionHeight = 0.0f;
    float m_descriptionFade = 0.0f;
    // The text's height when the detail panels were last placed under it.
    float m_detailTextHeight = 0.0f;
    BracketIndicator* m_bracket = nullptr;
    DescriptionWidgets m_description;
    IndicatorBar* m_bar = nullptr;
    std::shared_ptr<Frame> m_frame;
    int m_cancelIndex = -1;
    int m_pauseIndex = -1;
    int m_mainIndex = 0;
};

} // namespace vek
