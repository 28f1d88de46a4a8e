#include "engine/runtime/work/SettingOnMainThread.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/work/WorkQueues.h"

namespace vek {
namespace {

void Set(const std::string& key, const Variant& value)
{
    if (SettingsHandler* settings = SettingsHandler::Instance())
        settings->Set(key, value);
}

} // namespace

void SetSettingOnMainThread(const std::string& key, const Variant& value)
{
    // Without the queues there is no worker either, so the caller is the only thread.
    PumpedWorkQueue* mainQueue = GetPumpedWorkQueue();
    if (IsMainThread() || !mainQueue)
        Set(key, value);
    else
        mainQueue->Post([key, value] { Set(key, value); });
}

} // namespace vek
