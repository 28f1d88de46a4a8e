#pragma once

#include "engine/foundation/math/fpVector2.h"
#include "game/definitions/presentation/TutorialDefinition.h"
#include "game/hud/ButtonsUI.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

class Actor;
class Simulator;
class World;
struct UpdateInfo;

// The battle's teaching aids: one-time tutorial popups through an actor's "actorEffect" step, the
// tutorials' hints and prompts for the input device in use, the control hints of the moment and the hint to
// end the turn.
class TutorialSimulator
{
public:
    TutorialSimulator(Simulator& owner, World& world);

    void Update(const UpdateInfo& frame);
    // Changes nothing: the campaign record keeps no flag that would reset the tutorials here.
    void OnBattleStart() {}
    // Queues the popup on the player's actor once per campaign; false while another popup is pending, for
    // an actor of another faction, or when it is off, unknown or shown before.
    bool ShowPopup(const std::string& name, const Actor& actor);
    // Offers the popups the actor's modifiers name.
    void OnModifierAdded(const Actor& actor);
    // The control hints for the actor whose turn it is, aiming or moving; none on a touch screen. The HUD
    // hears of a changed list only.
    void ShowButtonPrompts();
    void StartTutorial(const std::string& name);
    // The tutorial's prompts at the aim gizmo.
    void StartTutorialStep(const std::string& name);
    void StartTutorialForActor(const std::string& name, fpVector2 position);
    void StartTutorialAtTarget(const std::string& name, fpVector2 position);
    void UpdateEndTurnHint();

    // Whether an active enemy's box overlaps the 30 x 30 box around the actor's aim target point.
    bool IsAimTargetOnEnemy(const Actor& actor) const;
    // Sequences are all done, and it is the player's turn or no battle runs.
    bool IsPromptTime() const;
    // Not new when both the indicator's device and the tutorial are those of the last hint; remembers them.
    bool IsNewHint(int32_t inputFlavor, const std::string& tutorialName);

    const std::vector<ButtonHint>& GetAimingPrompts() const { return m_aimingPrompts; }
    const std::vector<ButtonHint>& GetMovingPrompts() const { return m_movingPrompts; }
    bool IsEndTurnHighlighted() const { return m_endTurnHighlight; }

    // The two debug buttons: tutorials on again with nothing shown, and every popup one after another.
    bool resetRequested = false;
    bool testPopupsRequested = false;

private:
    bool IsActorEffectPending() const;
    Actor* TurnActor() const;
    // Starts the highlight on the action bar; true when the actor has the action and it is available.
    bool HighlightAbility(const std::string& actionName);
    void ResetTutorials();
    void ShowPromptsAround(const std::vector<TutorialDefinition::Indicator>& indicators,
                           const std::string& name, fpVector2 position, bool useHighlights);

    Simulator& m_owner;
    World& m_world;
    int32_t m_hintDevice = -1;
    std::string m_hintName;
    int32_t m_endTurnDevice = -1;
    std::vector<ButtonHint> m_aimingPrompts;
    std::vector<ButtonHint> m_movingPrompts;
    // What went to the HUD last.
    std::vector<ButtonHint> m_shownPrompts;
    bool m_endTurnHighlight = false;
    int32_t m_testIndex = -1;
};

} // namespace vek
