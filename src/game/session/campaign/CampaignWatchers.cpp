/*
 * Polls the world's first unfinished sequence and drives the two endings of a campaign from it.
 * Each updater returns at once unless that entry is of its kind, then advances the entry's State
 * and Elapsed, which hold the progress between calls. The end-game entry fires once after its
 * duration. The new-game-plus entry walks through NewGamePlusState, with
 * OnNewGamePlusDifficultyChosen supplying the one step that the updater doesn't take itself.
 */
#include "game/session/campaign/CampaignWatchers.h"

#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/session/campaign/CampaignHost.h"
#include "game/session/game/GameSession.h"
#include "game/session/campaign/Persistent.h"
#include "game/world/World.h"

namespace vek {
namespace {

constexpr const char* kEndGameKind = "endGame";
constexpr const char* kNewGamePlusKind = "newGamePlus";
constexpr int kFinaleSaveLevel = 3;
constexpr int kMenusSystemState = 4;
constexpr float kNoTimeLimit = -1.0f;
constexpr float kRestartDelay = 1.0f;

enum NewGamePlusState : int32_t
{
    kShowPopup = 0,
    kAwaitPopupClosed = 1,
    kAwaitDifficulty = 2,
    kFadeOut = 3,
    kRestart = 4,
};

// Only the first unfinished entry is ever watched, so a later entry waits for the ones before it.
Sequence* FirstUnfinishedOfKind(const World& world, const char* kind)
{
    Sequence* first = world.FirstUnfinishedSequence();
    return first && first->GetTypeName() == kind ? first : nullptr;
}

void RequestFinale()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    if (!settings)
        return;
    settings->Set("Cutscene.Name", Variant("Finale"));
    settings->Set("Cutscene.SystemState", Variant(kMenusSystemState));
    settings->Set("Menus.EndGame", Variant(1));
}

} // namespace

void UpdateEndGameSequence(World& world, CampaignHost& host, float frameTime)
{
    Sequence* sequence = FirstUnfinishedOfKind(world, kEndGameKind);
    if (!sequence || sequence->State != 0)
        return;
    sequence->Elapsed += frameTime;
    if (sequence->Elapsed < sequence->Duration)
        return;
    // State 1 makes the check at the top return on later calls, so the save and the finale are
    // requested once per entry.
    sequence->State = 1;
    world.GetSession().locationText.clear();
    host.RequestSave(kFinaleSaveLevel);
    RequestFinale();
    host.RaiseFinale();
}

void UpdateNewGamePlusSequence(World& world, CampaignHost& host, float frameTime)
{
    Sequence* sequence = FirstUnfinishedOfKind(world, kNewGamePlusKind);
    if (!sequence)
        return;
    switch (sequence->State) {
    case kShowPopup:
        ShowPopupOk(LocalizationHandler::LineOrKey("popup_new_game_plus_pre_difficulty_title"),
                    LocalizationHandler::LineOrKey("popup_new_game_plus_pre_difficulty_text"), kNoTimeLimit);
        sequence->State = kAwaitPopupClosed;
        break;
    case kAwaitPopupClosed:
        if (HasPopup())
            break;
        // The callback captures the world and looks the entry up again when it runs, so no
        // Sequence pointer has to stay valid while the menu is open. The world must outlive the
        // menu, and the host must not run the callback inside this call, as the assignment below
        // would overwrite kFadeOut.
        host.OpenDifficultyMenu([&world] { OnNewGamePlusDifficultyChosen(world); });
        sequence->State = kAwaitDifficulty;
        break;
    case kFadeOut:
        // Elapsed gathers time in this state alone, so the popup and the menu don't count: a
        // Duration of 2 restarts once 3 seconds have built up.
        sequence->Elapsed += frameTime;
        if (sequence->Elapsed >= sequence->Duration + kRestartDelay)
            sequence->State = kRestart;
        break;
    case kRestart: {
        // The flags go in before the restart is raised because StartNewGame reads
        // NewCampaignPending and NewGamePlus to decide on swapping the record.
        Persistent& persistent = world.GetSession().GetPersistent();
        persistent.TutorialSkipped = true;
        persistent.NewCampaignPending = true;
        persistent.NewGamePlus = true;
        host.RaiseRestartGame();
        break;
    }
    // kAwaitDifficulty lands here and idles until the menu's answer moves the entry on.
    default:
        break;
    }
}

void OnNewGamePlusDifficultyChosen(World& world)
{
    // The answer is dropped when the first unfinished entry is no longer a new-game-plus one.
    if (Sequence* sequence = FirstUnfinishedOfKind(world, kNewGamePlusKind))
        sequence->State = kFadeOut;
}

} // namespace vek
