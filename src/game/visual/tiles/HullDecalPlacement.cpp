/*
 * Covers a ship's hull outline with decals, drawn at random from the kinds its hull definition
 * lists. Outline segments with enough open space outside become candidates in the scratch lists.
 * Then, from the highest priority down, each candidate collects the kinds that fit it, a weighted
 * draw picks one, and the decal goes to the hull's back or front list. The stretches left on
 * either side return as new candidates, so one segment can take several decals. Room rectangles
 * must be ready before candidates are made, since each candidate looks up its environment through
 * them.
 */
#include "game/visual/tiles/HullDecalPlacement.h"

#include "engine/foundation/math/Angle.h"
#include "engine/foundation/math/LineSegment.h"
#include "engine/foundation/math/Random.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/graphics/textures/TextureHandler.h"
#include "game/definitions/encounters/HullDecalDefinition.h"
#include "game/definitions/encounters/HullDefinition.h"
#include "game/definitions/encounters/HullDirections.h"
#include "game/visual/Culling.h"
#include "game/world/tilemap/TileMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {
namespace {

constexpr float kTileWidth = 120.0f;
constexpr float kTileHeight = 60.0f;
// Open space an edge needs outwards before it takes a decal.
constexpr float kMinFree = 120.0f;
// A split leaves no stretch this short or shorter.
constexpr float kMinStretch = 60.0f;
constexpr float kProbeStep = 0.01f;
constexpr float kProbeLength = 1000000.0f;

struct DirectionAngle
{
    uint32_t bit;
    float angle;
};
constexpr DirectionAngle kDirections[] = {
    {kHullWest, kPi},
    {kHullNorth, 3.0f * kPi / 2.0f},
    {kHullEast, 0.0f},
    {kHullSouth, kPi / 2.0f},
    {kHullNorthWest, 5.0f * kPi / 4.0f},
    {kHullNorthEast, 7.0f * kPi / 4.0f},
    {kHullSouthEast, kPi / 4.0f},
    {kHullSouthWest, 3.0f * kPi / 4.0f},
};

struct DecalOption
{
    HullDecal decal;
    float len = 0.0f;
};

fpVector2 Transform(const fpVector2& point, const fpVector2& position, float angle, float scale)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return fpVector2(scale * (point.x * c - point.y * s) + position.x,
                     scale * (point.x * s + point.y * c) + position.y);
}

// All four corners are transformed because a rotation can bring any of them to an extreme.
fpRect TransformRectBounds(const fpRect& rect, const fpVector2& position, float angle, float scale)
{
    const fpVector2 corners[] = {
        Transform(fpVector2(rect.x, rect.y), position, angle, scale),
        Transform(fpVector2(rect.x + rect.width, rect.y), position, angle, scale),
        Transform(fpVector2(rect.x, rect.y + rect.height), position, angle, scale),
        Transform(fpVector2(rect.x + rect.width, rect.y + rect.height), position, angle, scale),
    };
    fpVector2 low = corners[0], high = corners[0];
    for (const fpVector2& corner : corners) {
        low = fpVector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = fpVector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    return fpRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Distance from the probe's start to where it first meets the outline's placed points: 0 inside it, the
// largest float when it meets nothing. Edges clear of the probe's box (by a pixel, beyond rounding) are not
// tested.
float ProbeOutline(const std::vector<fpVector2>& outline, const LineSegment& segment)
{
    // A probe that starts inside the outline has no open space, and the 0 makes the caller drop
    // the edge.
    if (PointInPolygon(outline, segment.p0))
        return 0.0f;
    const float minX = std::min(segment.p0.x, segment.p1.x) - 1.0f,
                maxX = std::max(segment.p0.x, segment.p1.x) + 1.0f;
    const float minY = std::min(segment.p0.y, segment.p1.y) - 1.0f,
                maxY = std::max(segment.p0.y, segment.p1.y) + 1.0f;
    bool found = false;
    float nearest = std::numeric_limits<float>::infinity();
    fpVector2 point;
    for (size_t i = 1; i < outline.size(); ++i) {
        const fpVector2 &a = outline[i - 1], &b = outline[i];
        if ((a.x < minX && b.x < minX) || (a.x > maxX && b.x > maxX) || (a.y < minY && b.y < minY) ||
            (a.y > maxY && b.y > maxY))
            continue;
        fpVector2 hit;
        if (!segment.Intersect(LineSegment(a, b), hit))
            continue;
        const float distance = (hit - segment.p0).LengthSquared();
        if (distance < nearest) {
            nearest = distance;
            point = hit;
            found = true;
        }
    }
    return found ? (segment.p0 - point).Length() : std::numeric_limits<float>::max();
}

// Kinds with ignoreCollision are passed over, so they never block a later decal.
bool OverlapsPlacedDecals(const std::vector<HullDecal>& decals, const fpRect& box)
{
    for (const HullDecal& decal : decals)
        if (!decal.definition->ignoreCollision && OverlapsStrictly(box, decal.collisionBox))
            return true;
    return false;
}

fpRect TileRectToPixelRect(const RoomInfo& room)
{
    return fpRect(float(room.x) * kTileWidth, float(room.y) * kTileHeight, float(room.width) * kTileWidth,
                  float(room.height) * kTileHeight);
}

// The nearest room not "default" to the point; room 0's name when none qualifies, empty without rooms.
std::string_view EnvironmentNear(const TileMap& map, const std::vector<fpRect>& rooms, const fpVector2& point)
{
    if (map.rooms.empty())
        return {};
    const RoomInfo* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        if (map.rooms[i].environmentName == "default")
            continue;
        const fpRect& rect = rooms[i];
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // does not allow. A point inside the room clamps to itself and has distance 0.
        const fpVector2 clamped(std::clamp(point.x, rect.x, std::max(rect.x, rect.x + rect.width)),
                                std::clamp(point.y, rect.y, std::max(rect.y, rect.y + rect.height)));
        const float distance = (point - clamped).Length();
        if (!nearest || distance < best) {
            nearest = &map.rooms[i];
            best = distance;
        }
    }
    return nearest ? nearest->environmentName : map.rooms[0].environmentName;
}

// Probes outwards from both ends of each segment and keeps the smaller distance, so one blocked
// end is enough to drop it. Each probe is tested against the segment's own outline only.
void AddEdgeCandidates(const HullDecalRequest& request)
{
    HullDecalScratch& scratch = *request.scratch;
    std::vector<fpVector2> placed;
    for (const Polygon& polygon : *request.outlines) {
        placed.clear();
        for (size_t i = 0; i < polygon.GetPointCount(); ++i)
            placed.push_back(polygon.GetPoint(i));
        for (size_t i = 1; i < placed.size(); ++i) {
            const fpVector2 a = placed[i - 1];
            const fpVector2 b = placed[i];
            const fpVector2 n = polygon.GetNormal(i - 1);
            const fpVector2 d = Normalized(b - a);
            // The start lies 0.01 off the segment and 0.01 in from its corner, so that the probe
            // does not begin on the outline itself. The polygon's normal is taken to point
            // inwards, which is why outwards is -n.
            const fpVector2 s1 = a - kProbeStep * n + kProbeStep * d;
            const fpVector2 s2 = b - kProbeStep * n - kProbeStep * d;
            const float free = std::min(ProbeOutline(placed, LineSegment(s1, s1 - kProbeLength * n)),
                                        ProbeOutline(placed, LineSegment(s2, s2 - kProbeLength * n)));
            if (!(free > kMinFree))
                continue;
            EdgeCandidate& candidate = scratch.candidates.emplace_back();
            candidate.a = a;
            candidate.b = b;
            candidate.normal = -n;
            candidate.direction = HullDirectionOf(-n);
            candidate.environment = EnvironmentNear(*request.map, scratch.rooms, (a + b) * 0.5f);
            candidate.free = free;
        }
    }
}

// Adds the kind with count 0 on first sight. The reference points into the scratch vector, so it
// must be used before another call can grow that vector.
int32_t& PlacedCount(HullDecalScratch& scratch, const HullDecalDefinition* definition)
{
    for (auto& [placed, count] : scratch.placed)
        if (placed == definition)
            return count;
    return scratch.placed.emplace_back(definition, 0).second;
}

// Each kind's texture, looked up once per placement.
const Texture& TextureOf(std::vector<std::pair<const HullDecalDefinition*, Texture>>& textures,
                         TextureHandler& handler, const HullDecalDefinition* definition)
{
    for (const auto& [kind, texture] : textures)
        if (kind == definition)
            return texture;
    return textures.emplace_back(definition, handler.GetTexture(std::string(definition->texture.view())))
        .second;
}

bool Holds(const HullDecalIndex::List& list, const HullDecalDefinition* definition)
{
    return std::find(list.begin(), list.end(), definition) != list.end();
}

// Where along the edge a decal hugs its HugDirection; random without one.
float HugParameter(uint32_t hug, const fpVector2& d, Random& random)
{
    if (hug & kHullNorth)
        return d.y > 0.0f ? 1.0f : 0.0f;
    if (hug & kHullSouth)
        return d.y > 0.0f ? 0.0f : 1.0f;
    if (hug & kHullWest)
        return d.x > 0.0f ? 0.0f : 1.0f;
    if (hug & kHullEast)
        return d.x > 0.0f ? 1.0f : 0.0f;
    return random.NextFloatTo(1.0f);
}

// The decal E would give the candidate, drawing its scale, angle and place; false when it does not fit.
bool MakeOption(const HullDecalRequest& request, const EdgeCandidate& c, const HullDecalDefinition& e,
                const Texture& texture, DecalOption& option)
{
    if (texture.IsEmpty())
        return false;
    const float width = texture.region.width, height = texture.region.height;
    // The decal's local x axis follows the outward normal, so the texture's width reaches away
    // from the hull and its height runs along the edge. The definition's x values therefore go
    // with height and its y values with width.
    const float along = height * (e.collisionBoundsMax.x - e.collisionBoundsMin.x);
    const float across = width * (e.collisionBoundsMax.y - e.collisionBoundsMin.y);
    // The scale limits divide by both extents.
    if (along == 0.0f || across == 0.0f)
        return false;
    const float length = (c.b - c.a).Length();
    if (!(along * e.scaleMin <= length) || !(across * e.scaleMin <= c.free))
        return false;
    Random& random = *request.random;
    float scale = e.fillEdge ? e.scaleMax : random.RangeFloat(e.scaleMin, e.scaleMax);
    // Shrinks the drawn scale until the collision box fits. With along 100, across 50, a drawn
    // scale of 2, length 150 and free 1000, the limits are 150 / 100 = 1.5 and 100 / 50 = 2, so
    // 1.5 is used.
    scale = std::min(std::min(length, along * scale) / along, std::min(c.free, across * scale) / across);
    if (!(along * scale >= along * e.scaleMin) || !(across * scale >= across * e.scaleMin))
        return false;
    float angle =
        random.RangeFloat(e.rotationMin, e.rotationMax) * kPi / 180.0f + std::atan2(c.normal.y, c.normal.x);
    // fmod keeps the sign of its input, so a negative result is lifted by a full turn.
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f)
        angle += kTwoPi;

    const fpVector2 d = length > 0.0f ? (c.b - c.a) / length : fpVector2();
    const float len = scale * height;
    // The position may move between the two places where the unrotated collision box meets an end
    // of the segment. With len 100, bounds from 0.1 to 0.9 and origin 0.5, it stays 40 pixels from
    // each end.
    const fpVector2 first = c.a + len * (e.origin.x - e.collisionBoundsMin.x) * d;
    const fpVector2 last = c.b - len * (e.collisionBoundsMax.x - e.origin.x) * d;
    const fpVector2 position = first + HugParameter(e.hugDirection, d, random) * (last - first);

    const fpRect quad(-width * e.origin.y, -height * e.origin.x, width, height);
    const fpRect collision(width * (e.collisionBoundsMin.y - e.origin.y),
                           height * (e.collisionBoundsMin.x - e.origin.x), across, along);
    HullDecal& decal = option.decal;
    decal.definition = &e;
    decal.texture = texture;
    decal.bounds = TransformRectBounds(quad, position, angle, scale);
    decal.collisionBox = TransformRectBounds(collision, position, angle, scale);
    decal.position = position;
    decal.angle = angle;
    decal.scale = fpVector2(scale, scale);
    decal.colour = e.color;
    decal.pivot = fpVector2(width * e.origin.y, height * e.origin.x);
    // A kind refused here has already used the generator, so changing the order or number of draws
    // above changes the decals that follow from the same state.
    if (!e.ignoreCollision && (OverlapsPlacedDecals(request.hull->backDecals, decal.collisionBox) ||
                               OverlapsPlacedDecals(request.hull->frontDecals, decal.collisionBox)))
        return false;
    option.len = len;
    return true;
}

// Queues what is left of the edge on one side of a placed decal. The part copies the old
// candidate, so direction, environment and open space carry over without a new probe.
void SplitEdgeCandidate(std::vector<EdgeCandidate>& candidates, const EdgeCandidate& c, const fpVector2& from,
                        const fpVector2& to, const fpVector2& d)
{
    const fpVector2 stretch = to - from;
    const float length = stretch.Length();
    // The length test comes first and keeps the division from a zero length. The dot product is
    // about 1 while the stretch runs along d and -1 when the decal reaches past the end, and such
    // a reversed stretch is dropped.
    if (!(length > kMinStretch) || std::fabs(Dot(stretch / length, d) - 1.0f) > 0.00001f)
        return;
    EdgeCandidate& part = candidates.emplace_back(c);
    part.a = from;
    part.b = to;
    part.level = c.level + 1;
}

} // namespace

void DecalDeck::Clear()
{
    m_weights.clear();
}

void DecalDeck::Add(int32_t placedSoFar)
{
    m_weights.push_back(1.0f / (1.0f + float(placedSoFar)));
}

size_t DecalDeck::Draw(Random& random) const
{
    float total = 0.0f;
    for (float weight : m_weights)
        total += weight;
    const float r = random.RangeFloat(0.0f, total);
    float sum = 0.0f;
    for (size_t i = 0; i < m_weights.size(); ++i) {
        sum += m_weights[i];
        if (sum >= r)
            return i;
    }
    return 0;
}

uint32_t HullDirectionOf(const fpVector2& normal)
{
    constexpr float kEighth = kPi / 4.0f;
    float angle = normal.Angle();
    // Rounds to the nearest eighth turn: 100 degrees has remainder 10 and goes down to 90, while
    // 350 has remainder 35 and goes up to 360, which must become 0 because the table lists east as
    // 0.
    const float r = std::fmod(angle, kEighth);
    angle = r < kEighth / 2.0f ? angle - r : angle - r + kEighth;
    if (std::fabs(angle - kTwoPi) < 0.00001f)
        angle = 0.0f;
    for (const DirectionAngle& direction : kDirections)
        if (std::fabs(angle - direction.angle) < 0.00001f)
            return direction.bit;
    return 0;
}

// Decals already in the hull count for the overlap tests and the total limit, but not for a kind's
// own count, which starts from zero.
void PlaceHullDecals(const HullDecalRequest& request)
{
    HullDecalScratch& scratch = *request.scratch;
    const TileMap& map = *request.map;
    if (!map.hull)
        return;
    scratch.rooms.clear();
    scratch.candidates.clear();
    scratch.placed.clear();
    for (const RoomInfo& room : map.rooms)
        scratch.rooms.push_back(TileRectToPixelRect(room));
    AddEdgeCandidates(request);

    const TileMapLayer* layer = map.GetForegroundLayer();
    const int32_t width = layer ? layer->width : 0;
    const int32_t height = layer ? layer->height : 0;
    // The exit tile is where the ship docks.
    const iVector2 dockTile = map.exitTile;
    // A saved exit tile may lie anywhere; doubled it must not overflow.
    const float side = int64_t(width) < 2 * int64_t(dockTile.x) ? 1.0f : -1.0f;
    // The edge of the exit tile on the given side, 120 pixels above the tile's middle. With a map
    // width of 40 and exit tile (35, 10), side is 1 and the dock is (4320, 510).
    const fpVector2 dock(float(dockTile.x) * kTileWidth + 60.0f + side * 60.0f,
                         float(dockTile.y) * kTileHeight + 30.0f - 120.0f);
    const std::vector<fpVector2>& grid = *request.relativePositions;
    HullVisual& hull = *request.hull;
    Random& random = *request.random;
    std::vector<DecalOption> options;
    DecalDeck deck;
    std::vector<std::pair<const HullDecalDefinition*, Texture>> textures;

    for (const int32_t priority : request.index->Priorities()) {
        scratch.kinds.clear();
        for (const HullDecalDefinition* definition : request.index->ByPriority(priority))
            if (Holds(map.hull->decals, definition))
                scratch.kinds.push_back(definition);
        if (scratch.kinds.empty())
            continue;
        for (size_t i = 0; i < scratch.candidates.size();) {
            // A copy, because splitting appends to this same vector and may move its elements.
            const EdgeCandidate c = scratch.candidates[i];
            const fpVector2 m = (c.a + c.b) * 0.5f;
            const int32_t tx = int32_t(m.x / kTileWidth), ty = int32_t(m.y / kTileHeight);
            fpVector2 uv(tx < 0 ? 0.0f : 1.0f, ty < 0 ? 0.0f : 1.0f);
            if (tx >= 0 && ty >= 0 && tx < width && ty < height && size_t(tx + ty * width) < grid.size())
                uv = grid[size_t(tx + ty * width)];
            // Leaves the docking place bare: a segment is skipped when it faces the dock's side
            // and its middle lies within 120 pixels of the dock horizontally and 720 vertically.
            if (std::fabs(c.normal.y) < 0.01f && std::fabs(c.normal.x - side) < 0.01f &&
                std::fabs(m.x - dock.x) <= 120.0f && std::fabs(m.y - dock.y) <= 720.0f) {
                ++i;
                continue;
            }
            const HullDecalIndex::List& allowed = request.index->ByDirection(c.direction);
            options.clear();
            deck.Clear();
            for (const HullDecalDefinition* e : scratch.kinds) {
                if (!Holds(allowed, e) || uv.x < e->horizontalRangeMin || uv.x > e->horizontalRangeMax ||
                    uv.y < e->verticalRangeMin || uv.y > e->verticalRangeMax)
                    continue;
                if (!e->environment.empty() && e->environment.view() != c.environment)
                    continue;
                const int32_t placed = PlacedCount(scratch, e);
                // A maxAllowed below 1 means no limit. Kinds with a hug direction take only whole
                // segments, because an end of a split part may border another decal instead of a
                // corner.
                if ((e->maxAllowed >= 1 && placed >= e->maxAllowed) || (e->hugDirection != 0 && c.level >= 2))
                    continue;
                DecalOption option;
                if (!MakeOption(request, c, *e, TextureOf(textures, *request.textures, e), option))
                    continue;
                // Deck and options grow together, so the index drawn later names the matching
                // option.
                deck.Add(placed);
                options.push_back(std::move(option));
            }
            // The candidate stays in the list, so a lower priority can still use it.
            if (options.empty()) {
                ++i;
                continue;
            }
            if (hull.backDecals.size() + hull.frontDecals.size() >= kMaxHullDecals) {
                LogHandler::Log(LogChannel::kAssets, LogHandler::kWarning,
                                "Visualizer: hull \"" + std::string(map.hull->GetName().view()) +
                                    "\" holds " + std::to_string(kMaxHullDecals) +
                                    " decals; no more are placed");
                return;
            }
            const DecalOption& chosen = options[deck.Draw(random)];
            const HullDecalDefinition& e = *chosen.decal.definition;
            (e.sortBack ? hull.backDecals : hull.frontDecals).push_back(chosen.decal);
            ++PlacedCount(scratch, &e);
            const float length = (c.b - c.a).Length();
            const fpVector2 d = length > 0.0f ? (c.b - c.a) / length : fpVector2();
            const fpVector2 position = chosen.decal.position;
            // Cuts the decal's collision length out of the edge. On a whole 300 pixel segment with
            // the box from 100 to 180, parts of 100 and 120 pixels remain, both long enough to
            // keep and both at level 2.
            SplitEdgeCandidate(scratch.candidates, c, c.a,
                               position - chosen.len * (e.origin.x - e.collisionBoundsMin.x) * d, d);
            SplitEdgeCandidate(scratch.candidates, c,
                               position + chosen.len * (e.collisionBoundsMax.x - e.origin.x) * d, c.b, d);
            // The next candidate slides into place i, so i is not advanced. The new parts sit at
            // the end and get their turn in this same priority pass.
            scratch.candidates.erase(scratch.candidates.begin() + std::ptrdiff_t(i));
        }
    }
}

} // namespace vek
