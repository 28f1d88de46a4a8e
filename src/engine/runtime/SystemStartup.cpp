#include "engine/runtime/SystemStartup.h"

#include "engine/foundation/LogHandler.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/SystemVariables.h"
#include "engine/runtime/WorkQueues.h"

#include <boost/format.hpp>

namespace vek::System {
namespace {

// The quad batch's capacity in quads.
constexpr int32_t kQuadBatchCapacity = 2047;

} // namespace

void PreInit()
{
    // The log lives for the whole process; a second start-up in the same process keeps it.
    if (!LogHandler::Instance())
        LogHandler::Create();
    RecordMainThreadAndCpuCount();
}

void CreateSubsystems()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    CreateWorkQueues();
    if (LogHandler* log = LogHandler::Instance()) {
        const boost::format messageOnly("%1%");
        v.logListenerIds.push_back(
            log->AddListener(LogChannel::kScreen, LogHandler::kWarning, messageOnly, &System::OnLogMessage));
        v.logListenerIds.push_back(
            log->AddListener(LogChannel::kSystem, LogHandler::kFatal, messageOnly, &System::OnLogMessage));
    }
    // The alert colours, debug options, settings and profile list go here.
    v.assetHandler = std::make_unique<AssetHandler>();
    // Then the sound system.
    v.quadBatch = std::make_unique<QuadBatch>(kQuadBatchCapacity);
    v.primitiveBatch = std::make_unique<PrimitiveBatch>();
    // Then the stage-0 definitions, the font registry and the menu components.
    v.systemComponents = std::make_unique<SystemComponents>();
    v.systemComponents->assetHandler = v.assetHandler.get();
    if (v.platformComponents)
        v.systemComponents->inputHandler = v.platformComponents->inputHandler.get();
    // Then notifications, debug draws, localization, the performance overlay, the random seed, the
    // stage-1 definitions, achievements, leaderboards and the indicator factory.
}

void TearDownSubsystems()
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    v.systemComponents.reset();
    v.quadBatch.reset();
    v.primitiveBatch.reset();
    // The remaining services go here, in their order, then the asset cache last.
    v.assetHandler.reset();
    // The log outlives the engine: it must not call into it any more.
    if (LogHandler* log = LogHandler::Instance()) {
        for (int id : v.logListenerIds)
            log->RemoveListener(id);
    }
    v.logListenerIds.clear();
}

} // namespace vek::System
