#pragma once

#include "../../support/TempFolder.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/files/FileHandler.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace vek::test {

// A table of kind T, registered for no stage, loaded from rows written into a fresh bundle: the rows are
// read with templates, abstract rows and overrides exactly as the stage loader reads a definition file.
template <class T> class RowTable
{
public:
    RowTable(const char* rootElement, const char* rowElement, const std::string& rows)
        : m_table(rootElement, rowElement, "Name", "", 0)
    {
        m_folder.Write("Bundle/Definitions/rows.xml", std::string("<?xml version='1.0'?>\n<") + rootElement +
                                                          ">" + rows + "</" + rootElement + ">\n");
        FileHandler::Init(m_folder / "Bundle", m_folder / "User");
        m_table.LoadFiles("Definitions/rows.xml");
    }

    const DefinitionTable<T>& Table() const { return m_table; }
    // The concrete record of that name; fails the test (by throwing) when there is none.
    const T& operator[](const char* name) const
    {
        const std::shared_ptr<T> record = m_table.Find(name);
        if (!record)
            throw std::runtime_error(std::string("no row named ") + name);
        return *record;
    }

private:
    TempFolder m_folder;
    DefinitionTable<T> m_table;
};

} // namespace vek::test
