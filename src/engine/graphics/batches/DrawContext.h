#pragma once

#include "engine/graphics/view/Screen.h"

#include <cstdint>

namespace vek {

class PrimitiveBatch;
class QuadBatch;

// What every draw of one screen is handed.
struct DrawContext
{
    int32_t screenIndex = 0;
    // Seconds; System scales it by the time switches before handing the context on.
    float frameTime = 0.0f;
    // Filled in by System; not owned.
    QuadBatch* quadBatch = nullptr;
    PrimitiveBatch* primitiveBatch = nullptr;

    const Screen& GetScreen() const { return Screen::Get(screenIndex); }
};

} // namespace vek
