#pragma once

#include <memory>

namespace vek {

class AssetHandler;
class DebugDraw;
class Font;

// The battle's debug shapes, in world pixels, drawn over the battle on screen 0. Made and released on the
// main thread with the game's graphics.
void CreateWorldDebugDraw(AssetHandler* assets, std::shared_ptr<const Font> font);
void ReleaseWorldDebugDraw();
// Null before it is made.
DebugDraw* GetWorldDebugDraw();

} // namespace vek
