/*
 * Maps asset types to factories and names to types, so that a type written as text in a definition
 * can be turned into an object. FindType gives the type identity for a name, and Create runs the
 * factory stored for that identity.
 */
#include "engine/runtime/assets/AssetTypeRegistry.h"

namespace vek {

AssetTypeRegistry& AssetTypeRegistry::Instance()
{
    // Allocated and not deleted, so it stays usable while other static objects are destroyed at
    // exit.
    static AssetTypeRegistry* registry = new AssetTypeRegistry;
    return *registry;
}

bool AssetTypeRegistry::Register(std::type_index type, const char* typeName, Factory factory)
{
    // Both maps are checked before either is written, so a rejected call leaves no half
    // registration.
    if (m_byType.count(type) != 0 || m_byName.count(typeName) != 0)
        return false;
    m_byType.emplace(type, Entry{typeName, std::move(factory)});
    m_byName.emplace(typeName, type);
    return true;
}

std::shared_ptr<Asset> AssetTypeRegistry::Create(std::type_index type) const
{
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.factory();
}

std::optional<std::type_index> AssetTypeRegistry::FindType(std::string_view typeName) const
{
    const auto it = m_byName.find(typeName);
    if (it == m_byName.end())
        return std::nullopt;
    return it->second;
}

const char* AssetTypeRegistry::FindTypeName(std::type_index type) const
{
    const auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.typeName;
}

} // namespace vek
