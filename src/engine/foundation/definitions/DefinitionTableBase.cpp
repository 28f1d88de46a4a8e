#include "engine/foundation/definitions/DefinitionTableBase.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionScramble.h"
#include "engine/foundation/definitions/DefinitionStageCheck.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/files/PathUtils.h"
#include "engine/foundation/definitions/RequiredDefinition.h"
#include "engine/foundation/text/ValueParsing.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <boost/format.hpp>

#include <cstring>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <set>

namespace vek {
namespace {

struct Registration
{
    DefinitionTableBase* table;
    std::string file;
    int stage;
};

// Made on first use, so tables built by any file's static initialisation can register.
std::vector<Registration>& GetRegistry()
{
    static std::vector<Registration> registry;
    return registry;
}

// An XML name without any XPath syntax: letters, digits, '_', '-' and '.', not starting with a digit.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Where "Template" occurs in a file's bytes, found in one pass: a row then learns whether it may have such
// a child without a search of its own. The element names of an in-place parse lie in the bytes, a row's
// between its own name and the next row's; names outside the bytes come from a converted copy, where nothing
// is known.
class TemplateMentions
{
public:
    explicit TemplateMentions(std::string_view bytes) : m_bytes(bytes)
    {
        constexpr std::string_view kWord = "Template";
        for (size_t at = bytes.find(kWord); at != std::string_view::npos;
             at = bytes.find(kWord, at + kWord.size()))
            m_mentions.push_back(bytes.data() + at);
        m_mentions.push_back(bytes.data() + bytes.size());
    }

    // Rows are asked in file order; next is the row after this one, if any.
    bool MayHold(const pugi::xml_node& row, const pugi::xml_node& next)
    {
        const char* begin = row.name();
        const char* end = next ? next.name() : m_bytes.data() + m_bytes.size();
        if (begin < m_bytes.data() || end > m_bytes.data() + m_bytes.size() || begin > end)
            return true;
        while (m_mentions[m_next] < begin)
            ++m_next;
        return m_mentions[m_next] < end;
    }

private:
    std::string_view m_bytes;
    std::vector<const char*> m_mentions; // in order, then the bytes' end
    size_t m_next = 0;                   // the first mention at or after the last row asked about
};

// The XML library's own search compares each name through the C library; the row and key names are short
// and known, so comparing here stops at the first differing character without a call.
bool HasName(const pugi::xml_node& node, std::string_view name)
{
    const char* text = node.name();
    for (const char c : name) {
        if (*text++ != c)
            return false;
    }
    return *text == '\0';
}

std::vector<pugi::xml_node> RowsOf(const pugi::xml_node& root, std::string_view rowName)
{
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (HasName(child, rowName))
            rows.push_back(child);
    }
    return rows;
}

// The parse has moved the tree out of the nearer caches, and a row's nodes and text are read one after
// another, each load waiting on the last: starting them rows ahead overlaps those waits. Nodes are read by
// their address only; the parse lays a row's first nodes out one after the other, so the lines after a
// row's node hold its key.
void PrefetchRow(const std::vector<pugi::xml_node>& rows, size_t index)
{
    constexpr size_t kNodeDistance = 8;
    constexpr size_t kTextDistance = 4;
    constexpr size_t kLine = 64;
    if (index + kNodeDistance < rows.size()) {
        const auto* node = reinterpret_cast<const char*>(rows[index + kNodeDistance].internal_object());
        for (size_t offset = 0; offset < 4 * kLine; offset += kLine)
            __builtin_prefetch(node + offset);
    }
    if (index + kTextDistance < rows.size()) {
        const char* name = rows[index + kTextDistance].name();
        __builtin_prefetch(name);
        __builtin_prefetch(name + kLine);
    }
}

// A row's values are kept in their elements rather than in text nodes of their own: the tree has about half
// the nodes, so it is built faster and read with fewer cache misses. Readers take text through text() or
// child_value(), which see it either way.
constexpr unsigned kRowParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

void Warn(const boost::format& message)
{
    LogHandler::Log(LogChannel::kDefinitions, LogHandler::kWarning, message.str());
}

} // namespace

DefinitionTableBase::DefinitionTableBase(const char* rootElement, const char* rowElement, const char* keyPath,
                                         const char* file, int stage)
    : m_rootElement(rootElement), m_rowElement(rowElement), m_keyPath(keyPath)
{
    const bool attribute = keyPath[0] == '@';
    m_keyName = attribute ? keyPath + 1 : keyPath;
    if (IsPlainName(m_keyName))
        m_keyType = attribute ? KeyType::kAttribute : KeyType::kChild;
    else
        m_keyName.clear();
    if (file[0] != '\0')
        GetRegistry().push_back({this, file, stage});
}

DefinitionTableBase::~DefinitionTableBase()
{
    auto& registry = GetRegistry();
    std::erase_if(registry, [this](const Registration& entry) { return entry.table == this; });
}

void DefinitionTableBase::LoadTables(int stage)
{
    const std::vector<Registration> registry = GetRegistry();
    for (const Registration& entry : registry) {
        if (entry.stage == stage)
            entry.table->LoadFiles(entry.file);
    }
    for (const Registration& entry : registry) {
        if (entry.stage != stage)
            continue;
        for (const auto& record : entry.table->GetDefinitions())
            record->PostLoad();
    }
    RequiredDefinition::CheckStage(stage);
}

bool DefinitionTableBase::LoadTablesOnce(int stage)
{
    static std::mutex mutex;
    static std::set<int> started;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!started.insert(stage).second)
            return false;
    }
    LoadTables(stage);
    return true;
}

void DefinitionTableBase::LoadFiles(const std::string& path)
{
    std::vector<std::string> files{path};
    const std::string directory = GetDirectoryWithSlash(path);
    const std::string base = GetBaseName(path);
    const std::string extension = GetExtension(path);
    FileHandler::FindFiles(directory, (base + ".*." + extension).c_str(), files, true, 0);
    FileHandler::FindFiles(directory, (base + "_*." + extension).c_str(), files, true, 0);
    std::sort(files.begin() + 1, files.end());
    for (const std::string& file : files)
        LoadFile(file);
}

void DefinitionTableBase::LoadFile(const std::string& path)
{
    try {
        Xml::FileInputDocument document;
        if (GetExtension(path) == "dat")
            ReadScrambled(document, path);
        else
            document.LoadFile(path, 0, kRowParseOptions);
        const std::vector<pugi::xml_node> rows = RowsOf(document.GetRoot(), m_rowElement);
        m_nameIndex.Reserve(rows.size());
        const DefinitionNameIndex::AddressDeferral deferral(m_nameIndex);
        TemplateMentions mentions(document.GetBytes());
        const auto loadRow = [&](size_t index, const HashedText& key, const_string_ref name) {
            const pugi::xml_node next = index + 1 < rows.size() ? rows[index + 1] : pugi::xml_node();
            LoadRow(rows[index], mentions.MayHold(rows[index], next), key, name, path);
        };
        std::vector<HashedText> keys;
        std::vector<const_string_ref> names;
        for (size_t start = 0; start < rows.size();) {
            const size_t end = ReadKeys(rows, start, keys);
            names.resize(keys.size());
            StringPool::Instance().InternAll(keys, names);
            for (size_t index = start; index < end; ++index)
                loadRow(index, keys[index - start], names[index - start]);
            start = end;
            // A key that only the key path finds is read in turn, as reading it may fail.
            if (start < rows.size() && keys.size() < kRowsPerBatch) {
                const HashedText key(ReadKeyByPath(rows[start]));
                loadRow(start++, key, const_string_ref(key));
            }
        }
    } catch (const std::exception& error) {
        ThrowCheckReleaseError(__FILE__, __LINE__, "LoadFile",
                               "Could not load " + m_rootElement + " from file '" + path +
                                   "', reason: " + error.what());
    }
}

void DefinitionTableBase::ReadScrambled(Xml::FileInputDocument& document, const std::string& path)
{
    std::shared_ptr<uint8_t[]> bytes;
    const size_t length = FileHandler::ReadFile(path, bytes, 0, false);
    VEK_CHECK(length > 0, "Could not read file " + path);
    ScrambleDefinitionBytes(bytes.get(), length, GetFileName(path), GetDefinitionScrambleSalt());
    document.Parse(std::move(bytes), length, kRowParseOptions);
}

// The loader's hot path: each search runs inside the XML library, one call per child looked for.
const char* DefinitionTableBase::FindKeyText(const pugi::xml_node& row) const
{
    if (m_keyType == KeyType::kChild) {
        // The key is almost always a row's first child.
        pugi::xml_node key = row.first_child();
        if (key && !HasName(key, m_keyName))
            key = row.child(m_keyName.c_str());
        return key ? key.child_value() : nullptr;
    }
    if (m_keyType == KeyType::kAttribute) {
        const pugi::xml_attribute key = row.attribute(m_keyName.c_str());
        return key ? key.value() : nullptr;
    }
    return nullptr;
}

size_t DefinitionTableBase::ReadKeys(const std::vector<pugi::xml_node>& rows, size_t start,
                                     std::vector<HashedText>& keys) const
{
    keys.clear();
    size_t index = start;
    for (; index < rows.size() && keys.size() < kRowsPerBatch; ++index) {
        PrefetchRow(rows, index);
        const char* text = FindKeyText(rows[index]);
        if (!text)
            break;
        m_nameIndex.Prefetch(keys.emplace_back(text));
    }
    return index;
}

const char* DefinitionTableBase::ReadKeyByPath(const pugi::xml_node& row)
{
    // Compiled once per table; it also words the error of a key the fast paths did not find.
    if (!m_keyQuery)
        m_keyQuery = std::make_unique<pugi::xpath_query>(m_keyPath.c_str());
    const pugi::xpath_node key = SelectRequiredNode(row, *m_keyQuery, m_keyPath.c_str());
    return key.attribute() ? key.attribute().value() : key.node().text().get();
}

void DefinitionTableBase::LoadRow(const pugi::xml_node& row, bool mayHoldTemplate, const HashedText& key,
                                  const_string_ref name, const std::string& path)
{
    const char* templateName = mayHoldTemplate ? row.child("Template").child_value() : "";
    // Most rows have no attributes at all; one look at the first spares them two searches.
    const bool hasAttributes = row.first_attribute();
    const bool isAbstract = hasAttributes && ParseBool(row.attribute("Abstract").value());
    const bool isOverride = hasAttributes && ParseBool(row.attribute("Override").value());

    VEK_CHECK(!(isOverride && isAbstract), "Override definitions cannot be abstract. " + RowText(name, path));
    const DefinitionBase* templateRecord = nullptr;
    if (templateName[0] != '\0') {
        VEK_CHECK(!isOverride, "Override definitions should not specify templates. " + RowText(name, path));
        if (const std::shared_ptr<DefinitionBase>* found = m_nameIndex.Find(templateName))
            templateRecord = found->get();
        else
            Warn(boost::format("%1% definition '%2%' in file '%3%': template '%4%' is not defined before it; "
                               "the row starts from defaults") %
                 m_rowElement % name % path % templateName);
    }

    std::shared_ptr<DefinitionBase> record;
    if (isOverride) {
        if (const std::shared_ptr<DefinitionBase>* found = FindConcrete(key))
            record = *found;
        VEK_CHECK(record != nullptr, "Override definitions must specify an existing definition to modify. " +
                                         RowText(name, path));
    }
    try {
        if (isOverride) {
            record->Parse(row);
            return;
        }
        record = Create(templateRecord);
        record->m_abstract = isAbstract;
        record->m_name = name;
        record->Parse(row);
        AddRecord(std::move(record), key, path);
    } catch (const std::exception& error) {
        ThrowCheckReleaseError(__FILE__, __LINE__, "Parse",
                               "Could not read " + m_rowElement + " definition '" + name.str() +
                                   "' in file '" + path + "', reason: " + error.what());
    }
}

void DefinitionTableBase::AddRecord(std::shared_ptr<DefinitionBase> record, const HashedText& key,
                                    const std::string& path)
{
    const const_string_ref name = record->m_name;
    if (!m_nameIndex.Insert(std::move(record), key))
        WarnDropped(name, path);
}

void DefinitionTableBase::WarnDropped(const_string_ref name, const std::string& path) const
{
    Warn(boost::format("%1% definition '%2%' in file '%3%' repeats an existing name and is dropped; "
                       "an Override row changes an existing concrete one") %
         m_rowElement % name % path);
}

std::shared_ptr<DefinitionBase> DefinitionTableBase::FindTemplate(std::string_view name) const
{
    const std::shared_ptr<DefinitionBase>* record = m_nameIndex.Find(name);
    return record ? *record : nullptr;
}

const std::shared_ptr<DefinitionBase>*
DefinitionTableBase::FindConcrete(const DefinitionNameIndex::Key& key) const
{
    const std::optional<size_t> position = m_nameIndex.FindConcrete(key);
    return position ? &GetDefinitions()[*position] : nullptr;
}

std::optional<size_t> DefinitionTableBase::FindIndex(std::string_view name) const
{
    return m_nameIndex.FindConcrete(DefinitionNameIndex::Key(name));
}

std::string DefinitionTableBase::RowText(const_string_ref name, const std::string& path) const
{
    return "Definition " + m_rowElement + " definition '" + name.str() + "' in file '" + path + "'";
}

namespace {

void LoadCheckedStage(int stage)
{
    if (!DefinitionTableBase::LoadTablesOnce(stage))
        return;
    RequiredDefinition::CheckStage(stage);
    DefinitionStageCheck::RunStage(stage);
}

} // namespace

void LoadFrontEndDefinitions()
{
    LoadCheckedStage(kFrontEndDefinitionStage);
}

void LoadInGameDefinitions()
{
    LoadCheckedStage(kInGameDefinitionStage);
}

} // namespace vek
