/*
 * Turns window changes into a Reaction for the caller to carry out; it fires no channel itself.
 * Two flags, both true at first, filter out repeated reports.
 */
#include "platform/shell/ApplicationLifecycle.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/runtime/system/SystemEvents.h"

namespace vek {
namespace {

void LogSignal(const char* name)
{
    LogHandler::Log(LogChannel::kSystem, LogHandler::kInfo, std::string("Signal: ") + name);
}

} // namespace

void ApplicationLifecycle::Deactivate(Reaction& reaction)
{
    // Set even when already inactive, so each loss of focus or visibility cancels the touches.
    reaction.cancelTouches = true;
    if (!m_active)
        return;
    m_active = false;
    LogSignal("WillResignActive");
    reaction.channels.push_back(SystemEvents::kWillResignActive);
}

void ApplicationLifecycle::Activate(Reaction& reaction)
{
    // Focus gained while the window is hidden does not activate; the later restore or show does.
    if (m_active || !m_loopRunning)
        return;
    m_active = true;
    LogSignal("DidBecomeActive");
    reaction.channels.push_back(SystemEvents::kDidBecomeActive);
    reaction.channels.push_back(SystemEvents::kDidBecomeActiveLate);
}

ApplicationLifecycle::Reaction ApplicationLifecycle::OnWindowChange(WindowChangeType change)
{
    Reaction reaction;
    switch (change) {
    case kMinimized:
    case kHidden:
        Deactivate(reaction);
        // Minimised and then hidden logs this once, because the first event already stopped the
        // loop.
        if (m_loopRunning)
            LogSignal("DidEnterBackground");
        m_loopRunning = false;
        break;
    case kRestored:
    case kShown:
        if (!m_loopRunning)
            LogSignal("WillEnterForeground");
        // Must precede Activate, which refuses while the loop is stopped.
        m_loopRunning = true;
        Activate(reaction);
        break;
    case kFocusLost:
        Deactivate(reaction);
        break;
    case kFocusGained:
        Activate(reaction);
        break;
    }
    reaction.loopRunning = m_loopRunning;
    return reaction;
}

} // namespace vek
