/*
 * Keeps named Variant values in a hash map that is filled from XML attributes, single insertions
 * or an archive. Plain text and PropertyName lookups both hash through HashKey, so they reach the
 * same entry. Save and Load must agree on the layout: a version, a count, then each key followed
 * by its value.
 */
#include "engine/foundation/archive/PropertyMap.h"

#include "engine/foundation/archive/InputArchive.h"
#include "engine/foundation/archive/OutputArchive.h"
#include "engine/foundation/text/StringPool.h"

namespace vek {

namespace {

size_t HashKey(std::string_view key)
{
    return static_cast<size_t>(detail::HashText(key.data(), key.size()));
}

} // namespace

// Only a view of the name is kept, so its characters must outlive this object.
PropertyName::PropertyName(std::string_view name) : m_name(name), m_hash(HashKey(name)) {}

size_t PropertyMap::KeyHash::operator()(std::string_view key) const
{
    return HashKey(key);
}

void PropertyMap::ReadXml(const pugi::xml_node& element, const char* childName)
{
    for (const pugi::xml_node child : element.children(childName)) {
        for (const pugi::xml_attribute attribute : child.attributes())
            GetOrAdd(attribute.name()) = Variant(std::string(attribute.value()));
    }
}

Variant& PropertyMap::GetOrAdd(std::string_view name)
{
    auto found = m_values.find(name);
    // The key string is built only for an absent name. The returned reference survives later
    // insertions, since the map does not move its elements when it rehashes.
    if (found == m_values.end())
        found = m_values.emplace(std::string(name), Variant()).first;
    return found->second;
}

const Variant* PropertyMap::Find(std::string_view name) const
{
    return Find(PropertyName(name));
}

const Variant* PropertyMap::Find(const PropertyName& name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

bool PropertyMap::GetBool(std::string_view name, bool defaultValue) const
{
    const Variant* value = Find(name);
    return value ? value->AsBool() : defaultValue;
}

int32_t PropertyMap::GetInt(std::string_view name, int32_t defaultValue) const
{
    const Variant* value = Find(name);
    return value ? value->AsInt() : defaultValue;
}

float PropertyMap::GetFloat(std::string_view name, float defaultValue) const
{
    const Variant* value = Find(name);
    return value ? value->AsFloat() : defaultValue;
}

std::string PropertyMap::GetString(std::string_view name, const std::string& defaultValue) const
{
    const Variant* value = Find(name);
    return value ? value->AsString() : defaultValue;
}

void PropertyMap::Save(OutputArchive& out) const
{
    // The version; Load refuses anything above 0.
    out.WriteVarint(0);
    out.WriteMap(
        m_values, [](OutputArchive& o, const std::string& key) { o.WriteString(key); },
        [](OutputArchive& o, const Variant& value) { value.Save(o); });
}

void PropertyMap::Load(InputArchive& in)
{
    in.ReadVersion(0);
    // ReadMap clears the map first and throws on a repeated key, so loading replaces the old
    // entries and never merges with them.
    in.ReadMap(
        m_values, [](InputArchive& i) { return i.ReadString(); },
        [](InputArchive& i) {
            Variant value;
            value.Load(i);
            return value;
        });
}

} // namespace vek
