#pragma once

#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/containers/RecordArena.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace vek {

// The table of one definition kind T (derived from DefinitionBase and copyable). Declared once per kind as
// a static object: DefinitionTable<AIDefinition> table("AIDefinitions", "AI", "Name", "Definitions/ai.xml",
// 3).
template <class T> class DefinitionTable : public DefinitionTableBase
{
    static_assert(std::is_base_of_v<DefinitionBase, T>);

public:
    using DefinitionTableBase::DefinitionTableBase;

    // The concrete record of that name, or null. Records live for the whole run; the name is not interned.
    std::shared_ptr<T> Find(std::string_view name) const { return Shared(FindConcrete(name)); }
    // An interned name is found by its address, without reading its characters.
    std::shared_ptr<T> Find(const_string_ref name) const { return Shared(FindConcrete(name)); }
    std::shared_ptr<T> Find(const char* name) const { return Find(std::string_view(name)); }
    std::shared_ptr<T> Find(const std::string& name) const { return Find(std::string_view(name)); }
    // The same records without a reference count change, for lookups on hot paths.
    const T* FindRecord(std::string_view name) const { return Record(FindConcrete(name)); }
    const T* FindRecord(const_string_ref name) const
    {
        return static_cast<const T*>(FindConcreteRecord(name));
    }
    const T* FindRecord(const char* name) const { return FindRecord(std::string_view(name)); }
    const T* FindRecord(const std::string& name) const { return FindRecord(std::string_view(name)); }

    // The record at that position of the load order; the index must be below GetCount().
    std::shared_ptr<T> GetAt(size_t index) const
    {
        return std::static_pointer_cast<T>(GetDefinitions()[index]);
    }

    // Records come from the arena: a file's rows lie together and cost no call into the heap each.
    std::shared_ptr<DefinitionBase> Create(const DefinitionBase* templateRecord) const override
    {
        if (templateRecord)
            return std::allocate_shared<T>(RecordAllocator<T>(), static_cast<const T&>(*templateRecord));
        return std::allocate_shared<T>(RecordAllocator<T>());
    }

private:
    static std::shared_ptr<T> Shared(const std::shared_ptr<DefinitionBase>* record)
    {
        return record ? std::static_pointer_cast<T>(*record) : nullptr;
    }
    static const T* Record(const std::shared_ptr<DefinitionBase>* record)
    {
        return record ? static_cast<const T*>(record->get()) : nullptr;
    }
};

} // namespace vek
