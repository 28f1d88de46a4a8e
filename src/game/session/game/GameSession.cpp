/*
 * Answers questions about the running campaign by looking up names from the shared Persistent
 * record in the definition tables, announces state and space-map changes through events, and
 * writes and reads the session's own part of a save. Lookups run afresh on each call, so a changed
 * or replaced record takes effect at once. A name missing from its table leads to a fallback. Save
 * and Load must agree field by field, since the stream is read in the order it was written.
 */
#include "game/session/game/GameSession.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/runtime/popups/PopupStack.h"
#include "game/definitions/campaign/DifficultyDefinition.h"
#include "game/definitions/presentation/TutorialPopupDefinition.h"
#include "game/session/campaign/Persistent.h"
#include "game/space/TerritoryDefinition.h"

namespace vek {
namespace {

// Save writes this first. A changed layout needs a higher number and a branch in Load, like the
// one for version 0.
constexpr uint32_t kRecordVersion = 1;
// Must stay one above the highest GameState value, or Load turns away a valid state.
constexpr uint8_t kGameStateCount = 3;
constexpr float kNoTimeLimit = -1.0f;

} // namespace

GameSession::GameSession(std::shared_ptr<Persistent> persistent) : m_persistent(std::move(persistent)) {}

void GameSession::SetGameState(GameState state)
{
    if (state == m_gameState)
        return;
    // Stored before the event, so handlers that ask for the state see the new one.
    m_gameState = state;
    gameStateChangedEvent.Emit();
}

void GameSession::EnterSpaceMap()
{
    // Unlike SetGameState, this does not look for a repeat: each call raises the event, even when
    // already on the map.
    m_onSpaceMap = true;
    spaceMapEnteredEvent.Emit();
}

void GameSession::LeaveSpaceMap()
{
    m_onSpaceMap = false;
    spaceMapLeftEvent.Emit();
}

std::shared_ptr<DifficultyDefinition> GameSession::GetDifficulty() const
{
    return DifficultyDefinition::GetTable().Find(m_persistent->Difficulty);
}

int32_t GameSession::GetMoneyKeptOnMissionFail() const
{
    const std::shared_ptr<DifficultyDefinition> difficulty = GetDifficulty();
    if (!difficulty)
        return 0;
    // With 1000 money and a factor of 0.75 this gives 1000 * 0.25 = 250.
    return static_cast<int32_t>(static_cast<float>(m_persistent->Money) *
                                (1.0f - difficulty->GetMissionFailMoneyFactor()));
}

std::string GameSession::GetTerritoryBackdrop() const
{
    const std::shared_ptr<TerritoryDefinition> territory =
        TerritoryDefinition::GetTable().Find(m_persistent->Territory);
    if (!territory || territory->Backdrop.empty())
        return "default";
    return std::string(territory->Backdrop.view());
}

bool GameSession::ShouldShowTutorialPopup(const std::string& name) const
{
    if (m_persistent->TutorialSkipped || !TutorialPopupDefinition::GetTable().Find(name))
        return false;
    return !m_persistent->ShownTutorialPopups.contains(name);
}

void GameSession::MarkTutorialPopupShown(const std::string& name)
{
    m_persistent->ShownTutorialPopups.insert(name);
}

std::shared_ptr<BasicPopup> GameSession::ShowTutorialPopup(const std::string& name)
{
    // Marked before the lookup, so a name without a definition is recorded too.
    // ShouldShowTutorialPopup is not asked here; a caller that wants a popup only once has to ask
    // it first.
    MarkTutorialPopupShown(name);
    const std::shared_ptr<TutorialPopupDefinition> popup = TutorialPopupDefinition::GetTable().Find(name);
    if (!popup)
        return nullptr;
    return ShowPopupOk(LocalizationHandler::LineOrKey(popup->HeaderId),
                       LocalizationHandler::LineOrKey(popup->DescriptionId), kNoTimeLimit);
}

void GameSession::ShowSaveFailedPopup()
{
    ShowPopupOk(LocalizationHandler::LineOrKey("popup_save_failed_title"),
                LocalizationHandler::LineOrKey("popup_save_failed_text"), kNoTimeLimit);
}

void GameSession::ApplyTerritoryToSpaceState(AssetHandler& assets)
{
    if (const std::shared_ptr<TerritoryDefinition> territory =
            TerritoryDefinition::GetTable().Find(m_persistent->Territory))
        spaceMap.Load(std::string(territory->Map.view()), assets);
}

void GameSession::Save(OutputArchive& out) const
{
    out.WriteVarint(kRecordVersion);
    out.WriteShared(pendingTrigger,
                    [](OutputArchive& archive, const EncounterTrigger& trigger) { trigger.Save(archive); });
    playback.Save(out);
    out.WriteRaw(ambientVolume);
    out.WriteByte(static_cast<uint8_t>(m_gameState));
    out.WriteRaw(sessionTime);
}

void GameSession::Load(InputArchive& in)
{
    const uint32_t version = in.ReadVersion(kRecordVersion);
    // Everything is read into locals and assigned only after the last check, which keeps the
    // session whole when a read fails midway.
    std::shared_ptr<EncounterTrigger> trigger;
    in.ReadShared(trigger, [](InputArchive& archive, EncounterTrigger& read) { read.Load(archive); });
    // The old string lies between the trigger and the playback, so it must be consumed here or all
    // that follows is read from the wrong place.
    if (version == 0)
        in.ReadString(); // the location text older saves kept; it never outlives a load
    AmbientPlayback readPlayback;
    readPlayback.Load(in);
    float readVolume = 0.0f;
    in.ReadRaw32(readVolume);
    const uint8_t state = in.ReadByte();
    double readTime = 0.0;
    in.ReadRaw64(readTime);
    InputArchive::Check(state < kGameStateCount, "Invalid GameState");

    pendingTrigger = std::move(trigger);
    playback = readPlayback;
    ambientVolume = readVolume;
    // Set directly and not through SetGameState, so a load raises no gameStateChangedEvent.
    m_gameState = static_cast<GameState>(state);
    sessionTime = readTime;
    locationText.clear();
}

} // namespace vek
