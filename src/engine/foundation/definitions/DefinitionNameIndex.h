#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/text/const_string_ref.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vek {

// The records of one definition table by name, concrete and abstract alike, and the concrete ones in the
// order they were added. Open addressing over 32-bit hashes: adding a record allocates nothing but an
// occasional larger table, and names are compared only where hashes agree. Looked up by characters, so a
// name no record has is never interned.
class DefinitionNameIndex
{
public:
    // A name with its hash, made once and used for each lookup of that name and for interning it.
    using Key = HashedText;

    // The stored record, kept as concrete or abstract as the record is; null, dropping the record, when one
    // of the same name is there already. The key is the record's name. Taking the pointer over spares each
    // row of the loader a reference count change.
    const std::shared_ptr<DefinitionBase>* Insert(std::shared_ptr<DefinitionBase> record, const Key& key);
    // The record of that name, concrete or abstract, or null; valid until the next Insert.
    const std::shared_ptr<DefinitionBase>* Find(const Key& key) const;
    const std::shared_ptr<DefinitionBase>* Find(std::string_view name) const { return Find(Key(name)); }
    // The position of the concrete record of that name in GetConcrete(); none for an abstract or absent one.
    std::optional<size_t> FindConcrete(const Key& key) const;
    // Room for that many more records without growing.
    void Reserve(size_t more);
    // Starts reading the slot where the key's lookup begins, so that other work hides the wait.
    void Prefetch(const Key& key) const;

    // While one lives, inserts leave their records' slots in the address table to its end, which writes them
    // in one pass: there their cache misses overlap, where each insert's own miss would hold up its row of a
    // load. Lookups by address meanwhile look by characters.
    class AddressDeferral
    {
    public:
        explicit AddressDeferral(DefinitionNameIndex& index);
        AddressDeferral(const AddressDeferral&) = delete;
        AddressDeferral& operator=(const AddressDeferral&) = delete;
        ~AddressDeferral();

    private:
        DefinitionNameIndex& m_index;
        bool m_wasDeferred; // an outer deferral ends it
    };

    const std::vector<std::shared_ptr<DefinitionBase>>& GetConcrete() const { return m_concrete.records; }
    // The same for an interned name: pooled texts are equal exactly when their addresses are, so the lookup
    // neither measures, hashes nor compares characters.
    std::optional<size_t> FindConcrete(const_string_ref name) const
    {
        if (m_addressesDeferred) [[unlikely]]
            return FindConcrete(Key(name.view()));
        const AddressSlot* slot = FindAddress(name);
        if (!slot || slot->record & 1)
            return std::nullopt;
        return slot->record / 2;
    }
    // The concrete record of an interned name, or null: the slot holds all the lookup reads, so on hot paths
    // it costs one probe and no reads of the record list or the record.
    const DefinitionBase* FindConcreteRecord(const_string_ref name) const
    {
        if (m_addressesDeferred) [[unlikely]]
            return FindConcreteRecordByText(name);
        const AddressSlot* slot = FindAddress(name);
        return slot && !(slot->record & 1) ? slot->pointer : nullptr;
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    // A slot's record is its position among the records of its kind, times two, plus one when abstract.
    struct Slot
    {
        uint32_t hash = 0;
        uint32_t record = kEmpty;
    };

    struct Records
    {
        std::vector<std::shared_ptr<DefinitionBase>> records;
        // The records' names, beside them so that a probe neither reads the record nor measures its name.
        std::vector<std::string_view> names;
    };

    // A slot of the address table: the record as a name slot numbers it, and the record itself.
    struct AddressSlot
    {
        const char* name = nullptr; // never null once taken
        const DefinitionBase* pointer = nullptr;
        uint32_t record = kEmpty;
    };

    // The string pool's hash, whose high half the slots keep: the pool's home slot depends on all of it.
    static uint32_t SlotHash(const Key& key) { return static_cast<uint32_t>(key.hash >> 32); }
    const Records& RecordsOf(uint32_t record) const { return record & 1 ? m_abstract : m_concrete; }
    // The slot holding the name, else the empty slot that ends its run.
    size_t Locate(std::string_view name, uint32_t hash) const;
    // Inline, as hot paths make many lookups by address in a row.
    const AddressSlot* FindAddress(const_string_ref name) const
    {
        if (m_addressSlots.empty())
            return nullptr;
        const AddressSlot& slot = m_addressSlots[LocateAddress(name.c_str())];
        return slot.name ? &slot : nullptr;
    }
    size_t LocateAddress(const char* name) const
    {
        const size_t mask = m_addressMask;
        // Pooled texts lie close together, a byte apart at least: multiplying spreads their low bits.
        const auto home =
            static_cast<size_t>((reinterpret_cast<uintptr_t>(name) * 0x9E3779B97F4A7C15u) >> 32);
        for (size_t position = home & mask;; position = (position + 1) & mask) {
            const AddressSlot& slot = m_addressSlots[position];
            if (!slot.name || slot.name == name)
                return position;
        }
    }
    const DefinitionBase* FindConcreteRecordByText(const_string_ref name) const;
    void AddAddress(uint32_t record);
    // Writes the address slots of the records added since the last call; the only caller while deferred.
    void AddNewAddresses();
    void Grow(size_t slotCount);

    std::vector<Slot> m_slots;
    Records m_concrete;
    Records m_abstract;
    std::vector<AddressSlot> m_addressSlots; // as many as m_slots
    size_t m_addressMask = 0;                // their count less one, kept since the slots are not 2^n bytes
    // How many of each kind's records, from the first, have their address slots.
    size_t m_addressedConcrete = 0;
    size_t m_addressedAbstract = 0;
    bool m_addressesDeferred = false;
};

} // namespace vek
