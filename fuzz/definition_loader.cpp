// Arbitrary text as a definition file, loaded through a table whose rows use every kind of value reader.
// The first byte picks the file's form (plain ".xml" or scrambled ".dat", scrambled here so the fuzzer
// still writes the XML) and the table's key path (child, attribute or XPath). A bad file may only fail
// with CheckReleaseError; every record it leaves must be found again by its name.
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/DefinitionScramble.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/archive/PropertyMap.h"
#include "engine/foundation/definitions/XmlReaders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FuzzDefinition : public vek::DefinitionBase_AutoDecl<FuzzDefinition>
{
public:
    void Parse(const pugi::xml_node& row) override
    {
        using namespace vek;
        m_float = ReadChildFloat(row, "Float", m_float);
        m_int = ReadChildInt(row, "Int", m_int);
        m_bool = ReadChildBool(row, "Bool", m_bool);
        m_vector = ReadChildVector2(row, "Vector", m_vector);
        m_intVector = ReadChildIntVector2(row, "IntVector", m_intVector);
        m_rect = ReadChildRect(row, "Rect", m_rect);
        m_color = ReadChildColor(row, "Color", m_color);
        m_name = ReadChildName(row, "Other", m_name);
        m_float = ReadAttributeFloat(row, "Float", m_float);
        m_int = ReadAttributeInt(row, "Int", m_int);
        m_bool = ReadAttributeBool(row, "Bool", m_bool);
        m_vector = ReadAttributeVector2(row, "Vector", m_vector);
        m_text = ReadAttributeString(row, "Text", m_text);
        m_name = ReadAttributeName(row, "Other", m_name);
        ReadChildNameList(row, m_list, "List", "Item");
        m_properties.ReadXml(row, "Property");
        if (const pugi::xml_node required = row.child("Required")) {
            m_int = GetRequiredAttributeInt(required, "Int");
            m_float = GetRequiredAttributeFloat(required, "Float");
            GetRequiredChild(required, "Child");
            SelectRequiredNode(required, "Child/@Value");
        }
    }

private:
    float m_float = 0.0f;
    int32_t m_int = 0;
    bool m_bool = false;
    vek::fpVector2 m_vector;
    vek::iVector2 m_intVector;
    vek::fpRect m_rect;
    uint32_t m_color = 0;
    vek::const_string_ref m_name;
    std::string m_text;
    std::vector<vek::const_string_ref> m_list;
    vek::PropertyMap m_properties;
};

const char* const kKeyPaths[] = {"Name", "@Name", "Key/@Id", "Name"};

// A bundle in a fresh temporary folder holding the two files the inputs are written over; removed at exit.
struct Bundle
{
    fs::path root;
    fs::path xml;
    fs::path dat;

    Bundle()
    {
        std::string folder = (fs::temp_directory_path() / "vek-fuzz-XXXXXX").string();
        if (!mkdtemp(folder.data()))
            std::abort();
        root = folder;
        fs::create_directories(root / "Bundle/Definitions");
        xml = root / "Bundle/Definitions/fuzz.xml";
        dat = root / "Bundle/Definitions/fuzz.dat";
        std::ofstream(xml).put(' ');
        std::ofstream(dat).put(' ');
        vek::FileHandler::Init((root / "Bundle").string(), (root / "user").string());
        std::atexit([] { fs::remove_all(Instance().root); });
    }

    static Bundle& Instance()
    {
        static Bundle bundle;
        return bundle;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const Bundle& bundle = Bundle::Instance();
    const bool scrambled = (data[0] & 1) != 0;
    std::vector<uint8_t> text(data + 1, data + size);
    if (scrambled)
        vek::ScrambleDefinitionBytes(text.data(), text.size(), "fuzz.dat", vek::GetDefinitionScrambleSalt());
    std::ofstream(scrambled ? bundle.dat : bundle.xml, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));

    vek::DefinitionTable<FuzzDefinition> table("Rows", "Row", kKeyPaths[(data[0] >> 1) & 3], "", 0);
    try {
        table.LoadFile(scrambled ? "Definitions/fuzz.dat" : "Definitions/fuzz.xml");
    } catch (const vek::CheckReleaseError&) {
    }
    for (size_t i = 0; i < table.GetCount(); ++i) {
        if (table.Find(table.GetAt(i)->GetName()) != table.GetAt(i))
            std::abort();
    }
    return 0;
}
