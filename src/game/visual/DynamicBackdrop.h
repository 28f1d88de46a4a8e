#pragma once

#include "engine/foundation/math/fpRect.h"

#include <string>

namespace vek {

class AssetHandler;
class RigidCharacterFactory;
struct DrawContext;

// The animated picture behind the battle and the front-end menus. A stand-in until battle rendering lands:
// it keeps the name of the backdrop chosen and draws nothing. Main thread only once built.
class DynamicBackdrop
{
public:
    // forced: shown whatever the player's backdrop setting says.
    DynamicBackdrop(AssetHandler& /*assets*/, RigidCharacterFactory& /*characters*/, bool /*forced*/) {}
    DynamicBackdrop(const DynamicBackdrop&) = delete;
    DynamicBackdrop& operator=(const DynamicBackdrop&) = delete;

    void SetBackdrop(const std::string& name) { m_name = name; }
    const std::string& GetBackdropName() const { return m_name; }
    void SetViewRect(const fpRect& /*rect*/) {}
    void Update(float /*dt*/) {}
    // Behind everything.
    void Draw(DrawContext& /*context*/) {}
    // The bodies in front of the picture, after the caller's camera is set.
    void DrawBodies(DrawContext& /*context*/) {}

private:
    std::string m_name;
};

} // namespace vek
