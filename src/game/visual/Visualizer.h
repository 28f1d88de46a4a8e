#pragma once

#include "engine/runtime/system/UpdateInfo.h"

#include <memory>

namespace vek {

class AssetHandler;
class World;
struct DrawContext;

// The battle renderer. Until battle rendering exists it draws nothing and records what it was handed.
class Visualizer
{
public:
    static std::unique_ptr<Visualizer> Create(AssetHandler* assets, World& world);
    Visualizer(const Visualizer&) = delete;
    Visualizer& operator=(const Visualizer&) = delete;

    void RecreateRenderTargets() {}
    void Update(const UpdateInfo& frame)
    {
        lastFrame = frame;
        ++updateCount;
    }
    // The world pass.
    void Render(DrawContext&) { ++renderCount; }
    // The overlay pass.
    void RenderOverlay(DrawContext&) { ++overlayCount; }

    UpdateInfo lastFrame;
    int updateCount = 0;
    int renderCount = 0;
    int overlayCount = 0;

private:
    Visualizer() = default;
};

} // namespace vek
