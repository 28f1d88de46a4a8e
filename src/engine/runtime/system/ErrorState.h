#pragma once

#include "engine/runtime/system/StateSurface.h"
#include "engine/runtime/system/SystemMessage.h"

namespace vek {

// Shown after an error: ignores everything, so the screen stays black under the overlays while the message
// stays in the debug-draw log.
class ErrorState final : public StateSurface
{
public:
    explicit ErrorState(System::MessageHandler sendMessage);

    bool HandleInput(UserInput& input) override;

private:
    // Kept as every state keeps it; never used.
    System::MessageHandler m_sendMessage;
};

} // namespace vek
