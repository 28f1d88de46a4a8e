#pragma once

#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"

#include "../../support/TempFolder.h"

#include <memory>
#include <string>

namespace vek::test {

// Points the file handler at the source tree's sample bundle, with user data in a temporary folder.
class SampleBundle
{
public:
    SampleBundle() { FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", m_user / "user"); }

    // A table of its own (not the kind's registered one), filled from the sample file and its overlays.
    template <class T>
    std::unique_ptr<DefinitionTable<T>> Load(const char* rootElement, const char* rowElement,
                                             const char* file)
    {
        auto table = std::make_unique<DefinitionTable<T>>(rootElement, rowElement, "Name", "", 0);
        table->LoadFiles(file);
        return table;
    }

private:
    TempFolder m_user;
};

// The registered tables filled with the sample bundle's front-end and in-game definitions; the bundle stays
// open for the rest of the test program.
inline void LoadSampleDefinitions()
{
    static SampleBundle bundle;
    LoadFrontEndDefinitions();
    LoadInGameDefinitions();
}

} // namespace vek::test
