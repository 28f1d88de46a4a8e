#pragma once

#include "engine/foundation/DefinitionBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vek {

// The records of one definition table by name, concrete and abstract alike. Open addressing over 32-bit
// hashes: adding a record allocates nothing but an occasional larger table, and names are compared only
// where hashes agree. Looked up by characters, so a name no record has is never interned.
class DefinitionNameIndex
{
public:
    // The stored record; null, dropping the record, when one of the same name is there already. Taking the
    // pointer over spares each row of the loader a reference count change.
    const std::shared_ptr<DefinitionBase>* Insert(std::shared_ptr<DefinitionBase> record);
    // The record of that name, or null; valid until the next Insert.
    const std::shared_ptr<DefinitionBase>* Find(std::string_view name) const;

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    struct Slot
    {
        uint32_t hash = 0;
        uint32_t record = kEmpty;
    };

    // The slot holding the name, else the empty slot that ends its run.
    size_t Locate(std::string_view name, uint32_t hash) const;
    void Grow();

    std::vector<Slot> m_slots;
    std::vector<std::shared_ptr<DefinitionBase>> m_records;
    // The records' names, beside them so that a probe neither reads the record nor measures its name.
    std::vector<std::string_view> m_names;
};

} // namespace vek
