/*
 * Builds the engine's services in dependency order and takes them down again, with SystemVariables
 * owning what is made. PreInit comes first, because the log and the main-thread identity must
 * exist before anything reports an error; CreateSubsystems then makes queues, settings, assets,
 * sound, definitions, fonts and the debug and game parts. Many services keep plain pointers to
 * earlier ones, so a step moved up would find a null pointer. TearDownSubsystems releases the
 * borrowers before the font registry and the asset handler they draw on.
 */
#include "engine/runtime/system/SystemStartup.h"

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/PlatformServices.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/text/TextIndicatorFactory.h"
#include "engine/runtime/debug/DebugDraw.h"
#include "engine/runtime/debug/DebugOption.h"
#include "engine/runtime/debug/PerformanceOverlay.h"
#include "engine/runtime/popups/NotificationQueue.h"
#include "engine/runtime/progress/AchievementProgress.h"
#include "engine/runtime/progress/LeaderboardSystem.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/work/WorkQueues.h"

#include <boost/format.hpp>

#include <optional>

namespace vek::System {
namespace {

// The quad batch's capacity in quads.
constexpr int32_t kQuadBatchCapacity = 2047;
constexpr int kEngineDefinitionStage = 0;
constexpr int kGameDefinitionStage = 1;

void AddLogListeners(detail::SystemVariables& v)
{
    LogHandler* log = LogHandler::Instance();
    if (!log)
        return;
    const boost::format messageOnly("%1%");
    // The ids are kept so that the teardown can remove these listeners; without that, a second
    // start-up would add another pair and handle each message twice.
    v.logListenerIds.push_back(
        log->AddListener(LogChannel::kScreen, LogHandler::kWarning, messageOnly, &System::OnLogMessage));
    v.logListenerIds.push_back(
        log->AddListener(LogChannel::kSystem, LogHandler::kFatal, messageOnly, &System::OnLogMessage));
}

// Stages 0 and 1 load once per process: a later start-up in the same process finds them loaded, so their
// required rows are checked again for requirements declared since.
void LoadEngineDefinitions()
{
    DefinitionTableBase::LoadTablesOnce(kEngineDefinitionStage);
    RequiredDefinition::CheckStage(kEngineDefinitionStage);
}

void LoadGameDefinitions(const GameHooks& hooks)
{
    if (hooks.loadGameDefinitions)
        hooks.loadGameDefinitions();
    // Checked even without a hook, and only after the hook has run, so that rows the game's own
    // tables supply are already there.
    RequiredDefinition::CheckStage(kGameDefinitionStage);
}

void AskProfilesAvailable(const detail::SystemVariables& v)
{
    if (v.gameHooks.profilesAvailable && v.profileList)
        v.gameHooks.profilesAvailable(*v.profileList);
}

void CreateFontsAndComponents(detail::SystemVariables& v)
{
    v.fontRegistry = std::make_unique<FontRegistry>();
    v.fontRegistry->LoadFontList("Fonts", *v.assetHandler);

    // Null when the platform supplies no components; the menu and system components then get a
    // null input handler.
    IInputHandler* input = v.platformComponents ? v.platformComponents->inputHandler.get() : nullptr;
    v.menuComponents = std::make_unique<MenuComponents>(v.assetHandler.get(), input, v.soundPlayer.get(),
                                                        v.fontRegistry.get(), "", "");

    v.systemComponents = std::make_unique<SystemComponents>();
    SystemComponents& components = *v.systemComponents;
    // All of these are borrowed pointers into SystemVariables, which stays the owner. Replacing
    // one of the services later would leave this copy pointing at the old object.
    components.fontRegistry = v.fontRegistry.get();
    components.profileList = v.profileList.get();
    components.inputHandler = input;
    components.soundPlayer = v.soundPlayer.get();
    components.musicPlayers = {v.musicPlayers[0].get(), v.musicPlayers[1].get()};
    components.assetHandler = v.assetHandler.get();
    components.menuComponents = v.menuComponents.get();
    components.debugFont = components.FindFont("debug_small");
}

} // namespace

void PreInit()
{
    // The log and the events live for the whole process; a second start-up in the same process keeps them.
    if (!LogHandler::Instance())
        LogHandler::Create();
    // Must run on the thread that will tick the engine, as later main-thread checks compare
    // against it.
    RecordMainThreadAndCpuCount();
    SystemEvents::Create();
}

void CreateSubsystems()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    CreateWorkQueues();
    AddLogListeners(v);
    DeclareDebugOptions();
    // Returns at once when the platform has already registered the settings; otherwise this is
    // where the store is made.
    RegisterSettings(v.gameHooks);
    if (v.gameHooks.createProfileList)
        v.profileList = v.gameHooks.createProfileList();
    v.assetHandler = std::make_unique<AssetHandler>();
    CreateSoundSystem(v.soundPlayer, v.musicPlayers);
    v.quadBatch = std::make_unique<QuadBatch>(kQuadBatchCapacity);
    v.primitiveBatch = std::make_unique<PrimitiveBatch>();
    LoadEngineDefinitions();
    v.assetHandler->LoadDefinitions();
    CreateFontsAndComponents(v);
    // Dereferences the font registry, so it has to follow CreateFontsAndComponents; the debug font
    // used below comes from there too.
    InitNotifications(v.assetHandler.get(), v.fontRegistry->FindFont("ingame_small"));
    CreateDebugDraws(v.assetHandler.get(), v.systemComponents->debugFont);
    LocalizationHandler::Create().Load("Language");
    InitPerformanceOverlay(v.assetHandler.get(), v.systemComponents->debugFont);
    // A seed from the platform makes the random sequence repeatable from run to run; without one
    // the clock supplies it.
    const std::optional<uint32_t> fixedSeed =
        v.platformComponents ? v.platformComponents->randomSeed : std::nullopt;
    Random::InitGlobal(fixedSeed ? *fixedSeed : Random::SeedFromClock(GetTimeSinceReferenceDate()));
    LoadGameDefinitions(v.gameHooks);
    AskProfilesAvailable(v);
    AchievementProgress::Instance().Init();
    LeaderboardSystem::Instance().Load();
    // Installed once the menu components exist, because CreateIndicator checks for them and fails
    // without them.
    SetTextIndicatorFactory(&CreateIndicator);
}

// Also runs after a start-up that stopped halfway: resetting an empty pointer does nothing, and
// the singletons that are destroyed here are tested first.
void TearDownSubsystems()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    // Goes before everything it points to, and the menu components follow before their fonts,
    // sound and assets.
    v.systemComponents.reset();
    v.menuComponents.reset();
    v.indicators.clear();
    v.quadBatch.reset();
    v.primitiveBatch.reset();
    v.profileList.reset();

    // The game releases its graphics while the sound, settings, fonts and asset handler still
    // exist.
    if (v.gameHooks.shutdownGameGraphics)
        v.gameHooks.shutdownGameGraphics();
    v.soundPlayer.reset();
    v.musicPlayers = {};
    DestroySoundSystem();
    if (SettingsHandler::Instance())
        SettingsHandler::Destroy();
    // Cleared together with the store, so that the next RegisterSettings builds a new one instead
    // of returning early.
    v.settingsRegistered = false;
    if (LocalizationHandler::Instance())
        LocalizationHandler::Destroy();
    ShutdownPerformanceOverlay();
    Random::ShutdownGlobal();
    ReleaseDebugDraws();
    ShutdownNotifications();
    SetTextIndicatorFactory({});

    v.fontRegistry.reset();
    v.assetHandler.reset();
    // The log outlives the engine: it must not call into it any more.
    if (LogHandler* log = LogHandler::Instance()) {
        for (int id : v.logListenerIds)
            log->RemoveListener(id);
    }
    v.logListenerIds.clear();
}

} // namespace vek::System
