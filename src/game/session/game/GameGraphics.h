#pragma once

#include "engine/graphics/textures/Texture.h"

#include <cstdint>

namespace vek {

class DebugDraw;
class RenderTarget;
struct SystemComponents;

// The game's graphics made once the engine's services exist, kept until the engine shuts down: the
// particle quality that follows "Game.ParticleEffectQualityLevel", the battle's and the space map's debug
// draws, the visualizer's 512 x 256 target, the two 1536 x 768 targets of the mini-map and the environment
// gradient texture. Main thread.
namespace GameGraphics {

constexpr const char* kParticleQualitySetting = "Game.ParticleEffectQualityLevel";

// Replaces whatever an earlier Init made.
void Init(SystemComponents& components);
// Targets and texture first, then the debug draws; the particle quality stops following its setting.
void Shutdown();

} // namespace GameGraphics

// Null outside Init and Shutdown; the world's is GetWorldDebugDraw.
DebugDraw* GetSpaceDebugDraw();
RenderTarget* GetVisualizerRenderTarget();
// index 0 or 1.
RenderTarget* GetLargeRenderTarget(int32_t index);
// Empty outside Init and Shutdown.
const Texture& GetEnvironmentGradientTexture();

} // namespace vek
