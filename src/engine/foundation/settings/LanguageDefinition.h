#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <string>

namespace vek {

// One language the player can choose ("Definitions/languages.xml", stage 0), found by its file name.
class LanguageDefinition : public DefinitionBase_AutoDecl<LanguageDefinition>
{
public:
    static const DefinitionTable<LanguageDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    // The language's file name without ".csv"; also the row's key.
    const std::string& GetFile() const { return m_file; }
    // Line keys of the language's name and description.
    const_string_ref GetLocalizedNameId() const { return m_localizedNameId; }
    const_string_ref GetLocalizedDescriptionId() const { return m_localizedDescriptionId; }
    const std::string& GetFlagImage() const { return m_flagImage; }

private:
    std::string m_file;
    const_string_ref m_localizedNameId;
    const_string_ref m_localizedDescriptionId;
    std::string m_flagImage;
};

} // namespace vek
