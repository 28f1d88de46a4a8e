#pragma once

#include "engine/runtime/system/AbstractSurface.h"

namespace vek {

// Base of every application state: a surface covering screen 0 that System creates, calls every frame
// and deletes when it switches states. Main thread only.
class StateSurface : public AbstractSurface
{
public:
    ~StateSurface() override = default;

    // Called before the frame is cleared, ahead of Draw.
    virtual void PreDraw(DrawContext& context);

protected:
    // Throws CheckReleaseError when no screen exists yet.
    StateSurface();
};

} // namespace vek
