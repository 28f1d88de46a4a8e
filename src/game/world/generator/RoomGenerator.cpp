/*
 * Lays out a ship's rooms on a grid by joining room templates at matching portals. Generate
 * reserves areas, builds the main route with its instance rooms, adds connectors and annexes,
 * opens more portals between touching rooms and closes gaps with fillers. Prepare builds a room
 * that is not yet placed, and Place marks its cells and appends it to the shared list. A grid cell
 * holds kEmpty, kReserved or a room's index in that list, so indices and list positions must
 * agree. All draws come from one generator, so reordering steps changes the layout of a seed.
 */
#include "game/world/generator/RoomGenerator.h"

#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "game/world/generator/ForwardShuffle.h"
#include "game/world/generator/ShuffleDeck.h"

#include <algorithm>
#include <string>

namespace vek {

namespace {

using Portal = RoomTemplate::Portal;

// Failed tries one loop may gather in total before it gives up; a success in between does not
// reset the count.
constexpr int kMaxFailures = 10;
// The parent can be one of the two, since its portal is still free while neighbours are counted.
constexpr int32_t kConnectorNeighbours = 2;
// No score lies above it, so every candidate passes the limit.
constexpr float kAnyScore = std::numeric_limits<float>::infinity();
// Looked up in the template table like any room; without this template no ship docks, and without
// the next one no gaps are filled.
constexpr const char* kPlayerShipTemplate = "player_ship";
constexpr const char* kFillerTemplate = "filler";
// Marking the docked ship's compartments with its index reserves them.
static_assert(GeneratedRoom::kPlayerShipIndex == RoomGenerator::kReserved);

// Ids are sets of slot bits: 0b0111 strictly contains 0b0011, while equal ids do not count.
bool IsStrictSuperset(uint64_t id, uint64_t of)
{
    return id != of && (id & of) == of;
}

// No portal may stand before a later one whose slots strictly contain its own, so that the widest opening
// between two rooms is tried first.
void MoveSupersetsAhead(std::vector<const Portal*>& portals)
{
    // After a swap the index stays, because the portal now at i may have a still wider one behind
    // it. Ids 1, 3, 7 become 3, 1, 7, then 7, 1, 3, and at the next index 7, 3, 1. Each swap
    // widens the id at i, so the loop ends.
    size_t i = 0;
    while (i < portals.size()) {
        const auto superset =
            std::find_if(portals.begin() + static_cast<std::ptrdiff_t>(i) + 1, portals.end(),
                         [&](const Portal* later) { return IsStrictSuperset(later->Id, portals[i]->Id); });
        if (superset == portals.end())
            ++i;
        else
            std::swap(portals[i], *superset);
    }
}

// The grid cell looked at across a portal. On a right or bottom grid line Start is already the first cell
// beyond, so this is the second one there; every seed's layout depends on it.
iVector2 CellBeyond(iVector2 roomPosition, const Portal& portal)
{
    return roomPosition + portal.Start + portal.Normal;
}

// Whether `candidate`, a portal of `other`, is free and meets `portal` whose start lies at `absoluteStart`.
bool Meets(const GeneratedRoom& other, const Portal& candidate, const Portal& portal, iVector2 absoluteStart)
{
    return !other.IsUsed(candidate.Id) && candidate.Name == portal.Name &&
           other.position + candidate.Start == absoluteStart;
}

// Calls visit(cell) for each compartment of the template, in row order, until it returns false.
template <class Visit> bool EveryCompartment(const RoomTemplate& roomTemplate, Visit visit)
{
    for (int32_t y = 0; y < roomTemplate.Size.y; ++y)
        for (int32_t x = 0; x < roomTemplate.Size.x; ++x)
            if (roomTemplate.IsCompartment({x, y}) && !visit(iVector2(x, y)))
                return false;
    return true;
}

// Distance of the room's span [position, position + size] from the target line at `bias` across the
// inner area; a bias outside [0, 1] switches the axis off.
float AxisScore(float bias, int32_t innerStart, int32_t innerSize, int32_t position, int32_t size)
{
    // Written as a negated range test so that a NaN bias switches the axis off too.
    if (!(bias >= 0.0f && bias <= 1.0f))
        return 0.0f;
    // An inner area from 10 with size 40 and a bias of 0.5 puts the line at 30: a room from 12 to
    // 20 scores 10, one from 33 to 38 scores 3, and one that spans 30 scores 0.
    const auto target =
        static_cast<int32_t>(static_cast<float>(innerStart) + bias * static_cast<float>(innerSize));
    if (position + size < target)
        return static_cast<float>(target - (position + size));
    if (target < position)
        return static_cast<float>(position - target);
    return 0.0f;
}

// Truncated alignment within [start, start + span - size], then clamped into it; the far edge wins when
// the room is larger than the span.
int32_t AlignedStart(float alignment, int32_t start, int32_t span, int32_t size)
{
    // Start 10, span 40, size 8 and alignment 0.5 give 10 + 16 = 26. With size 50 the sum is 5,
    // raised to 10 and then cut to 0, so that the far edges meet at 50.
    auto position =
        static_cast<int32_t>(static_cast<float>(start) + alignment * static_cast<float>(span - size));
    position = std::max(position, start);
    return std::min(position, start + span - size);
}

} // namespace

// The grid covers the outer size, which must not be negative because it is cast to size_t. The
// inner area is the tighter limit for the start room and the main route.
RoomGenerator::RoomGenerator(const GeneratorDefinition& definition, Random& random,
                             const DefinitionTable<RoomTemplate>& templates)
    : m_definition(definition), m_random(random), m_templates(templates),
      m_grid(static_cast<size_t>(definition.outerSize.x) * static_cast<size_t>(definition.outerSize.y),
             kEmpty),
      m_innerArea(definition.GetScaledSize()),
      m_wholeGrid(0, 0, definition.outerSize.x, definition.outerSize.y)
{
}

// Outside the grid reads as reserved, so callers can look past the edge: nothing fits there and no
// room is found there.
int32_t RoomGenerator::GetCell(iVector2 cell) const
{
    return InGrid(cell) ? m_grid[CellIndex(cell)] : kReserved;
}

bool RoomGenerator::InGrid(iVector2 cell) const
{
    return cell.x >= 0 && cell.y >= 0 && cell.x < m_wholeGrid.width && cell.y < m_wholeGrid.height;
}

size_t RoomGenerator::CellIndex(iVector2 cell) const
{
    return static_cast<size_t>(cell.y) * static_cast<size_t>(m_wholeGrid.width) + static_cast<size_t>(cell.x);
}

// Cells outside the grid are dropped, which the docked player ship needs because it may hang over
// the edge.
void RoomGenerator::SetCell(iVector2 cell, int32_t value)
{
    if (InGrid(cell))
        m_grid[CellIndex(cell)] = value;
}

void RoomGenerator::Generate(std::vector<GeneratedRoom>& rooms)
{
    // The placing methods reach the rooms through this pointer, so it must be set before the first
    // of them runs.
    m_rooms = &rooms;
    rooms.clear();
    std::fill(m_grid.begin(), m_grid.end(), kEmpty);
    for (const iRect& area : m_definition.reservedAreas)
        Reserve(area);
    // Without main route names there is no start room. Connectors and annexes then find no parent
    // and fillers no rooms to lie between, so the list stays empty.
    if (!m_definition.mainRouteRooms.empty())
        PlaceMainRoute();
    PlaceFromList(m_definition.connectorRooms, m_definition.connectorCount, "Connectors",
                  &RoomGenerator::PlaceConnector);
    PlaceFromList(m_definition.annexRooms, m_definition.annexCount, "Annexes", &RoomGenerator::PlaceAnnex);
    // Comes before the fillers, so no portal is opened towards one. Touching rooms can come up
    // from both sides, which gives a pair that stayed closed a second draw.
    for (GeneratedRoom& room : rooms)
        ConnectSides(room, m_definition.sideConnectionChance);
    PlaceFillers();
}

// Areas count from the inner area's corner: with the inner area at 5, an area at 2 with width 3
// reserves columns 7 to 9.
void RoomGenerator::Reserve(const iRect& area)
{
    // Clipped to the grid first: an area from the content may reach far beyond it.
    const int64_t left = std::max<int64_t>(int64_t{m_innerArea.x} + area.x, 0);
    const int64_t top = std::max<int64_t>(int64_t{m_innerArea.y} + area.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{m_innerArea.x} + area.x + area.width, m_wholeGrid.width);
    const int64_t bottom =
        std::min<int64_t>(int64_t{m_innerArea.y} + area.y + area.height, m_wholeGrid.height);
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
            SetCell({static_cast<int32_t>(x), static_cast<int32_t>(y)}, kReserved);
}

std::string RoomGenerator::DeckName(const char* listName) const
{
    return std::string("the ") + listName + " of encounter \"" + m_definition.name + "\"";
}

void RoomGenerator::PlaceMainRoute()
{
    Random& random = m_random;
    // Only one name is drawn from the start deck, but building it is handed the generator ahead of
    // the main deck and the instance shuffle, so this order is part of a seed's layout.
    ShuffleDeck<const_string_ref> startDeck(m_definition.startRooms, random, DeckName("StartRooms"));
    ShuffleDeck<const_string_ref> mainDeck(m_definition.mainRouteRooms, random, DeckName("MainRoute"));
    std::vector<GeneratorDefinition::InstanceRoom> instances = m_definition.instanceRooms;
    ShuffleForward(instances, random);

    // The list is still empty, so this goes to PlaceStart. It is the one placement whose failure
    // ends generation, since all later rooms attach to an earlier one.
    if (!PlaceMainRoom(startDeck.Draw(random)))
        throw CheckReleaseError("Could not fit starting template into tile map.");

    size_t next = 0;
    int failures = 0;
    int32_t placed = 0;
    while (failures < kMaxFailures && placed < m_definition.mainRouteCount) {
        // An instance gets the first try in each turn, but only at the newest room that is deep
        // enough and only with a score of 0, right on its target. It counts neither as a placed
        // main room nor as a failure.
        if (next < instances.size() && PlaceInstance(instances[next], 1, 0.0f, true))
            ++next;
        else if (PlaceMainRoom(mainDeck.Draw(random)))
            ++placed;
        else
            ++failures;
    }
    // Leftover instances may attach to any room at any score, with a missing depth merely adding
    // to the score. One that fits nowhere is left out, as the result is not looked at.
    for (; next < instances.size(); ++next)
        PlaceInstance(instances[next], kNoLimit, kAnyScore, false);
}

void RoomGenerator::PlaceFromList(const std::vector<const_string_ref>& names, int32_t count,
                                  const char* listName, bool (RoomGenerator::*place)(const_string_ref))
{
    if (names.empty())
        return;
    ShuffleDeck<const_string_ref> deck(names, m_random, DeckName(listName));
    int failures = 0;
    int32_t placed = 0;
    // A failed name is passed over for the next draw, so a crowded ship can end up with fewer
    // rooms than the count asks for.
    while (placed < count && failures < kMaxFailures) {
        if ((this->*place)(deck.Draw(m_random)))
            ++placed;
        else
            ++failures;
    }
}

void RoomGenerator::PlaceFillers()
{
    for (int32_t y = 0; y < m_wholeGrid.height; ++y)
        for (int32_t x = 0; x < m_wholeGrid.width; ++x) {
            const iVector2 cell(x, y);
            // A reserved cell counts as no room: it cannot flank a gap, but a filler may cover it.
            if (HoldsRoom(cell))
                continue;
            // Rooms on both sides in one direction are needed, so a gap two cells wide stays open
            // along that axis. A filler placed earlier in the scan counts as a room for the cells
            // after it.
            if ((HoldsRoom({x - 1, y}) && HoldsRoom({x + 1, y})) ||
                (HoldsRoom({x, y - 1}) && HoldsRoom({x, y + 1})))
                PlaceFiller(cell);
        }
}

std::optional<GeneratedRoom> RoomGenerator::Prepare(std::string_view name, RoomType type)
{
    std::shared_ptr<const RoomTemplate> roomTemplate = m_templates.Find(name);
    // Callers treat an unknown template name as a room that could not be placed.
    if (!roomTemplate)
        return std::nullopt;
    GeneratedRoom room;
    // The index is the list position the room will take, so no other room may be appended between
    // Prepare and Place.
    room.index = type == RoomType::PlayerShip ? GeneratedRoom::kPlayerShipIndex
                                              : static_cast<int32_t>(m_rooms->size());
    room.type = type;
    for (const Portal& portal : roomTemplate->Portals)
        room.portals.push_back(&portal);
    // Moved only after the loop has read it; the room then holds the template that its portal
    // pointers lead into.
    room.roomTemplate = std::move(roomTemplate);
    // The shuffle varies which portal is tried first, and the pass after it restores the rule that
    // wider openings precede those they contain. The draws are spent even when the room is never
    // placed.
    ShuffleForward(room.portals, m_random);
    MoveSupersetsAhead(room.portals);
    return room;
}

bool RoomGenerator::Fits(const RoomTemplate& roomTemplate, iVector2 position, const iRect& area) const
{
    // The whole bounding box must lie in the area, but only compartments need empty cells, so a
    // room's gaps may lie over another room.
    if (position.x < area.x || position.y < area.y ||
        position.x + roomTemplate.Size.x > area.x + area.width ||
        position.y + roomTemplate.Size.y > area.y + area.height)
        return false;
    // Only empty cells take a compartment: reserved cells and rooms both block.
    return EveryCompartment(roomTemplate, [&](iVector2 cell) { return GetCell(position + cell) == kEmpty; });
}

void RoomGenerator::MarkRoom(const GeneratedRoom& room, iVector2 position)
{
    EveryCompartment(*room.roomTemplate, [&](iVector2 cell) {
        SetCell(position + cell, room.index);
        return true;
    });
}

// Moves the room into the list, so callers must not use their own copy afterwards; the player ship
// alone is not listed and leaves just its reserved cells.
void RoomGenerator::Place(GeneratedRoom& room, const Placement& placement)
{
    MarkRoom(room, placement.position);
    // Id 0 stands for no portal, as with the start room and fillers.
    if (placement.newPortalId != 0)
        room.MarkUsed(placement.newPortalId);
    room.parent = placement.parent;
    if (room.parent >= 0)
        room.depth = (*m_rooms)[static_cast<size_t>(room.parent)].depth + 1;
    room.position = placement.position;
    // The push may move the whole list, so no reference or pointer to a room may be kept across
    // it.
    if (room.type != RoomType::PlayerShip)
        m_rooms->push_back(std::move(room));
}

// Adds to m_candidates the positions where a free outgoing portal of the parent meets an incoming
// portal of the same name. It does not clear the list, so PlaceInstance can gather over several
// parents.
void RoomGenerator::CollectAttachments(const GeneratedRoom& room, int32_t minNeighbours, bool innerOnly,
                                       size_t maxCount)
{
    if (room.parent < 0)
        return;
    const GeneratedRoom& parent = (*m_rooms)[static_cast<size_t>(room.parent)];
    const RoomTemplate& roomTemplate = *room.roomTemplate;
    const iRect& area = innerOnly ? m_innerArea : m_wholeGrid;
    for (const Portal* out : parent.portals) {
        if ((out->Connect & RoomTemplate::kConnectOut) == 0 || parent.IsUsed(out->Id))
            continue;
        for (const Portal& in : roomTemplate.Portals) {
            if (in.Name != out->Name || (in.Connect & RoomTemplate::kConnectIn) == 0)
                continue;
            // Puts both portal starts on the same point: a parent at (10, 4) with a portal at (3,
            // 1) and an own portal at (0, 1) give (13, 4).
            const iVector2 position = parent.position + out->Start - in.Start;
            // The docked player ship may lie partly outside the grid and over whatever it covers.
            if (room.type != RoomType::PlayerShip && !Fits(roomTemplate, position, area))
                continue;
            if (minNeighbours > 0 && CountNeighbours(room, position) < minNeighbours)
                continue;
            m_candidates.push_back({position, in.Id, out->Id, parent.index});
            // With a limit of 1 the first fit decides, so the parent's shuffled portal order
            // chooses the spot.
            if (m_candidates.size() >= maxCount)
                return;
        }
    }
}

// On failure the room is left unplaced and can be tried again with another parent; on success it
// has been moved into the list.
bool RoomGenerator::TryAttach(GeneratedRoom& room, int32_t minNeighbours, bool innerOnly)
{
    m_candidates.clear();
    CollectAttachments(room, minNeighbours, innerOnly, 1);
    if (m_candidates.empty())
        return false;
    Attach(room, m_candidates.front());
    return true;
}

// Uses up both ends of the joint: the parent's portal here, the room's own in Place.
void RoomGenerator::Attach(GeneratedRoom& room, const Placement& placement)
{
    (*m_rooms)[static_cast<size_t>(placement.parent)].MarkUsed(placement.parentPortalId);
    Place(room, placement);
}

int32_t RoomGenerator::CountNeighbours(const GeneratedRoom& room, iVector2 position)
{
    // Gathers room indices rather than portals, so two portals towards the same room count once.
    m_counted.clear();
    for (const Portal* portal : room.portals) {
        if (room.IsUsed(portal->Id))
            continue;
        const GeneratedRoom* other = RoomAt(CellBeyond(position, *portal));
        if (!other)
            continue;
        const iVector2 start = position + portal->Start;
        if (std::any_of(other->portals.begin(), other->portals.end(),
                        [&](const Portal* candidate) { return Meets(*other, *candidate, *portal, start); }))
            m_counted.insert(other->index);
    }
    return static_cast<int32_t>(m_counted.size());
}

bool RoomGenerator::PlaceStart(GeneratedRoom& room)
{
    const RoomTemplate& roomTemplate = *room.roomTemplate;
    const fpVector2& alignment = m_definition.startAlignment;
    const iVector2 position(
        AlignedStart(alignment.x, m_innerArea.x, m_innerArea.width, roomTemplate.Size.x),
        AlignedStart(alignment.y, m_innerArea.y, m_innerArea.height, roomTemplate.Size.y));
    if (!Fits(roomTemplate, position, m_innerArea))
        return false;
    // Parent -1 and portal ids of 0 mark a room that hangs on nothing.
    Place(room, {position, 0, 0, -1});
    // The player's ship docks at the start room; its compartments become reserved cells.
    if (std::optional<GeneratedRoom> ship = Prepare(kPlayerShipTemplate, RoomType::PlayerShip)) {
        // The start room is entry 0, as PlaceStart runs only on an empty list. A ship that finds
        // no matching portal is left out.
        ship->parent = 0;
        TryAttach(*ship, 0, false);
    }
    return true;
}

bool RoomGenerator::PlaceMainRoom(const_string_ref name)
{
    std::optional<GeneratedRoom> room = Prepare(name.view(), RoomType::MainRoute);
    if (!room)
        return false;
    if (m_rooms->empty())
        return PlaceStart(*room);
    // Goes from the newest room back, so the route grows at its end and branches off an earlier
    // room only when that end is blocked.
    for (int32_t parent = static_cast<int32_t>(m_rooms->size()) - 1; parent >= 0; --parent) {
        room->parent = parent;
        if (TryAttach(*room, 0, true))
            return true;
    }
    return false;
}

// Gathers all fitting spots of up to `parentLimit` parents, newest first, and takes the one with
// the lowest score that does not exceed `maxScore`.
bool RoomGenerator::PlaceInstance(const GeneratorDefinition::InstanceRoom& entry, size_t parentLimit,
                                  float maxScore, bool depthRule)
{
    std::optional<GeneratedRoom> room = Prepare(entry.name.view(), RoomType::InstanceRoom);
    if (!room)
        return false;
    m_candidates.clear();
    size_t parentsUsed = 0;
    for (int32_t parent = static_cast<int32_t>(m_rooms->size()) - 1; parent >= 0 && parentsUsed < parentLimit;
         --parent) {
        // A minimum depth of 3 needs a parent at depth 2 or more. Parents skipped here do not
        // count towards the limit.
        if (depthRule &&
            int64_t{(*m_rooms)[static_cast<size_t>(parent)].depth} < int64_t{entry.placementDepthMin} - 1)
            continue;
        room->parent = parent;
        CollectAttachments(*room, 0, false, kNoLimit);
        ++parentsUsed;
    }
    const Placement* best = nullptr;
    float bestScore = maxScore;
    for (const Placement& candidate : m_candidates) {
        const float score = ScorePlacement(entry, room->roomTemplate->Size, candidate);
        // Testing for no best yet lets a score equal to the limit through, as with 0 against 0. On
        // a tie the earlier candidate stays, which favours the newer parent.
        if (score <= maxScore && (!best || score < bestScore)) {
            best = &candidate;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    Attach(*room, *best);
    return true;
}

float RoomGenerator::ScorePlacement(const GeneratorDefinition::InstanceRoom& entry, iVector2 size,
                                    const Placement& candidate) const
{
    float score =
        AxisScore(entry.placementBias.x, m_innerArea.x, m_innerArea.width, candidate.position.x, size.x) +
        AxisScore(entry.placementBias.y, m_innerArea.y, m_innerArea.height, candidate.position.y, size.y);
    // Widened: a depth minimum read from content may sit at either end of int.
    const int64_t shortfall = int64_t{entry.placementDepthMin} -
                              (int64_t{(*m_rooms)[static_cast<size_t>(candidate.parent)].depth} + 1);
    // A minimum of 4 below a parent at depth 1 puts the room at depth 2, so the shortfall is 2 and
    // adds 102. Even the smallest shortfall adds 101.
    if (shortfall >= 1)
        score += static_cast<float>(shortfall + 100);
    return score;
}

bool RoomGenerator::PlaceConnector(const_string_ref name)
{
    std::optional<GeneratedRoom> room = PrepareBesideRooms(name, RoomType::Connector);
    if (!room)
        return false;
    // One parent order serves both passes, and every parent is tried within the inner area before
    // the whole grid is allowed.
    const std::vector<int32_t> parents = ShuffledParents(false);
    for (const bool innerOnly : {true, false})
        if (TryAttachToAny(*room, parents, kConnectorNeighbours, innerOnly)) {
            // `room` has been moved from, so the placed connector is taken from the back of the
            // list. It uses a chance of 1 instead of the definition's side chance, to open towards
            // the neighbours it was chosen for.
            ConnectSides(m_rooms->back(), 1.0f);
            return true;
        }
    return false;
}

// Annexes do not hang on other annexes, need no second neighbour and may lie anywhere in the grid.
bool RoomGenerator::PlaceAnnex(const_string_ref name)
{
    std::optional<GeneratedRoom> room = PrepareBesideRooms(name, RoomType::Annex);
    return room && TryAttachToAny(*room, ShuffledParents(true), 0, false);
}

std::optional<GeneratedRoom> RoomGenerator::PrepareBesideRooms(const_string_ref name, RoomType type)
{
    if (m_rooms->empty())
        return std::nullopt;
    return Prepare(name.view(), type);
}

std::vector<int32_t> RoomGenerator::ShuffledParents(bool skipAnnexes)
{
    std::vector<int32_t> parents;
    for (const GeneratedRoom& parent : *m_rooms)
        if (!skipAnnexes || parent.type != RoomType::Annex)
            parents.push_back(parent.index);
    ShuffleForward(parents, m_random);
    return parents;
}

bool RoomGenerator::TryAttachToAny(GeneratedRoom& room, const std::vector<int32_t>& parents,
                                   int32_t minNeighbours, bool innerOnly)
{
    for (const int32_t parent : parents) {
        room.parent = parent;
        if (TryAttach(room, minNeighbours, innerOnly))
            return true;
    }
    return false;
}

void RoomGenerator::ConnectSides(GeneratedRoom& room, float chance)
{
    // Returns without a draw, so a chance of 0 leaves the generator where it was.
    if (chance <= 0.0f)
        return;
    for (const Portal* portal : room.portals) {
        if (room.IsUsed(portal->Id))
            continue;
        GeneratedRoom* other = RoomAt(CellBeyond(room.position, *portal));
        if (!other)
            continue;
        const iVector2 start = room.position + portal->Start;
        // A failed draw moves on to the next matching portal of the other room; a success ends the
        // search, since this portal is then used.
        for (const Portal* candidate : other->portals) {
            if (!Meets(*other, *candidate, *portal, start))
                continue;
            // Connect flags play no part: touching rooms open whichever matching pair the draw allows.
            if (m_random.NextFloat() < chance) {
                other->MarkUsed(candidate->Id);
                room.MarkUsed(portal->Id);
                break;
            }
        }
    }
}

void RoomGenerator::PlaceFiller(iVector2 cell)
{
    // Placed over whatever the cell held, without a fit test.
    if (std::optional<GeneratedRoom> room = Prepare(kFillerTemplate, RoomType::Filler))
        Place(*room, {cell, 0, 0, -1});
}

// The docked ship's cells equal kReserved and so hold no room here, which keeps RoomAt from using
// that value as a list index.
bool RoomGenerator::HoldsRoom(iVector2 cell) const
{
    const int32_t value = GetCell(cell);
    return value != kEmpty && value != kReserved;
}

// The pointer is good only until the next room is appended.
GeneratedRoom* RoomGenerator::RoomAt(iVector2 cell)
{
    return HoldsRoom(cell) ? &(*m_rooms)[static_cast<size_t>(GetCell(cell))] : nullptr;
}

} // namespace vek
