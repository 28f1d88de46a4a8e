/*
 * Keeps one process-wide debug drawer in a function-local slot that starts empty; creating again
 * destroys the earlier drawer, and releasing an empty slot does nothing.
 */
#include "game/session/game/WorldDebugDraw.h"

#include "engine/runtime/debug/DebugDraw.h"

namespace vek {

namespace {

std::unique_ptr<DebugDraw>& WorldDebugDrawSlot()
{
    static std::unique_ptr<DebugDraw> draw;
    return draw;
}

} // namespace

void CreateWorldDebugDraw(AssetHandler* assets, std::shared_ptr<const Font> font)
{
    WorldDebugDrawSlot() = std::make_unique<DebugDraw>(assets, std::move(font));
}

void ReleaseWorldDebugDraw()
{
    WorldDebugDrawSlot().reset();
}

DebugDraw* GetWorldDebugDraw()
{
    return WorldDebugDrawSlot().get();
}

} // namespace vek
