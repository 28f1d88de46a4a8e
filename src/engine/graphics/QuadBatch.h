#pragma once

#include "engine/graphics/Camera.h"

#include <cstdint>

namespace vek {

// Batched textured quads. Until the renderer exists it only keeps its camera. Main thread only.
class QuadBatch
{
public:
    explicit QuadBatch(int32_t capacity) : m_capacity(capacity) {}
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    int32_t GetCapacity() const { return m_capacity; }
    // Set before each draw by System and the debug draw.
    Camera& GetCamera() { return m_camera; }

private:
    int32_t m_capacity;
    Camera m_camera;
};

} // namespace vek
