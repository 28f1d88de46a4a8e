/*
 * Finds definition records by name through an open-addressed hash table. The slots hold indices
 * into m_records and m_names, which grow in step, and a second table of the same size is keyed by
 * the address of each name's characters. Insert makes room, looks for the name, appends the record
 * and enters it in both tables. Nothing is ever removed, so a probe may stop at the first empty
 * slot.
 */
#include "engine/foundation/DefinitionNameIndex.h"

#include "engine/foundation/CheckReleaseError.h"
#include "engine/foundation/StringPool.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace {

constexpr size_t kMinSlots = 16;

uint32_t HashOf(std::string_view name)
{
    return static_cast<uint32_t>(detail::HashText(name.data(), name.size()) >> 32);
}

} // namespace

const std::shared_ptr<DefinitionBase>* DefinitionNameIndex::Insert(std::shared_ptr<DefinitionBase> record)
{
    // kEmpty marks a free slot, so it can never serve as a record index.
    VEK_CHECK(m_records.size() < kEmpty, "Definition table: too many records");
    // This view is kept in m_names, so the characters must stay in place as long as the index is
    // used.
    const std::string_view name = record->GetName().view();
    const uint32_t hash = HashOf(name);
    // At most half full, so runs stay short and an insert seldom passes a taken slot.
    if (2 * (m_records.size() + 1) > m_slots.size())
        Grow();
    // Must follow Grow, which moves the slots and gives an empty index its first 16. With 8
    // records in 16 slots, 2 * 9 exceeds 16, so the table doubles to 32 first.
    const size_t position = Locate(name, hash);
    if (m_slots[position].record != kEmpty)
        return nullptr;
    const auto index = static_cast<uint32_t>(m_records.size());
    m_slots[position] = {hash, index};
    m_names.push_back(name);
    m_records.push_back(std::move(record));
    // Reads both vectors at this index, so it comes after the two appends.
    AddAddress(index);
    return &m_records.back();
}

const std::shared_ptr<DefinitionBase>* DefinitionNameIndex::Find(std::string_view name) const
{
    // Before the first Insert there are no slots, and Locate would have nothing to probe.
    if (m_slots.empty())
        return nullptr;
    const Slot& slot = m_slots[Locate(name, HashOf(name))];
    return slot.record == kEmpty ? nullptr : &m_records[slot.record];
}

size_t DefinitionNameIndex::Locate(std::string_view name, uint32_t hash) const
{
    // The slot count is 16 doubled some number of times, so the mask acts as a modulo. At least
    // half the slots are empty, which ends the loop.
    const size_t mask = m_slots.size() - 1;
    for (size_t position = hash & mask;; position = (position + 1) & mask) {
        const Slot& slot = m_slots[position];
        if (slot.record == kEmpty || (slot.hash == hash && m_names[slot.record] == name))
            return position;
    }
}

void DefinitionNameIndex::Grow()
{
    const std::vector<Slot> old =
        std::exchange(m_slots, std::vector<Slot>(std::max(kMinSlots, 2 * m_slots.size())));
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record == kEmpty)
            continue;
        // The stored names are already distinct, so the first free slot will do and no text is
        // hashed or compared again.
        size_t position = slot.hash & mask;
        while (m_slots[position].record != kEmpty)
            position = (position + 1) & mask;
        m_slots[position] = slot;
    }
    m_addressSlots.assign(m_slots.size(), {});
    m_addressMask = m_addressSlots.size() - 1;
    for (size_t index = 0; index < m_records.size(); ++index)
        AddAddress(static_cast<uint32_t>(index));
}

void DefinitionNameIndex::AddAddress(uint32_t index)
{
    const DefinitionBase* record = m_records[index].get();
    const char* name = m_names[index].data();
    // The abstract flag is a copy: a change after the insert would show only once Grow rebuilds
    // this table.
    m_addressSlots[LocateAddress(name)] = {name, record, index, record->IsAbstract()};
}

} // namespace vek
