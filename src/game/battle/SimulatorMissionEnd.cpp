// The battle owner's end of a mission: the defeat popup, the mission-fail cost and the restart fade.
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LocalizedFormat.h"
#include "engine/runtime/popups/PopupStack.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "game/battle/Simulator.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/mission/flow/EncounterSimulator.h"
#include "game/session/campaign/Persistent.h"
#include "game/session/game/GameEvents.h"
#include "game/session/game/GameSession.h"
#include "game/world/World.h"

#include <algorithm>

namespace vek {
namespace {

constexpr float kRestartFadeSeconds = 0.3f;
constexpr float kNoTimeLimit = -1.0f;

} // namespace

// Runs two countdowns in turn: the colour fade of a defeat or a departure, then the restart fade
// that ends in RestartGameEvent. A departure starts the second at once, a defeat only when its
// popup closes.
void Simulator::UpdateMissionEnd(float dt)
{
    GameSession& session = m_world.GetSession();
    if (session.colourFadeState == GameSession::kColourFadeDefeat ||
        session.colourFadeState == GameSession::kColourFadeLeave) {
        session.colourFadeRemaining -= dt;
        if (session.colourFadeRemaining <= 0.0f) {
            // Kept aside because the state is overwritten next; setting it to done first makes the
            // code below run once per fade.
            const int32_t ended = session.colourFadeState;
            session.colourFadeState = GameSession::kColourFadeDone;
            session.colourFadeRemaining = 0.0f;
            if (ended == GameSession::kColourFadeDefeat) {
                // The cost is charged before the popup opens, as its text names the amount.
                ShowDefeatPopup(ApplyMissionFailCost());
            } else {
                if (const EncounterDefinition* encounter = m_world.CurrentEncounter.get()) {
                    Persistent& campaign = session.GetPersistent();
                    // Skipping the tutorial marks a new campaign as pending and costs nothing,
                    // because the fail cost sits in the other branch.
                    if (encounter->skipsTutorial) {
                        campaign.TutorialSkipped = true;
                        campaign.NewCampaignPending = true;
                        AchievementProgress::Instance().Unlock("ach_tutorial_skip");
                    } else if (!encounter->canRestart && encounter->missionType == EncounterKind::Zarpo &&
                               !m_world.MissionCompleteFlag) {
                        // The returned cost is dropped, as leaving shows no popup.
                        ApplyMissionFailCost();
                    }
                }
                StartRestartFade();
            }
        }
    }
    // Tested after the colour fade, so a restart fade started above already loses this step's dt:
    // with dt 0.1, 0.3 seconds become 0.2.
    if (session.restartFadeRemaining > 0.0f) {
        session.restartFadeRemaining -= dt;
        if (session.restartFadeRemaining <= 0.0f) {
            // The difficulty is recorded before the event goes out. The remaining time is now zero
            // or less, so the outer test keeps the event from being sent again.
            m_encounters->RecordLowestDifficulty();
            RestartGameEvent.Emit();
        }
    }
}

// Takes the cost from the campaign's money, counts the failure and returns the full cost, even
// when less could be paid: 300 in hand and a cost of 500 leave 0 and return 500.
int32_t Simulator::ApplyMissionFailCost()
{
    GameSession& session = m_world.GetSession();
    Persistent& campaign = session.GetPersistent();
    const int32_t cost = session.GetMoneyKeptOnMissionFail();
    // Subtracted in 64 bits, so extreme values cannot overflow before the clamp.
    const int64_t money = int64_t(campaign.Money) - cost;
    campaign.Money = int32_t(std::clamp<int64_t>(money, 0, Persistent::kMaxMoney));
    ++campaign.MissionsFailed;
    return cost;
}

void Simulator::ShowDefeatPopup(int32_t cost)
{
    std::string text = LocalizationHandler::LineOrKey("popup_confirm_defeat_text");
    // A cost of zero leaves the sentence about money out.
    if (cost > 0)
        text += " " + (LocalizedFormat::FromKey("popup_confirm_defeat_text_cost") % cost).Str();
    const std::shared_ptr<BasicPopup> popup =
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_confirm_defeat_title"), text, kNoTimeLimit);
    // The popup's result is ignored: however it is closed, the restart fade follows.
    m_connections.push_back(popup->ClosedEvent().Connect([this](int) { OnDefeatPopupClosed(); }));
}

void Simulator::OnDefeatPopupClosed()
{
    StartRestartFade();
}

// A remaining time above zero is what sets off the second countdown in UpdateMissionEnd.
void Simulator::StartRestartFade()
{
    GameSession& session = m_world.GetSession();
    session.restartFadeDuration = session.restartFadeRemaining = kRestartFadeSeconds;
}

} // namespace vek
