/*
 * Builds a room from its row. The form is read first, because it sets the shape and yields the
 * slots against which each Portal element is then resolved; a portal's slots are joined into one
 * segment, and the slots are dropped when the parse ends. IsCompartment is already called during
 * that parse, to orient the slots, so it relies on the size and mask being set by then.
 */
#include "game/definitions/encounters/RoomTemplate.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/definitions/XmlReaders.h"
#include "game/definitions/encounters/PortalId.h"
#include "game/definitions/encounters/RoomForm.h"
#include "game/definitions/fields/WordTable.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vek {
namespace {

// Written only by the loader while stage 3 loads.
DefinitionTable<RoomTemplate> g_table("RoomTemplates", "RoomTemplate", "Name", "Definitions/rooms.xml", 3);

constexpr WordValue<int32_t> kConnectWords[] = {
    {"none", RoomTemplate::kConnectNone},
    {"in", RoomTemplate::kConnectIn},
    {"out", RoomTemplate::kConnectOut},
};

// Slots join in bit order, each continuing the segment at one of its ends.
void JoinSlots(RoomTemplate::Portal& portal, const RoomTemplate::SlotMap& slots)
{
    const std::string idText = PortalId::ToString(portal.Id);
    bool first = true;
    // Slot 1 from (0, 0) to (1, 0) and slot 2 from (1, 0) to (3, 0) give a portal from (0, 0) to
    // (3, 0). Each slot must touch what the lower bits have built so far: slots lying in the order
    // 1, 3, 2 throw, since 2 is tried before 3 fills the gap.
    for (int bit = 0; bit < 64; ++bit) {
        const uint64_t slotId = uint64_t{1} << bit;
        if ((portal.Id & slotId) == 0)
            continue;
        const auto found = slots.find(slotId);
        if (found == slots.end())
            throw CheckReleaseError("Slot " + PortalId::ToString(slotId) + " defined in portal " + idText +
                                    " not found.");
        const RoomTemplate::Slot& slot = found->second;
        // The first slot fixes the normal. With equal normals, slots that share an end point lie
        // on the same grid line, so the joined segment is straight.
        if (first) {
            portal.Start = slot.Start;
            portal.End = slot.End;
            portal.Normal = slot.Normal;
            first = false;
        } else if (slot.Normal != portal.Normal) {
            throw CheckReleaseError("Portal " + idText + " has slots with mismatching normals.");
        } else if (slot.Start == portal.End) {
            portal.End = slot.End;
        } else if (slot.End == portal.Start) {
            portal.Start = slot.Start;
        } else {
            throw CheckReleaseError("Portal " + idText + " has separated slots.");
        }
    }
}

RoomTemplate::Portal ReadPortal(const pugi::xml_node& element, const RoomTemplate::SlotMap& slots)
{
    RoomTemplate::Portal portal;
    // A missing Id reads as an empty string, which Parse turns into 0, so the zero check catches
    // it too.
    const char* idText = element.attribute("Id").value();
    portal.Id = PortalId::Parse(idText);
    if (portal.Id == 0)
        throw CheckReleaseError(std::string("Zero portal id: ") + idText);
    portal.Name = ReadAttributeName(element, "Name", portal.Name);
    portal.Connect =
        LookUpWord<int32_t>(kConnectWords, element.attribute("Connect").value(), RoomTemplate::kConnectBoth);
    JoinSlots(portal, slots);
    return portal;
}

} // namespace

const DefinitionTable<RoomTemplate>& RoomTemplate::GetTable()
{
    return g_table;
}

void RoomTemplate::Parse(const pugi::xml_node& row)
{
    Priority = ReadChildInt(row, "Priority", Priority);
    // A missing Form is a null node without rows, which makes this throw.
    const SlotMap slots = ReadRoomForm(row.child("Form"), *this);
    for (const pugi::xml_node portal : row.child("Portals").children("Portal"))
        Portals.push_back(ReadPortal(portal, slots));
    // The sort is stable, so portals of one name keep their order: those from a template first,
    // then the row's own in document order.
    std::stable_sort(Portals.begin(), Portals.end(), [](const Portal& a, const Portal& b) {
        return std::strcmp(a.Name.c_str(), b.Name.c_str()) < 0;
    });
}

// The bounds are tested before the mask is indexed, so a cell just outside the grid, as SetNormals
// passes for the right and bottom outline, gives false.
bool RoomTemplate::IsCompartment(iVector2 cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < Size.x && cell.y < Size.y &&
           CompartmentMask[static_cast<size_t>(cell.y) * Size.x + cell.x];
}

} // namespace vek
