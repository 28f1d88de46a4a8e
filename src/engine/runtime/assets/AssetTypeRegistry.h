#pragma once

#include "engine/runtime/assets/Asset.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace vek {

// The asset types by type identity and by type name. Filled during engine start-up, before any asset is
// requested, and only read afterwards; it has no lock.
class AssetTypeRegistry
{
public:
    using Factory = std::function<std::shared_ptr<Asset>()>;

    // Created on first use, never destroyed before exit.
    static AssetTypeRegistry& Instance();

    // A type or a name already present keeps its first registration; returns whether this one was added.
    // The name must outlive the registry (a literal).
    bool Register(std::type_index type, const char* typeName, Factory factory);

    // A new object of the type, or null when the type is not registered.
    std::shared_ptr<Asset> Create(std::type_index type) const;
    std::optional<std::type_index> FindType(std::string_view typeName) const;
    // Null when the type is not registered.
    const char* FindTypeName(std::type_index type) const;

private:
    struct Entry
    {
        const char* typeName;
        Factory factory;
    };

    std::unordered_map<std::type_index, Entry> m_byType;
    std::unordered_map<std::string_view, std::type_index> m_byName;
};

template <class T> bool RegisterAssetType(const char* typeName)
{
    return AssetTypeRegistry::Instance().Register(typeid(T), typeName, [] { return std::make_shared<T>(); });
}

} // namespace vek
