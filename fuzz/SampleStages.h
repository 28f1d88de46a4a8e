#pragma once

#include "../tests/support/TempFolder.h"
#include "engine/foundation/definitions/DefinitionTableBase.h"
#include "engine/foundation/files/FileHandler.h"
#include "game/session/saves/PersistentHeader.h"

#include <string>

// The sample bundle's front-end and in-game definitions, loaded into the registered tables, with user data
// in a temporary folder.
struct SampleStages
{
    SampleStages()
    {
        vek::FileHandler::Init(std::string(VEK_SOURCE_DIR) + "/content/Bundle", user / "user");
        vek::LoadFrontEndDefinitions();
        vek::LoadInGameDefinitions();
    }

    vek::test::TempFolder user;
};

// A campaign header under the names the round-trip helpers call.
struct HeaderRecord
{
    vek::PersistentHeader header;
    void Save(vek::OutputArchive& out) const { header.SaveHeader(out); }
    void Load(vek::InputArchive& in) { header.LoadHeader(in); }
};
