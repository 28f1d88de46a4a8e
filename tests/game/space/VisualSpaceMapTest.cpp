/*
 * Runs VisualSpaceMap frame by frame and checks the node visuals, ships, direction markers,
 * ribbons and letterbox it builds and draws. A test usually calls UseMap, which loads a map and
 * emits its reset, then Frames, which lets the visuals be rebuilt and updated, and only then reads
 * them or draws. Drawing is judged either by the entries of the draw list or by the commands a
 * RecordingDraw has kept. When a test changes an encounter record or a gate later on, it emits the
 * reset again and runs a frame before looking.
 */
#include "engine/graphics/characters/RigidCharacter.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/text/FontLayout.h"
#include "game/space/SpaceMapNodeLook.h"

#include "../../support/RecordedShapes.h"
#include "../../support/RecordingDraw.h"
#include "VisualSpaceMapFixture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vek {
namespace {

// Adds the map's textures, looked up in the same assets the visual map uses so that sprites can be
// compared by physical texture, and questions about what the last draw collected.
class VisualSpaceMapTest : public test::VisualSpaceMapFixture
{
protected:
    const SpaceMapTextures& Textures() const { return m_textures; }
    void SetUp() override
    {
        // The base has to come first: it opens the bundle and loads the in-game asset set before
        // the textures are looked up.
        VisualSpaceMapFixture::SetUp();
        m_textures = SpaceMapTextures::Find(m_assets);
    }

    // Whether the last draw collected an entry showing that sprite.
    bool DrawsSprite(const SpaceMapSprite& sprite) const
    {
        const auto& entries = visual->GetDrawList().GetEntries();
        // Entries are matched by address, so the sprite has to be the one inside the visual
        // itself; an equal copy would not be found.
        return std::any_of(entries.begin(), entries.end(),
                           [&](const SpaceMapDrawEntry& entry) { return entry.sprite == &sprite; });
    }
    bool DrawsCharacter(const RigidCharacter& character) const
    {
        const auto& entries = visual->GetDrawList().GetEntries();
        return std::any_of(entries.begin(), entries.end(),
                           [&](const SpaceMapDrawEntry& entry) { return entry.character == &character; });
    }
    // The recorded commands are thrown away. The call is made for the draw list it fills, which
    // stays in the visual map for DrawsSprite and DrawsCharacter to read.
    void DrawFrame()
    {
        test::RecordingDraw draw;
        visual->Draw(draw.context);
    }

    SpaceMapTextures m_textures;
};

struct LookCase
{
    std::string encounter;
    // The location record: 0 none, 1 not visited, 2 visited.
    int record = 0;
    SpaceMapNodeLook::MarkerType marker = SpaceMapNodeLook::kFriendly;
    std::string glow = SpaceMapNodeLook::kGlow;
    bool ping = false;
    std::string character;
};

TEST_F(VisualSpaceMapTest, ANodeLooksAsItsEncounterAndTheRecordsSay)
{
    // The challenge and the raid share a glow and a figure and differ only in their marker. The
    // bar pings until its record says visited, so a missing record and an unvisited one look the
    // same. An encounter that is not defined looks like none at all.
    const LookCase cases[] = {
        {"", 0, SpaceMapNodeLook::kFriendly, SpaceMapNodeLook::kGlow, false, ""},
        {"test_challenge", 0, SpaceMapNodeLook::kChallenge, SpaceMapNodeLook::kHostileGlow, false,
         "Space/pirate_ship"},
        {"pirate_raid", 0, SpaceMapNodeLook::kHostile, SpaceMapNodeLook::kHostileGlow, false,
         "Space/pirate_ship"},
        {"rusty_bar", 0, SpaceMapNodeLook::kFriendly, SpaceMapNodeLook::kGlow, true, "Space/bar"},
        {"rusty_bar", 1, SpaceMapNodeLook::kFriendly, SpaceMapNodeLook::kGlow, true, "Space/bar"},
        {"rusty_bar", 2, SpaceMapNodeLook::kFriendly, SpaceMapNodeLook::kGlow, false, "Space/bar"},
        {"no_such_encounter", 0, SpaceMapNodeLook::kFriendly, SpaceMapNodeLook::kGlow, false, ""},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.encounter + " record " + std::to_string(c.record));
        Persistent records;
        // With record 0 no entry is made at all, since indexing the map would create one.
        if (c.record > 0)
            records.Encounters["rusty_bar"].Visited = c.record == 2;
        SpaceMapNode node;
        // No location has this name, so the figure can come only from the encounter. The dock
        // below shows that a node's name can give one too.
        node.name = "somewhere";
        node.encounter = c.encounter;
        const SpaceMapNodeLook look = SpaceMapNodeLook::Choose(node, records);
        EXPECT_EQ(look.marker, c.marker);
        EXPECT_EQ(std::string(look.glow), c.glow);
        EXPECT_EQ(look.ping, c.ping);
        EXPECT_EQ(look.character.str(), c.character);
    }

    SpaceMapNode dock;
    dock.name = "home_dock";
    EXPECT_EQ(SpaceMapNodeLook::Choose(dock, Persistent()).character, "Space/dock")
        << "without an encounter the location named like the node gives the figure";
}

TEST_F(VisualSpaceMapTest, NodeVisualsTakeTheMarkerEffectsAndFigureOfTheirLook)
{
    // The entry exists but is unvisited, so the bar starts out with its ping.
    persistent->Encounters["rusty_bar"].Visited = false;
    UseMap({{1, {200, 200}, "test_challenge"}, {2, {600, 200}, "rusty_bar"}, {3, {1000, 200}, ""}}, {});
    Frames(1);
    ASSERT_EQ(visual->GetNodeVisuals().size(), 3u);

    const VisualSpaceMapNode& challenge = NodeVisual(1);
    EXPECT_EQ(challenge.marker.texture.physical, Textures().nodeChallenge.physical);
    ASSERT_TRUE(challenge.character) << "the pirate ship's figure";
    // The pirate ship's figure stands at the node plus its offset (0, -4), hovering.
    const float hover = challenge.GetHoverOffset(visual->GetTime()).y;
    EXPECT_NEAR(challenge.character->position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(challenge.character->position.y, 200.0f - 4.0f + hover, 1e-3f);
    EXPECT_EQ(challenge.character->depth, 30.0f);
    // The glow, then the template's glow and the row's own, both riding on the figure.
    ASSERT_EQ(challenge.effects.size(), 3u);
    // The node's own glow comes first and stays with the node, while the figure's effects follow
    // it as it hovers.
    EXPECT_FALSE(challenge.effects[0].attached);
    EXPECT_TRUE(challenge.effects[1].attached);
    EXPECT_FLOAT_EQ(challenge.effects[2].effect->GetSettings().angle, std::numbers::pi_v<float>)
        << "an attached effect carries its rotation";

    const VisualSpaceMapNode& bar = NodeVisual(2);
    EXPECT_EQ(bar.marker.texture.physical, Textures().nodeFriendly.physical);
    EXPECT_EQ(bar.effects.size(), 3u) << "the ping, the glow and the bar's glow";

    const VisualSpaceMapNode& plain = NodeVisual(3);
    EXPECT_FALSE(plain.character);
    EXPECT_EQ(plain.effects.size(), 1u) << "the glow alone";

    // Visiting the bar drops the ping once the map is reset.
    persistent->Encounters["rusty_bar"].Visited = true;
    // The changed record is read only when the visuals are built again, which takes the reset and
    // then a frame.
    session->spaceMapResetEvent.Emit();
    Frames(1);
    // The ping is gone; the glow and the bar's own glow remain.
    EXPECT_EQ(NodeVisual(2).effects.size(), 2u);
}

TEST_F(VisualSpaceMapTest, AMapLoadedAgainUnannouncedIsRebuiltBeforeItsNodesAreTouched)
{
    // A save's load reads the territory's map again before anything emits the reset.
    for (const bool drawFirst : {false, true}) {
        SCOPED_TRACE(drawFirst ? "drawn first" : "updated first");
        UseMap({{1, {200, 200}, ""}, {2, {600, 200}, ""}}, {{1, 2}});
        Frames(1);
        // This replaces the nodes the visuals were built on without emitting the reset. The visual
        // map has to notice that itself, whichever of Draw and Update comes first, before it
        // follows its old node pointers.
        UseMap({{5, {300, 300}, ""}, {6, {900, 300}, ""}, {7, {900, 700}, ""}}, {{5, 6}}, false);
        if (drawFirst)
            DrawFrame();
        else
            Frames(1);
        EXPECT_EQ(visual->FindNodeVisual(1), nullptr);
        ASSERT_EQ(visual->GetNodeVisuals().size(), 3u);
        for (const int32_t id : {5, 6, 7}) {
            ASSERT_NE(visual->FindNodeVisual(id), nullptr) << id;
            // The ids alone would not prove a rebuild against the new map, so the pointer is
            // compared with the node the session holds now.
            EXPECT_EQ(NodeVisual(id).node, &Node(id));
        }
    }
}

// The earned count is held between 0 and the maximum and gives the active icons, the rest of the
// maximum gives the passive ones, and a row stops at 20 icons.
struct RowCase
{
    int32_t maximum = 0;
    int32_t earned = 0;
    size_t active = 0;
    size_t passive = 0;
};

TEST_F(VisualSpaceMapTest, ABoardingNodeShowsOneRowOfEarnedAndOpenReputation)
{
    // For example, 7 earned of 3 shows 3 active icons, negative counts show none, and 3 of 1000000
    // shows 3 active and 17 passive.
    const RowCase cases[] = {
        {5, 2, 2, 3}, {3, 0, 0, 3}, {3, 7, 3, 0}, {0, 0, 0, 0}, {-4, -1, 0, 0}, {1000000, 3, 3, 17},
    };
    UseMap({{1, {400, 400}, "pirate_raid"}}, {});
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.maximum) + " of which " + std::to_string(c.earned));
        // The record is filed under the raid's location, not under the name of the encounter the
        // node carries.
        EncounterProgress& record = persistent->Encounters["pirate_space"];
        record.MaxReputation = c.maximum;
        record.Reputation = c.earned;
        session->spaceMapResetEvent.Emit();
        Frames(1);
        const VisualSpaceMapNode& node = NodeVisual(1);
        ASSERT_EQ(node.decorations.size(), c.active + c.passive);
        // The base node's row starts at (-40, 56); icons of 16 units sit 5 apart.
        for (size_t i = 0; i < node.decorations.size(); ++i) {
            const SpaceMapSprite& icon = node.decorations[i];
            EXPECT_EQ(icon.texture.physical,
                      (i < c.active ? Textures().reputationActive : Textures().reputationPassive).physical)
                << i;
            // The step is 16 + 5 = 21 units, so the third icon sits at x -40 + 42 = 2.
            EXPECT_EQ(icon.offset, fpVector2(-40.0f + 21.0f * static_cast<float>(i), 56.0f)) << i;
            EXPECT_EQ(icon.depth, 30.0f) << "at the figure's depth";
        }
    }
    // Only the case with a maximum of 1000000 goes past the limit, and cutting the row short is
    // logged.
    EXPECT_TRUE(m_log.Contains("showing 20 icons"));
}

TEST_F(VisualSpaceMapTest, AClosedGateShowsItsTextureIconAndRequiredReputation)
{
    UseMap({{1, {400, 400}, ""}}, {});
    // Without an encounter the name picks the dock's figure, whose depth the icons take. The gate
    // fields are set here because the map that UseMap writes does not hold them.
    Node(1).name = "home_dock";
    Node(1).gateLocked = true;
    Node(1).requiredReputation = 12;
    session->spaceMapResetEvent.Emit();
    Frames(1);
    const VisualSpaceMapNode& node = NodeVisual(1);
    ASSERT_EQ(node.decorations.size(), 2u);
    EXPECT_EQ(node.decorations[0].texture.physical, Textures().gate.physical);
    EXPECT_EQ(node.decorations[0].offset, fpVector2(0.0f, -64.0f));
    EXPECT_EQ(node.decorations[1].texture.physical, Textures().reputationActive.physical);
    // The icon is at (400, 456) on the map, and adding (35, -27) to that gives the label's origin
    // checked below.
    EXPECT_EQ(node.decorations[1].offset, fpVector2(0.0f, 56.0f));
    ASSERT_TRUE(node.label);
    // Top-left in the box at the node + the icon's place + (35, -27).
    EXPECT_EQ(node.label->GetOrigin(), fpVector2(435.0f, 429.0f));
    EXPECT_GT(node.label->GetWidth(), 0.0f);
    EXPECT_EQ(node.decorations[0].depth, 20.0f) << "the dock's depth";

    // The required reputation is still 12, so it is the lock alone that brings up the icons and
    // the label.
    Node(1).gateLocked = false;
    session->spaceMapResetEvent.Emit();
    Frames(1);
    EXPECT_TRUE(NodeVisual(1).decorations.empty());
    EXPECT_FALSE(NodeVisual(1).label);
}

TEST_F(VisualSpaceMapTest, DirectionMarkersAppearAfterTheShipRestsAndFadeWhenItLeavesOrATourStarts)
{
    enum class Ending
    {
        kLeave,
        kTour,
        kTalk,
    };
    for (const Ending ending : {Ending::kLeave, Ending::kTour, Ending::kTalk}) {
        SCOPED_TRACE(static_cast<int>(ending));
        // Only nodes 2 and 3 can get a marker: node 4 is hidden below and 99 does not exist. The
        // edge to 3 lists node 1 second, so edges count from either end.
        UseMap({{1, {500, 500}, ""}, {2, {800, 520}, ""}, {3, {510, 900}, ""}, {4, {200, 500}, ""}},
               {{1, 2}, {3, 1}, {1, 4}, {1, 99}});
        Node(4).revealed = false;
        // The ship of the round before is removed, so that each ending starts with a single ship.
        world->Clear();
        SpaceActor& ship = PlaceShip(1);
        Frames(1);
        ship.moving = true;
        Frames(60);
        EXPECT_TRUE(visual->GetDirectionMarkers().GetMarkers().empty()) << "no time counts while moving";
        ship.moving = false;
        // 30 frames of 0.019 seconds make 0.57 seconds of rest, and two more make 0.608, so the
        // markers are due between the two.
        Frames(30, 0.019f);
        EXPECT_TRUE(visual->GetDirectionMarkers().GetMarkers().empty()) << "0.57 s";
        Frames(2, 0.019f);
        // The list is copied, so that the check 30 frames later can tell that the same effects are
        // still running and were not made anew.
        const std::vector<std::shared_ptr<ParticleEffect>> markers =
            visual->GetDirectionMarkers().GetMarkers();
        ASSERT_EQ(markers.size(), 2u) << "to the revealed neighbours that exist, in edge order";
        // Mostly sideways: 30 units out; mostly down: at the node.
        const float length = std::hypot(300.0f, 20.0f);
        // The way to node 2 is (300, 20), about 300.67 long, so 30 units along it puts the marker
        // near (529.93, 502.00).
        EXPECT_NEAR(markers[0]->position.x, 500.0f + 30.0f * 300.0f / length, 1e-3f);
        EXPECT_NEAR(markers[0]->position.y, 500.0f + 30.0f * 20.0f / length, 1e-3f);
        EXPECT_NEAR(markers[0]->GetSettings().angle, std::atan2(20.0f, 300.0f), 1e-5f);
        EXPECT_EQ(markers[1]->position, fpVector2(500.0f, 500.0f));
        // Node 3 lies (10, 400) away, and the angle still points there although the marker itself
        // stays at the node.
        EXPECT_NEAR(markers[1]->GetSettings().angle, std::atan2(400.0f, 10.0f), 1e-5f);
        Frames(30);
        EXPECT_EQ(visual->GetDirectionMarkers().GetMarkers(), markers) << "kept and running";
        EXPECT_GT(markers[0]->GetLiveParticleCount(), 0u);

        switch (ending) {
        case Ending::kLeave:
            ship.node = &Node(2);
            break;
        case Ending::kTour:
            world->tween.active = true;
            break;
        case Ending::kTalk:
            session->talkShowing = true;
            break;
        }
        Frames(1);
        EXPECT_TRUE(visual->GetDirectionMarkers().GetMarkers().empty());
        // A single frame moves both markers to the fading list, where they are stopped but kept
        // until their last particles are gone.
        EXPECT_EQ(visual->GetDirectionMarkers().GetFading().size(), 2u);
        EXPECT_TRUE(visual->GetDirectionMarkers().GetFading()[0]->GetSettings().stopped);
        Frames(600);
        EXPECT_TRUE(visual->GetDirectionMarkers().GetFading().empty()) << "dropped once all have finished";
        // The tour and the talk would keep the next round's markers from appearing, so both flags
        // are put back.
        world->tween.active = false;
        session->talkShowing = false;
    }
}

struct RibbonCase
{
    std::string name;
    std::vector<std::pair<int32_t, int32_t>> edges;
    size_t ribbons = 0;
    // Node 2 is unrevealed, or both ends are blocked.
    bool hideSecond = false;
    bool blockBoth = false;
};

TEST_F(VisualSpaceMapTest, OneRibbonIsDrawnPerListedEdgeBetweenRevealedOpenNodes)
{
    // Ribbons are not merged: an edge listed in both directions draws two.
    const RibbonCase cases[] = {
        {"listed once", {{1, 2}}, 1},
        {"listed both ways", {{1, 2}, {2, 1}}, 2},
        {"two edges", {{1, 2}, {3, 1}}, 2},
        {"towards an unrevealed node", {{1, 2}}, 0, true},
        {"both ends blocked", {{1, 2}}, 0, false, true},
        {"to a node that is not there", {{1, 7}}, 0},
    };
    for (const RibbonCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseMap({{1, {300, 400}, ""}, {2, {900, 400}, ""}, {3, {300, 800}, ""}}, c.edges);
        // UseMap reveals and opens all nodes, so the flags of the case have to be set after it and
        // before the frames.
        Node(2).revealed = !c.hideSecond;
        Node(1).blocked = Node(2).blocked = c.blockBoth;
        Frames(2);
        test::RecordingDraw draw;
        visual->Draw(draw.context);
        size_t ribbons = 0;
        for (const RecordingDevice::RecordedDraw& recorded : draw.device.GetDraws()) {
            // The shader program tells ribbons from the other draws, which sprites and effects
            // make.
            if (recorded.command.program != ShaderProgramType::ColorOverlay)
                continue;
            EXPECT_EQ(recorded.command.blendMode, kBlendAdditive);
            const auto vertices = recorded.GetVertices<CommonBatchVertexFormat>();
            // A ribbon is one quad of four vertices, and several may share a draw, so vertices are
            // counted rather than draws.
            ribbons += vertices.size() / 4;
            for (const CommonBatchVertexFormat& vertex : vertices) {
                EXPECT_EQ(vertex.color, VisualSpaceMap::kLineColor);
                EXPECT_EQ(vertex.z, 0.0f) << "the batch matrix carries the depth";
            }
            // Each ribbon runs along an axis here: across it, half width 10 either side.
            for (size_t quad = 0; quad + 4 <= vertices.size(); quad += 4) {
                float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
                for (size_t v = quad; v < quad + 4; ++v) {
                    minX = std::min(minX, vertices[v].x);
                    maxX = std::max(maxX, vertices[v].x);
                    minY = std::min(minY, vertices[v].y);
                    maxY = std::max(maxY, vertices[v].y);
                }
                // The shorter side is the width, 10 + 10 = 20, whether the ribbon runs across to
                // node 2 or down to node 3.
                EXPECT_NEAR(std::min(maxX - minX, maxY - minY), 20.0f, 1e-3f);
            }
        }
        EXPECT_EQ(ribbons, c.ribbons);
    }
}

TEST_F(VisualSpaceMapTest, ARibbonOutsideTheViewAtItsDepthIsNotDrawn)
{
    // At depth 60 the view shows (1920 + 60) / 1920 of itself: 30 units more left and right, 16.875 above
    // and below. A ribbon reaches 10 units either side of its nodes.
    struct Case
    {
        fpVector2 from, to;
        // A ribbon at y -25 reaches down to -15, past the view's edge at -16.875, while one at -28
        // stops at -18. On the right the edge is 1950: from x 1958 the ribbon reaches 1948, from
        // 1962 only 1952. The last case has both ends far outside but crosses the view, so testing
        // the ends alone would not do.
        size_t ribbons;
    } cases[] = {
        {{300, -25}, {900, -25}, 1},
        {{300, -28}, {900, -28}, 0},
        {{300, 1080 + 25}, {900, 1080 + 25}, 1},
        {{300, 1080 + 28}, {900, 1080 + 28}, 0},
        {{1920 + 38, 100}, {1920 + 38, 900}, 1},
        {{1920 + 42, 100}, {1920 + 42, 900}, 0},
        {{-5000, 500}, {5000, 600}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from.x) + " " + testing::PrintToString(c.from.y));
        UseMap({{1, c.from, ""}, {2, c.to, ""}}, {{1, 2}});
        Frames(1);
        test::RecordingDraw draw;
        visual->Draw(draw.context);
        size_t ribbons = 0;
        for (const RecordingDevice::RecordedDraw& recorded : draw.device.GetDraws())
            if (recorded.command.program == ShaderProgramType::ColorOverlay)
                ribbons += static_cast<size_t>(recorded.command.vertexCount) / 4;
        EXPECT_EQ(ribbons, c.ribbons);
    }
}

TEST_F(VisualSpaceMapTest, TheBatchSwitchesBlendAtEachKindChangeOfTheSortedEntries)
{
    UseMap({{1, {300, 400}, "pirate_raid"}, {2, {900, 400}, "rusty_bar"}, {3, {600, 700}, ""}}, {});
    PlaceShip(3);
    // A second of frames gives the effects time to have live particles, without which they add no
    // quads.
    Frames(60);
    test::RecordingDraw draw;
    visual->Draw(draw.context);

    // What each entry that adds quads asks for, runs of one blend merged.
    std::vector<int32_t> expected;
    for (const SpaceMapDrawEntry& entry : visual->GetDrawList().GetEntries()) {
        // An effect without particles stays in the draw list but draws nothing, so it must not
        // count as a change of blend.
        if (entry.kind == SpaceMapDrawEntry::kEffect && entry.effect->GetLiveParticleCount() == 0)
            continue;
        const int32_t blend = entry.kind == SpaceMapDrawEntry::kEffect ? kBlendPremultiplied : kBlendAlpha;
        if (expected.empty() || expected.back() != blend)
            expected.push_back(blend);
    }
    std::vector<int32_t> drawn;
    for (const RecordingDevice::RecordedDraw& recorded : draw.device.GetDraws()) {
        if (recorded.command.program == ShaderProgramType::ColorOverlay)
            continue;
        // Neighbouring draws with one blend are merged here too, as a batch can also be split for
        // other reasons, such as a change of texture.
        if (drawn.empty() || drawn.back() != recorded.command.blendMode)
            drawn.push_back(recorded.command.blendMode);
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_GE(expected.size(), 3u) << "the figures sit between effects at other depths";
    // Sorted: greater depth first.
    const auto& entries = visual->GetDrawList().GetEntries();
    // The comparison above takes the list's own order as given, so that order is checked
    // separately.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), SpaceMapDrawEntry::DrawsBefore));
}

struct CullCase
{
    std::string name;
    fpVector2 position;
    bool drawn = false;
};

TEST_F(VisualSpaceMapTest, ANodeOutsideTheViewAndItsMarginIsNotDrawn)
{
    // A node without a figure: its 40-unit marker grown by 39 across and 39 / (16 / 9) up and down.
    const CullCase cases[] = {
        {"inside", {960, 540}, true},
        {"right, within the margin", {1920 + 58, 540}, true},
        {"right, past it", {1920 + 60, 540}, false},
        {"left, within", {-58, 540}, true},
        {"left, past", {-60, 540}, false},
        {"below, within", {960, 1080 + 41.5f}, true},
        {"below, past", {960, 1080 + 42.5f}, false},
    };
    // Across, half the marker and the margin make 20 + 39 = 59, so a node 58 outside the view is
    // drawn and one 60 outside is not. Up and down it is 20 + 21.94 = 41.94, between 41.5 and
    // 42.5.
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        UseMap({{1, c.position, ""}}, {});
        Frames(1);
        DrawFrame();
        EXPECT_EQ(DrawsSprite(NodeVisual(1).marker), c.drawn);
    }
}

TEST_F(VisualSpaceMapTest, AFarNodeIsNeitherUpdatedNorDrawnUnlessTheShipIsThere)
{
    // All three nodes have the same hovering figure. Only node 1 is in view, and of the two far
    // ones only node 3 has the ship.
    UseMap(
        {{1, {600, 500}, "pirate_raid"}, {2, {6000, 500}, "pirate_raid"}, {3, {6000, 3000}, "pirate_raid"}},
        {});
    PlaceShip(3);
    Frames(1);
    // The first frame has placed all three figures; their positions are copied to compare with
    // after 30 more frames.
    const fpVector2 near = NodeVisual(1).character->position;
    const fpVector2 far = NodeVisual(2).character->position;
    const fpVector2 ship = NodeVisual(3).character->position;
    Frames(30);
    DrawFrame();
    EXPECT_NE(NodeVisual(1).character->position, near) << "the visible node hovers";
    EXPECT_EQ(NodeVisual(2).character->position, far) << "the far node is left as it was";
    EXPECT_NE(NodeVisual(3).character->position, ship) << "the ship's node is always updated";
    EXPECT_TRUE(DrawsCharacter(*NodeVisual(1).character));
    EXPECT_FALSE(DrawsCharacter(*NodeVisual(2).character));
    EXPECT_FALSE(DrawsCharacter(*NodeVisual(3).character)) << "but drawn only where it is seen";
    // SpaceWorld::FindNearestNode falls back on these bounds when no node's position is near
    // enough to the point.
    EXPECT_NE(Node(1).bounds, fpRect()) << "the node's tap bounds are its figure's";
}

TEST_F(VisualSpaceMapTest, ShipsMirrorTiltAnimateAndAreCulledByTheirBounds)
{
    UseMap({{1, {600, 500}, ""}, {2, {6000, 500}, ""}}, {});
    SpaceActor& ship = PlaceShip(1);
    SpaceActor& away = world->AddActor("player_ship", fpVector2(6000, 500));
    away.position = fpVector2(6000, 500);
    ship.position = fpVector2(600, 500);
    ship.facing = fpVector2(-1.0f, 0.0f);
    ship.angle = 0.3f;
    ship.moving = true;
    // The jump offset is added to the drawn position only, so the figure is expected around y 500
    // + 40 = 540, give or take a hover of up to 4 units.
    ship.jumpOffset = fpVector2(0.0f, 40.0f);
    Frames(2);
    DrawFrame();
    const VisualSpaceActor& seen = visual->GetActorVisuals().at(ship.id);
    ASSERT_TRUE(seen.character);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.animation, VisualSpaceActor::kMove);
    // The figure is drawn at 0.8 of its size, and facing left only turns the sign of x.
    EXPECT_EQ(seen.character->scale, fpVector2(-0.8f, 0.8f)) << "mirrored while facing left";
    EXPECT_EQ(seen.character->rotation, 0.3f);
    const float hover = std::sin(visual->GetTime() * 2.0f) * 4.0f;
    EXPECT_NEAR(seen.character->position.y, 540.0f + hover, 1e-3f);
    EXPECT_TRUE(DrawsCharacter(*seen.character));

    // An actor out of view still has a visual with a figure, but no animation is chosen for it
    // while it stays unseen.
    const VisualSpaceActor& hidden = visual->GetActorVisuals().at(away.id);
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(hidden.animation.empty()) << "not updated";
    EXPECT_FALSE(DrawsCharacter(*hidden.character));

    ship.moving = false;
    Frames(1);
    EXPECT_EQ(visual->GetActorVisuals().at(ship.id).animation, VisualSpaceActor::kIdle);
    // The id is copied first, because the reference must not be read once ProcessRemovals has
    // taken the actor out.
    const uint32_t awayId = away.id;
    world->MarkForRemoval(away);
    world->ProcessRemovals();
    // The visual goes with the removal itself, without waiting for another frame.
    EXPECT_FALSE(visual->GetActorVisuals().contains(awayId));
}

TEST_F(VisualSpaceMapTest, AnEmptyViewDrawsNothingAndAnEmptyViewportCullsAsSquare)
{
    UseMap({{1, {960, 540}, ""}}, {});
    // An empty viewport has no width to height ratio to shape the margin with, so a ratio of 1 is
    // used and the square marker gets a square cull area.
    world->camera.viewport = fpRect();
    Frames(1);
    const VisualSpaceMapNode& node = NodeVisual(1);
    EXPECT_FLOAT_EQ(node.cullRect.height, node.cullRect.width) << "aspect 1";

    // With no visible area Draw has to return before it sets up the map's camera, which the
    // unchanged projection shows.
    world->camera.visibleRect = fpRect(100.0f, 100.0f, 0.0f, 0.0f);
    test::RecordingDraw draw;
    const Camera before = draw.quads.GetCamera();
    visual->Draw(draw.context);
    EXPECT_TRUE(draw.device.GetDraws().empty());
    EXPECT_EQ(draw.quads.GetCamera().projection, before.projection) << "no camera made";
}

TEST_F(VisualSpaceMapTest, TheLetterboxShowsWhileTheMapIsBusyAndTheScreenCameraIsRestored)
{
    UseMap({{1, {960, 540}, ""}}, {});
    // A running camera tour is one of the things that make the world busy.
    world->tween.active = true;
    // Two seconds of frames let the letterbox come in before the draw.
    Frames(120);
    test::RecordingDraw draw;
    visual->Draw(draw.context);
    // Bars are told from other fills by being opaque black and as wide as the whole screen.
    size_t bars = 0;
    for (const RecordingDevice::RecordedDraw& recorded : draw.device.GetDraws())
        for (const test::RecordedQuad& fill : test::FillsOf(recorded))
            bars += fill.color == 0xFF000000u && fill.size.x == 1920.0f ? 1 : 0;
    EXPECT_EQ(bars, 2u) << "the letterbox's bars";
    // Drawing the map uses a camera of its own, so the batch has to end up with the plain screen
    // camera again for whatever is drawn next.
    const Camera screen =
        Camera::CreateOrthoForScreen(fpMatrix4::Identity(), Screen::Get(0), true, -1024.0f, 1024.0f);
    EXPECT_EQ(draw.quads.GetCamera().projection, screen.projection);
}

} // namespace
} // namespace vek
