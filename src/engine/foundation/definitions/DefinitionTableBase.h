#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionNameIndex.h"
#include "engine/foundation/files/FileInputDocument.h"

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// A table of one definition kind, filled from its XML file and the overlay files beside it. Each kind
// declares one static table; constructing it with a file registers it for its load stage. A table is
// written only while its stage loads, by the one thread that loads it, and must not be read before.
class DefinitionTableBase
{
public:
    // The key path is an XPath evaluated on each row: "Name" (a child element) for almost every kind; an
    // attribute such as "@Name" works too. An element's text is kept in the element, so a path selects the
    // element, never a text() node. An empty file leaves the table out of every stage.
    DefinitionTableBase(const char* rootElement, const char* rowElement, const char* keyPath,
                        const char* file, int stage);
    DefinitionTableBase(const DefinitionTableBase&) = delete;
    DefinitionTableBase& operator=(const DefinitionTableBase&) = delete;
    virtual ~DefinitionTableBase();

    // Loads every registered table of the stage in registration order, post-loads their concrete records,
    // then checks the stage's required rows (RequiredDefinition). The first failure ends the stage and
    // propagates.
    static void LoadTables(int stage);
    // LoadTables once per run: false, doing nothing, when the stage was started before. Any thread.
    static bool LoadTablesOnce(int stage);

    // The main file, then its overlays: the files of the same folder named base + ".*." + extension or
    // base + "_*." + extension, in byte order of their paths.
    void LoadFiles(const std::string& path);
    // One file of the bundle; a path ending in ".dat" is the table's XML stored scrambled. Every failure is
    // a CheckReleaseError beginning "Could not load "; rows read before it stay in the table.
    void LoadFile(const std::string& path);

    // A concrete record of that name, else an abstract one, else null. Adds nothing to the string pool.
    std::shared_ptr<DefinitionBase> FindTemplate(std::string_view name) const;

    // Concrete records in the order they were first added: main file first, then the overlays.
    const std::vector<std::shared_ptr<DefinitionBase>>& GetDefinitions() const
    {
        return m_nameIndex.GetConcrete();
    }
    size_t GetCount() const { return GetDefinitions().size(); }
    // The load-order position of the concrete record of that name; none when there is no such record.
    std::optional<size_t> FindIndex(std::string_view name) const;

    // A new default record of the table's kind; a template's whole record is copied into it.
    virtual std::shared_ptr<DefinitionBase> Create(const DefinitionBase* templateRecord) const = 0;

protected:
    // The concrete record of that name, or null; abstract records are never found. The name is looked up by
    // its characters, so a name no row has is not interned. Valid while the table is not loading.
    const std::shared_ptr<DefinitionBase>* FindConcrete(std::string_view name) const
    {
        return FindConcrete(DefinitionNameIndex::Key(name));
    }
    const std::shared_ptr<DefinitionBase>* FindConcrete(const DefinitionNameIndex::Key& key) const;
    // The same for an interned name, found by its address.
    const std::shared_ptr<DefinitionBase>* FindConcrete(const_string_ref name) const
    {
        const std::optional<size_t> position = m_nameIndex.FindConcrete(name);
        return position ? &GetDefinitions()[*position] : nullptr;
    }
    const DefinitionBase* FindConcreteRecord(const_string_ref name) const
    {
        return m_nameIndex.FindConcreteRecord(name);
    }

private:
    // How a row's key is found: a plain child element name or "@" + attribute name skip the XPath engine.
    enum class KeyType
    {
        kChild,
        kAttribute,
        kXPath,
    };
    static void ReadScrambled(Xml::FileInputDocument& document, const std::string& path);
    // Rows whose keys are interned at once, under one lock of the string pool: long enough batches that
    // switching between reading keys and loading rows costs little, short enough that other threads wait
    // for the lock a few microseconds at most.
    static constexpr size_t kRowsPerBatch = 256;

    // The key by a child's or an attribute's name, or null.
    const char* FindKeyText(const pugi::xml_node& row) const;
    // The keys of the rows from start on, up to a batch of them or the first row FindKeyText finds none
    // for; the index of the row after them.
    size_t ReadKeys(const std::vector<pugi::xml_node>& rows, size_t start, std::vector<HashedText>& keys) const;
    const char* ReadKeyByPath(const pugi::xml_node& row);
    // The row's name is its key, interned. Without mayHoldTemplate the row's children are not searched for a
    // "Template".
    void LoadRow(const pugi::xml_node& row, bool mayHoldTemplate, const HashedText& key, const_string_ref name,
                 const std::string& path);
    void AddRecord(std::shared_ptr<DefinitionBase> record, const HashedText& key, const std::string& path);
    void WarnDropped(const_string_ref name, const std::string& path) const;
    std::string RowText(const_string_ref name, const std::string& path) const;

    std::string m_rootElement;
    std::string m_rowElement;
    std::string m_keyPath;
    KeyType m_keyType = KeyType::kXPath;
    std::string m_keyName;                         // without the '@' of an attribute
    std::unique_ptr<pugi::xpath_query> m_keyQuery; // compiled on first load
    // Concrete and abstract records in one index, so adding a row costs one lookup: a name is either kind,
    // never both.
    DefinitionNameIndex m_nameIndex;
};

// The load jobs the front end queues on the worker thread when it is first built and the in-game state when
// it starts: their stage of definitions, once per run, then the checks of its required rows and the checks
// declared for the stage.
constexpr int kFrontEndDefinitionStage = 2;
constexpr int kInGameDefinitionStage = 3;
void LoadFrontEndDefinitions();
void LoadInGameDefinitions();

} // namespace vek
