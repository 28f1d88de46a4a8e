#pragma once

#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/ui/menus/MenuItemFactory.h"

#include <cstdint>
#include <string>
#include <typeindex>

namespace vek {

// Where the game's start-up registration puts its types: the engine's registries, or a test's record of
// the order. Main thread, once at start-up.
class GameTypeRegistrar
{
public:
    virtual ~GameTypeRegistrar() = default;

    virtual void AddState(int32_t id, System::StateFactory factory) = 0;
    virtual void AddWidgetType(const std::string& typeName, MenuItemFactory::Creator creator) = 0;
    // typeName: a literal, as the asset registry keeps it.
    virtual void AddAssetType(std::type_index type, const char* typeName, AssetTypeRegistry::Factory factory) = 0;
    // Another subsystem's own registration step, by its name.
    virtual void Run(const char* stepName, void (*step)()) = 0;

    template <class T> void AddAssetType(const char* typeName)
    {
        AddAssetType(typeid(T), typeName, [] { return std::make_shared<T>(); });
    }
};

// The engine's state registry, widget factory and asset type registry; steps simply run.
GameTypeRegistrar& EngineRegistrar();

} // namespace vek
