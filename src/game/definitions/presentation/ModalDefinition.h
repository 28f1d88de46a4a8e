#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

// A dialog raised during a mission: title and format text with its arguments, one or two replies, and
// per reply the requirements it must meet and the effects it has ("Definitions/modals.xml", stage 3).
class ModalDefinition : public DefinitionBase_AutoDecl<ModalDefinition>
{
public:
    // One element of a response group: its name and every attribute.
    struct ResponseEntry
    {
        std::string name;
        std::map<std::string, std::string> attributes;
    };
    // Reply index to its entries in file order.
    using Responses = std::unordered_map<int32_t, std::vector<ResponseEntry>>;

    static const DefinitionTable<ModalDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    std::string title; // a text id
    std::string text;  // a text id of a format text
    std::string type;  // "question" shows two replies
    std::vector<std::string> replies;
    std::vector<std::string> arguments;
    Responses responseEffects;
    Responses responseRequirements;
};

} // namespace vek
