/*
 * Forwards each registration to the engine's own registries, so the start-up code can be written
 * against the abstract GameTypeRegistrar and be handed a different one.
 */
#include "game/session/game/GameTypeRegistrar.h"

namespace vek {
namespace {

class EngineRegistries final : public GameTypeRegistrar
{
public:
    void AddState(int32_t id, System::StateFactory factory) override { System::RegisterState(id, std::move(factory)); }
    void AddWidgetType(const std::string& typeName, MenuItemFactory::Creator creator) override
    {
        MenuItemFactory::Register(typeName, creator);
    }
    void AddAssetType(std::type_index type, const char* typeName, AssetTypeRegistry::Factory factory) override
    {
        AssetTypeRegistry::Instance().Register(type, typeName, std::move(factory));
    }
    // The name is of use only to a registrar that records its steps.
    void Run(const char*, void (*step)()) override { step(); }
};

} // namespace

GameTypeRegistrar& EngineRegistrar()
{
    static EngineRegistries registries;
    return registries;
}

} // namespace vek
