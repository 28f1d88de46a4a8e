#pragma once

#include "engine/foundation/definitions/DefinitionBase.h"
#include "engine/foundation/definitions/DefinitionTable.h"
#include "engine/foundation/math/iVector2.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vek {

// The shape of one room of a generated ship, a set of compartments on a grid, and the portals on its
// outline through which it joins other rooms ("Definitions/rooms.xml", stage 3). Grid x grows to the
// right, y downwards; horizontal line y runs along the top of cell row y, vertical line x along the left of
// cell column x.
class RoomTemplate : public DefinitionBase_AutoDecl<RoomTemplate>
{
public:
    static constexpr int32_t kConnectNone = 0;
    static constexpr int32_t kConnectIn = 1;
    static constexpr int32_t kConnectOut = 2;
    static constexpr int32_t kConnectBoth = kConnectIn | kConnectOut;

    struct Portal
    {
        uint64_t Id = 0; // the slot characters it covers, never 0
        const_string_ref Name;
        iVector2 Start; // a segment on one grid line, End one past the last cell edge covered
        iVector2 End;
        iVector2 Normal; // a unit vector out of the room
        int32_t Connect = kConnectBoth;
    };

    // One run of a slot character along a grid line; only kept while a template is read.
    struct Slot
    {
        uint64_t Id = 0; // a single bit
        iVector2 Start;
        iVector2 End;
        iVector2 Normal;
    };
    using SlotMap = std::unordered_map<uint64_t, Slot>;

    static const DefinitionTable<RoomTemplate>& GetTable();

    // Fails with CheckReleaseError on a malformed form or portal. A row over a template keeps the
    // template's priority and portals and adds its own; the shape is always its own.
    void Parse(const pugi::xml_node& row) override;

    bool IsCompartment(iVector2 cell) const;

    iVector2 Size;                     // compartment columns and rows
    std::vector<bool> CompartmentMask; // bit y * Size.x + x
    int32_t CompartmentCount = 0;
    int32_t Priority = 0;        // rooms of a ship are generated in ascending priority
    std::vector<Portal> Portals; // sorted by name, so one name's portals form one run
};

} // namespace vek
