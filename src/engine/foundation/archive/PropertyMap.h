#pragma once

#include "engine/foundation/archive/Variant.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vek {

class InputArchive;
class OutputArchive;

// A property name hashed once, for looking the same name up in many maps.
class PropertyName
{
public:
    explicit PropertyName(std::string_view name);

    std::string_view View() const { return m_name; }
    size_t Hash() const { return m_hash; }

    friend bool operator==(const PropertyName& a, std::string_view b) { return a.m_name == b; }

private:
    std::string_view m_name;
    size_t m_hash;
};

// Named, loosely typed values that designers attach to definitions and objects carry into saves. The typed
// getters never fail: a missing property gives the default, an ill-fitting one the conversion's fallback.
class PropertyMap
{
public:
    // Every attribute of every `childName` child of `element`, in document order, as a string value; a
    // later attribute of the same name overwrites the earlier one.
    void ReadXml(const pugi::xml_node& element, const char* childName);

    // Inserts an unset value when the name is absent.
    Variant& GetOrAdd(std::string_view name);
    // Null when absent.
    const Variant* Find(std::string_view name) const;
    const Variant* Find(const PropertyName& name) const;

    // A present value converts whether set or not; only absent names give the default.
    bool GetBool(std::string_view name, bool defaultValue) const;
    int32_t GetInt(std::string_view name, int32_t defaultValue) const;
    float GetFloat(std::string_view name, float defaultValue) const;
    std::string GetString(std::string_view name, const std::string& defaultValue) const;

    size_t Size() const { return m_values.size(); }

    // Calls visit(name, value) for every entry, in no particular order.
    template <typename Visit> void ForEach(Visit&& visit) const
    {
        for (const auto& [name, value] : m_values)
            visit(std::string_view(name), value);
    }

    void Save(OutputArchive& out) const;
    // On failure the map is left partly filled; the caller discards the whole load.
    void Load(InputArchive& in);

private:
    // The engine's text hash, taking views so that lookups build no string.
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view key) const;
        size_t operator()(const PropertyName& key) const { return key.Hash(); }
    };

    std::unordered_map<std::string, Variant, KeyHash, std::equal_to<>> m_values;
};

} // namespace vek
