/*
 * Keeps two open-addressing tables over the same records, one probed by hash and characters, the
 * other by the address of an interned name. Insert fills the name slot at once and the address
 * slot either then or when the outermost deferral ends. Growing rebuilds both tables. No slot is
 * ever emptied singly, so a probe may stop at the first empty one.
 */
#include "engine/foundation/definitions/DefinitionNameIndex.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/text/StringPool.h"

#include <algorithm>
#include <utility>

namespace vek {
namespace {

// A power of two: growth only doubles it, and probes wrap by masking with the slot count less one.
constexpr size_t kMinSlots = 16;

} // namespace

const std::shared_ptr<DefinitionBase>* DefinitionNameIndex::Insert(std::shared_ptr<DefinitionBase> record,
                                                                   const Key& key)
{
    const size_t count = m_concrete.records.size() + m_abstract.records.size();
    // Keeps each record number, at most twice its position plus one, below kEmpty.
    VEK_CHECK(count < kEmpty / 2, "Definition table: too many records");
    // At most half full, so runs stay short and an insert seldom passes a taken slot.
    if (2 * (count + 1) > m_slots.size())
        Grow(std::max(kMinSlots, 2 * m_slots.size()));
    // Must follow any growth, which moves the slots.
    const size_t position = Locate(key.text, SlotHash(key));
    if (m_slots[position].record != kEmpty)
        return nullptr;
    const bool isAbstract = record->IsAbstract();
    Records& records = isAbstract ? m_abstract : m_concrete;
    // The third concrete record gets number 4, the third abstract one 5.
    const auto number = static_cast<uint32_t>(2 * records.records.size() + isAbstract);
    m_slots[position] = {SlotHash(key), number};
    // The name is read before the next line moves the record away.
    records.names.push_back(record->GetName().view());
    records.records.push_back(std::move(record));
    if (!m_addressesDeferred)
        AddNewAddresses();
    return &records.records.back();
}

const std::shared_ptr<DefinitionBase>* DefinitionNameIndex::Find(const Key& key) const
{
    if (m_slots.empty())
        return nullptr;
    const uint32_t record = m_slots[Locate(key.text, SlotHash(key))].record;
    return record == kEmpty ? nullptr : &RecordsOf(record).records[record / 2];
}

const DefinitionBase* DefinitionNameIndex::FindConcreteRecordByText(const_string_ref name) const
{
    const std::optional<size_t> position = FindConcrete(Key(name.view()));
    return position ? m_concrete.records[*position].get() : nullptr;
}

std::optional<size_t> DefinitionNameIndex::FindConcrete(const Key& key) const
{
    if (m_slots.empty())
        return std::nullopt;
    const uint32_t record = m_slots[Locate(key.text, SlotHash(key))].record;
    // An odd number is an abstract record: 5 gives none here, while 4 gives position 2.
    if (record == kEmpty || record & 1)
        return std::nullopt;
    return record / 2;
}

void DefinitionNameIndex::Prefetch(const Key& key) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[SlotHash(key) & (m_slots.size() - 1)]);
}

// Needs a table that is not empty, or the mask would be meaningless; the loop ends because at
// least half the slots are free.
size_t DefinitionNameIndex::Locate(std::string_view name, uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t position = hash & mask;; position = (position + 1) & mask) {
        const Slot& slot = m_slots[position];
        if (slot.record == kEmpty ||
            (slot.hash == hash && RecordsOf(slot.record).names[slot.record / 2] == name))
            return position;
    }
}

void DefinitionNameIndex::Reserve(size_t more)
{
    const size_t count = m_concrete.records.size() + m_abstract.records.size() + more;
    size_t slotCount = std::max(kMinSlots, m_slots.size());
    // With 20 records in all, 16 slots double to 32 and then to 64, as 40 are needed.
    while (2 * count > slotCount)
        slotCount *= 2;
    if (slotCount > m_slots.size())
        Grow(slotCount);
    // Only the concrete lists get room; abstract records are counted in the slots, but their lists
    // may still reallocate.
    m_concrete.records.reserve(m_concrete.records.size() + more);
    m_concrete.names.reserve(m_concrete.names.size() + more);
}

void DefinitionNameIndex::Grow(size_t slotCount)
{
    const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record == kEmpty)
            continue;
        // The stored names are all different, so the kept hash is enough to place a slot without
        // comparing names.
        size_t position = slot.hash & mask;
        while (m_slots[position].record != kEmpty)
            position = (position + 1) & mask;
        m_slots[position] = slot;
    }
    m_addressSlots.assign(m_slots.size(), {});
    m_addressMask = m_addressSlots.size() - 1;
    // The address table was just cleared, so counting restarts and every listed record is written
    // again, even during a deferral.
    m_addressedConcrete = 0;
    m_addressedAbstract = 0;
    AddNewAddresses();
}

void DefinitionNameIndex::AddNewAddresses()
{
    for (; m_addressedConcrete < m_concrete.records.size(); ++m_addressedConcrete)
        AddAddress(static_cast<uint32_t>(2 * m_addressedConcrete));
    for (; m_addressedAbstract < m_abstract.records.size(); ++m_addressedAbstract)
        AddAddress(static_cast<uint32_t>(2 * m_addressedAbstract + 1));
}

DefinitionNameIndex::AddressDeferral::AddressDeferral(DefinitionNameIndex& index)
    : m_index(index), m_wasDeferred(index.m_addressesDeferred)
{
    m_index.m_addressesDeferred = true;
}

DefinitionNameIndex::AddressDeferral::~AddressDeferral()
{
    // An inner deferral leaves the flag set and the slots to the outer one.
    if (m_wasDeferred)
        return;
    // The slots are written before the flag clears, as lookups by address trust the table from
    // then on.
    m_index.AddNewAddresses();
    m_index.m_addressesDeferred = false;
}

void DefinitionNameIndex::AddAddress(uint32_t record)
{
    const Records& records = RecordsOf(record);
    const char* name = records.names[record / 2].data();
    // The plain pointer stays good when the record list reallocates, since only the shared
    // pointers move.
    m_addressSlots[LocateAddress(name)] = {name, records.records[record / 2].get(), record};
}

} // namespace vek
