#pragma once

namespace vek {

class AssetHandler;
class IInputHandler;

// The engine services every state, menu and the game receive. Owns nothing; the services outlive every
// state. Each service joins the bundle as it comes to exist.
struct SystemComponents
{
    virtual ~SystemComponents() = default;

    IInputHandler* inputHandler = nullptr;
    AssetHandler* assetHandler = nullptr;
};

} // namespace vek
