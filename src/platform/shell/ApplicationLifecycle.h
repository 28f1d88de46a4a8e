#pragma once

#include <cstdint>
#include <vector>

namespace vek {

// The desktop's window changes as the application's lifecycle: a hidden or minimised window stops the
// frame loop, and focus decides whether the application is active. Each change of the active state fires
// its SystemEvents channels once (0 on losing it, 1 then 2 on regaining it), however many window events
// report it. Main thread only.
class ApplicationLifecycle
{
public:
    enum WindowChangeType
    {
        kMinimized,
        kHidden,
        kRestored,
        kShown,
        kFocusLost,
        kFocusGained,
    };

    struct Reaction
    {
        bool loopRunning = true;
        // SystemEvents channels to fire, in order.
        std::vector<int32_t> channels;
        // Fingers down are forgotten, so none is released later.
        bool cancelTouches = false;
    };

    // Logs the platform's signal lines and says what follows.
    Reaction OnWindowChange(WindowChangeType change);

    bool IsLoopRunning() const { return m_loopRunning; }
    bool IsActive() const { return m_active; }

private:
    void Deactivate(Reaction& reaction);
    void Activate(Reaction& reaction);

    bool m_loopRunning = true;
    bool m_active = true;
};

} // namespace vek
