#pragma once

#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/view/Screen.h"

namespace vek::test {

// A draw context for the first screen over fresh batches, whose draws a recording device keeps; the device
// is the installed one while this lives.
struct RecordingDraw
{
    RecordingDraw()
    {
        primitives.SetOrthoCamera(Screen::Get(0));
        context.quadBatch = &quads;
        context.primitiveBatch = &primitives;
    }
    RecordingDraw(const RecordingDraw&) = delete;
    RecordingDraw& operator=(const RecordingDraw&) = delete;

    RecordingDevice device;
    // The batches come after it: they take the installed device when they are made.
    ScopedGraphicsDevice installed{device};
    QuadBatch quads{1024};
    PrimitiveBatch primitives;
    DrawContext context;
};

} // namespace vek::test
