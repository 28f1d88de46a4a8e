#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"

#include <cstdint>

namespace vek {

// How likely, how late and how urgently an actor speaks on one occasion ("Definitions/barks.xml",
// stage 3); the key is the bark type under which actors list their lines. A type without a row behaves as
// a default-constructed record.
class BarkDefinition : public DefinitionBase_AutoDecl<BarkDefinition>
{
public:
    static const DefinitionTable<BarkDefinition>& GetTable();

    void Parse(const pugi::xml_node& row) override;

    float probability = 0.5f; // 0 to 1
    float delay = 0.2f;       // seconds; 0 or less shows at once
    int32_t priority = 0;     // a pending bark of equal or higher priority is not replaced
};

} // namespace vek
