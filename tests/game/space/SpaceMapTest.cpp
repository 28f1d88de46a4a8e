/*
 * Writes small XML maps into a bundle, loads them through SpaceMap and compares the result with
 * hand-written expectations. A load reads the main file and then its variants, appending nodes and
 * edges in that order, and the lookups by id, by name and by edge work on the joined lists. Exits
 * are a separate step: SetExits turns node names into ids of the map loaded at that moment, so it
 * has to follow Load. The last tests cover what a load drops, what makes it fail and what state a
 * failure leaves behind.
 */
#include "game/space/SpaceMap.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"

#include "../../support/ErrorOf.h"
#include "../../support/LogCapture.h"
#include "MapBundle.h"

#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

using test::LoadedMap;
using test::MapXml;

// Each node as "id name (x,y)", with " gate", its encounter and " boarding" when it has them; then the
// edges.
std::string Summary(const SpaceMap& map)
{
    // Two joined nodes read "1 a (0,0); 2 b (0,0); edges 1-2". The word edges is written even when
    // there are none, so an expectation also states that no edge was read.
    std::string text;
    for (const SpaceMapNode& node : map.GetNodes()) {
        // The format prints numbers as a stream does by default, so 10.0 comes out as 10 and 2e1
        // as 20.
        text += (boost::format("%1% %2% (%3%,%4%)") % node.id % node.name % node.position.x % node.position.y)
                    .str();
        if (node.gateLocked)
            text += " gate";
        // This is the live encounter, which the load empties when no definition has it, so such a
        // node shows nothing here.
        if (!node.encounter.empty())
            text += " " + node.encounter;
        if (node.boarding)
            text += " boarding";
        text += "; ";
    }
    text += "edges";
    for (const SpaceMapEdge& edge : map.GetEdges())
        text += (boost::format(" %1%-%2%") % edge.first % edge.second).str();
    return text;
}

const char* const kTwoNodes = "<Node><Id>1</Id><Name>a</Name></Node><Node><Id>2</Id><Name>b</Name></Node>";

// Byte order compares character codes: B is 66 and a is 97, so m_B.ge is read before m_a.ge and
// m_b.ge, and the nodes come out as 1, 4, 2, 3. Integer fields tolerate blanks in front and text
// behind: " -3" reads -3 and " 2 gates" reads 2, while "x" reads 0. A bare Node element gets the
// id 0 and so the name 0.
TEST(SpaceMap, FilesReadAsTheirNodesAndEdges)
{
    using Files = std::vector<std::pair<std::string, std::string>>;
    const struct
    {
        const char* label;
        // The order in this list does not set the reading order: the second case has m_b.ge before
        // m_a.ge and still expects node 2 ahead of node 3.
        Files files;
        const char* summary;
    } cases[] = {
        {"the main file only",
         {{"m.ge", MapXml(kTwoNodes, "<Edge First='1' Second='2'/>")}},
         "1 a (0,0); 2 b (0,0); edges 1-2"},
        {"variants follow in byte order of their names; other names and subfolders are not read",
         {{"m.ge", MapXml("<Node><Id>1</Id></Node>", "<Edge First='1' Second='2'/>")},
          {"m_b.ge", MapXml("<Node><Id>3</Id></Node>", "<Edge First='3' Second='1'/>")},
          {"m_a.ge", MapXml("<Node><Id>2</Id></Node>")},
          {"m_B.ge", MapXml("<Node><Id>4</Id></Node>")},
          {"mx.ge", MapXml("<Node><Id>8</Id></Node>")},
          {"m_c.xml", MapXml("<Node><Id>8</Id></Node>")},
          {"SpaceMaps/deep/m_d.ge", MapXml("<Node><Id>9</Id></Node>")}},
         "1 1 (0,0); 4 4 (0,0); 2 2 (0,0); 3 3 (0,0); edges 1-2 3-1"},
        {"a node without a name is named by its id",
         {{"m.ge", MapXml("<Node><Id>7</Id></Node><Node><Id> -3</Id></Node><Node/>")}},
         "7 7 (0,0); -3 -3 (0,0); 0 0 (0,0); edges"},
        {"a position's numbers are parted by a blank, a comma or a semicolon",
         {{"m.ge", MapXml("<Node><Id>1</Id><Position>10,20</Position></Node>"
                          "<Node><Id>2</Id><Position>10 20</Position></Node>"
                          "<Node><Id>3</Id><Position>10;20</Position></Node>"
                          "<Node><Id>4</Id><Position>-1.5 , 2e1</Position></Node>"
                          "<Node><Id>5</Id><Position>12</Position></Node>")}},
         "1 1 (10,20); 2 2 (10,20); 3 3 (10,20); 4 4 (-1.5,20); 5 5 (12,0); edges"},
        {"only a required reputation above 0 makes a gate",
         {{"m.ge", MapXml("<Node><Id>1</Id><RequiredReputation>0</RequiredReputation></Node>"
                          "<Node><Id>2</Id><RequiredReputation>-1</RequiredReputation></Node>"
                          "<Node><Id>3</Id><RequiredReputation>1</RequiredReputation></Node>"
                          "<Node><Id>4</Id><RequiredReputation> 2 gates</RequiredReputation></Node>")}},
         "1 1 (0,0); 2 2 (0,0); 3 3 (0,0) gate; 4 4 (0,0) gate; edges"},
        {"a missing end of an edge reads 0",
         {{"m.ge",
           MapXml(kTwoNodes, "<Edge First='2'/><Edge Second='1'/><Edge/><Edge First='x' Second='2'/>")}},
         "1 a (0,0); 2 b (0,0); edges 2-0 0-1 0-0 0-2"},
        {"encounters board for a boarding mission only",
         {{"m.ge", MapXml("<Node><Id>1</Id><Encounter>pirate_raid</Encounter></Node>"
                          "<Node><Id>2</Id><Encounter>rusty_bar</Encounter></Node>"
                          "<Node><Id>3</Id><Encounter></Encounter></Node>")}},
         "1 1 (0,0) pirate_raid boarding; 2 2 (0,0) rusty_bar; 3 3 (0,0); edges"},
        {"the root's name and other elements do not matter",
         {{"m.ge", "<Anything><Edges><Edge First='5' Second='6'/></Edges><Extra/>"
                   "<Nodes><Node><Id>5</Id><Unknown>x</Unknown></Node><Other/></Nodes></Anything>"}},
         "5 5 (0,0); edges 5-6"},
    };
    for (const auto& c : cases) {
        // Every case loads a map named m, so each has a bundle of its own to keep out the variants
        // of the case before.
        test::MapBundle bundle;
        for (const auto& [file, text] : c.files)
            bundle.Write(file, text);
        EXPECT_EQ(Summary(LoadedMap("m")), c.summary) << c.label;
    }
}

TEST(SpaceMap, AFreshlyReadNodeHasTheDefaults)
{
    test::MapBundle bundle;
    bundle.Write(
        "m.ge",
        MapXml("<Node><Id>4</Id><Name>gate</Name><Position>3 4</Position>"
               "<Encounter>pirate_raid</Encounter><RequiredReputation>2</RequiredReputation></Node>"));
    const SpaceMap map = LoadedMap("m");
    ASSERT_EQ(map.GetNodes().size(), 1u);
    const SpaceMapNode& node = map.GetNodes()[0];
    EXPECT_EQ(node.fileEncounter, "pirate_raid");
    EXPECT_EQ(node.requiredReputation, 2);
    // A new node starts blocked while the flags checked together below start false. The gate is
    // locked because the required reputation of 2 is above 0.
    EXPECT_TRUE(node.blocked);
    EXPECT_TRUE(node.gateLocked);
    EXPECT_EQ(node.predecessor, nullptr);
    EXPECT_EQ(node.cost, 0.0f);
    EXPECT_FALSE(node.visited || node.questLocked || node.revealed || node.pointerShown);
    EXPECT_EQ(node.bounds.width, 0.0f);
    EXPECT_EQ(node.bounds.height, 0.0f);
}

TEST(SpaceMap, LookupsFollowTheFilesAndALaterIdWins)
{
    test::MapBundle bundle;
    bundle.Write(
        "m.ge",
        MapXml("<Node><Id>5</Id><Name>first</Name></Node><Node><Id>6</Id><Name>twin</Name></Node>"
               "<Node><Id>7</Id><Name>lonely</Name></Node>",
               "<Edge First='5' Second='6'/><Edge First='6' Second='99'/><Edge First='6' Second='6'/>"));
    bundle.Write("m_v.ge",
                 MapXml("<Node><Id>5</Id><Name>second</Name></Node><Node><Id>8</Id><Name>twin</Name></Node>",
                        "<Edge First='8' Second='5'/>"));
    SpaceMap map = LoadedMap("m");
    // The joined list is first, twin, lonely, second, twin with the ids 5, 6, 7, 5, 8. A repeated
    // id neither merges nor removes a node, which is why there are five.
    ASSERT_EQ(map.GetNodes().size(), 5u);
    EXPECT_EQ(map.FindNodeById(5), &map.GetNodes()[3]) << "the node read last";
    EXPECT_EQ(map.FindNodeById(4), nullptr);
    // Duplicates are settled in opposite ways: an id goes to the last node that has it, a name to
    // the first. Id 5 gives index 3, but twin gives index 1 and not 4.
    EXPECT_EQ(map.FindNodeByName("twin"), &map.GetNodes()[1]) << "the first of the name";
    EXPECT_EQ(map.FindNodeByName("first"), &map.GetNodes()[0]) << "found by name though its id was taken";
    // Names have to match whole, so neither a prefix nor a trailing blank finds the node.
    EXPECT_EQ(map.FindNodeByName("twi"), nullptr);
    EXPECT_EQ(map.FindNodeByName("twin "), nullptr);

    // The copy into a vector allows a comparison with a literal list, order included.
    const auto edges = [&](int32_t id) {
        return std::vector<SpaceMapEdge>(map.GetEdgesOf(id).begin(), map.GetEdgesOf(id).end());
    };
    EXPECT_EQ(edges(6), (std::vector<SpaceMapEdge>{{5, 6}, {6, 99}, {6, 6}})) << "an edge to itself once";
    // Edges belong to ids and not to nodes, so both nodes with id 5 share this list. The variant's
    // edge comes after the main file's.
    EXPECT_EQ(edges(5), (std::vector<SpaceMapEdge>{{5, 6}, {8, 5}}));
    EXPECT_TRUE(edges(7).empty());
    EXPECT_EQ(edges(99), (std::vector<SpaceMapEdge>{{6, 99}})) << "an id no node has";

    const SpaceMapNode& six = *map.FindNodeById(6);
    // The four results fit one rule: if the edge's first id is the node's own, take the second,
    // otherwise the first. Seen from 6, the edge 5-6 gives 5, 6-6 gives 6, 6-99 gives 99, which no
    // node has, and 8-5 gives 8.
    EXPECT_EQ(map.GetOtherEnd(six, {5, 6}), map.FindNodeById(5));
    EXPECT_EQ(map.GetOtherEnd(six, {6, 6}), &six);
    EXPECT_EQ(map.GetOtherEnd(six, {6, 99}), nullptr) << "the other end is not on the map";
    EXPECT_EQ(map.GetOtherEnd(six, {8, 5}), map.FindNodeById(8)) << "an edge of neither end reads its first";
}

ExitDestination Exit(const char* from, const char* to, const char* territory)
{
    // The last field marks an exit that resets progress, which none of the exits built here does.
    return {const_string_ref(from), const_string_ref(to), const_string_ref(territory), false};
}

TEST(SpaceMap, ExitsAreKeptByNodeInTheirOrder)
{
    test::MapBundle bundle;
    bundle.Write("m.ge",
                 MapXml("<Node><Id>1</Id><Name>west</Name></Node><Node><Id>2</Id><Name>east</Name></Node>"
                        "<Node><Id>3</Id><Name>north</Name></Node>"));
    SpaceMap map = LoadedMap("m");
    EXPECT_EQ(map.FindExitNodeToTerritory("rim", true), nullptr) << "no exits";

    // East is given two exits, and the exit from nowhere names no node of this map, so it is left
    // out.
    const ExitDestination exits[] = {Exit("east", "dock", "rim"), Exit("nowhere", "x", "core"),
                                     Exit("west", "gate", "core"), Exit("east", "pier", "rim")};
    map.SetExits(exits);
    ASSERT_NE(map.FindExit(2), nullptr);
    // The later exit overwrites the earlier one, so east now leads to pier and no longer to dock.
    EXPECT_EQ(*map.FindExit(2), exits[3]) << "the later exit of the node";
    EXPECT_EQ(*map.FindExit(1), exits[2]);
    EXPECT_EQ(map.FindExit(3), nullptr);
    // With the fallback allowed, a territory that no exit leads to gives the node of the first
    // exit. East came first in the list, and taking its second exit does not move it behind west,
    // so the answer is node 2.
    const struct
    {
        const char* territory;
        bool fallback;
        const SpaceMapNode* node;
    } cases[] = {
        {"core", false, map.FindNodeById(1)},
        {"rim", false, map.FindNodeById(2)},
        {"elsewhere", false, nullptr},
        {"elsewhere", true, map.FindNodeById(2)}, // the east exit kept its first place
        {"", true, map.FindNodeById(2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.FindExitNodeToTerritory(c.territory, c.fallback), c.node) << c.territory << c.fallback;

    // The new set replaces the old one completely. As its one exit matches no node, even the
    // fallback has nothing to give.
    map.SetExits(std::vector<ExitDestination>{Exit("nowhere", "x", "rim")});
    EXPECT_EQ(map.FindExit(2), nullptr) << "replaced by nothing";
    EXPECT_EQ(map.FindExitNodeToTerritory("rim", true), nullptr);
}

TEST(SpaceMap, ASecondLoadReplacesTheGraphButKeepsTheExits)
{
    test::MapBundle bundle;
    bundle.Write("one.ge", MapXml(kTwoNodes, "<Edge First='1' Second='2'/>"));
    bundle.Write("two.ge", MapXml("<Node><Id>2</Id><Name>c</Name></Node>"));
    AssetHandler assets;
    SpaceMap map;
    map.Load("one", assets);
    // The name b becomes id 2 here, while map one is loaded. The exit is kept under that id, so
    // after the next load it belongs to c, the node with id 2 in map two.
    map.SetExits(std::vector<ExitDestination>{Exit("b", "x", "rim")});
    map.Load("two", assets);
    EXPECT_EQ(map.GetName(), "two");
    EXPECT_EQ(Summary(map), "2 c (0,0); edges");
    // The edge lists by id are rebuilt along with the edges, so the old edge 1-2 cannot be reached
    // through its ids either.
    EXPECT_TRUE(map.GetEdgesOf(1).empty());
    EXPECT_EQ(map.FindExitNodeToTerritory("rim", false), map.FindNodeById(2)) << "the exit of id 2 stays";
    // Setting the exits again looks the names up in the new map. Code that switches maps therefore
    // has to call SetExits after Load to get exits that fit.
    map.SetExits(std::vector<ExitDestination>{Exit("b", "x", "rim")});
    EXPECT_EQ(map.FindExit(2), nullptr) << "no node is named b now";
}

TEST(SpaceMap, EncountersNoDefinitionHasAreLoggedOnceAndLeaveTheirNodesWithout)
{
    test::MapBundle bundle;
    bundle.Write("m.ge", MapXml("<Node><Id>1</Id><Encounter>ghost_ship</Encounter></Node>"
                                "<Node><Id>2</Id><Encounter>pirate_raid</Encounter></Node>"
                                "<Node><Id>3</Id><Encounter>lost_moon</Encounter></Node>"));
    // The capture has to exist before the load, because the line is logged while loading.
    test::LogCapture log;
    const SpaceMap map = LoadedMap("m");
    EXPECT_EQ(Summary(map), "1 1 (0,0); 2 2 (0,0) pirate_raid boarding; 3 3 (0,0); edges");
    // The encounter as read from the file is emptied too, not just the live one.
    EXPECT_EQ(map.GetNodes()[0].fileEncounter, "");
    // Two nodes name unknown encounters, yet one line covers the map: it gives their number and
    // quotes the first name.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Has({"'m'", "2 nodes", "'ghost_ship'"})) << log.Lines()[0];
}

TEST(SpaceMap, FilesThatCannotBeReadFailTheLoadWithTheReadersMessage)
{
    const std::string nodeLimit = std::to_string(SpaceMapLimits::kMaxNodes);
    const auto repeated = [](const char* element, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += element;
        return text;
    };
    const auto padded = [](size_t size) {
        std::string text = MapXml("<Node><Id>1</Id></Node>");
        // The blanks go in before the last character, so the text ends as it did before and is
        // exactly size bytes long. The size must not be below that of the unpadded text, or the
        // unsigned subtraction wraps around to a huge count.
        text.insert(text.size() - 1, std::string(size - text.size(), ' '));
        return text;
    };
    using Files = std::vector<std::pair<std::string, std::string>>;
    Files manyVariants = {{"m.ge", MapXml("")}};
    // The loop deliberately runs one past the limit: m_00.ge to m_64.ge are 65 variants.
    for (size_t i = 0; i <= SpaceMapLimits::kMaxVariants; ++i)
        manyVariants.emplace_back((boost::format("m_%1$02d.ge") % i).str(), MapXml(""));
    // Without the last entry, the main file and exactly 64 variants remain.
    Files allowedVariants(manyVariants.begin(), manyVariants.end() - 1);
    // Nodes are counted over all files of the map, and the error names the file that goes over:
    // with one below the limit in m.ge, the second node of m_a.ge is the one too many. The
    // mismatch is reported at character 19 because the 10 characters of the SpaceMap tag, the 7 of
    // the Nodes tag and the 2 that open the end tag come first.
    const struct
    {
        const char* label;
        Files files;
        // The text "(no error)" stands for a load that succeeds.
        std::string message;
    } cases[] = {
        {"no main file", {{"m_a.ge", MapXml("")}}, "Could not read file SpaceMaps/m.ge"},
        {"an empty main file", {{"m.ge", ""}}, "Could not read file SpaceMaps/m.ge"},
        {"malformed XML",
         {{"m.ge", "<SpaceMap><Nodes></SpaceMap>"}},
         "Could not parse 'SpaceMaps/m.ge': Start-end tags mismatch (around char 19)"},
        {"a malformed variant",
         {{"m.ge", MapXml("")}, {"m_a.ge", "<"}},
         "Could not parse 'SpaceMaps/m_a.ge': "},
        {"a file at the size limit", {{"m.ge", padded(SpaceMapLimits::kMaxFileBytes)}}, "(no error)"},
        {"a file over it",
         {{"m.ge", padded(SpaceMapLimits::kMaxFileBytes + 1)}},
         "SpaceMaps/m.ge: file size exceeds limit 4194304"},
        {"64 variants", allowedVariants, "(no error)"},
        {"65 variants", manyVariants, "SpaceMaps/m.ge: variants exceeds limit 64"},
        {"nodes at the limit over two files",
         {{"m.ge", MapXml(repeated("<Node/>", SpaceMapLimits::kMaxNodes - 1))},
          {"m_a.ge", MapXml("<Node/>")}},
         "(no error)"},
        {"one more node",
         {{"m.ge", MapXml(repeated("<Node/>", SpaceMapLimits::kMaxNodes - 1))},
          {"m_a.ge", MapXml("<Node/><Node/>")}},
         "SpaceMaps/m_a.ge: nodes exceeds limit " + nodeLimit},
        {"edges at the limit",
         {{"m.ge", MapXml("", repeated("<Edge/>", SpaceMapLimits::kMaxEdges))}},
         "(no error)"},
        {"one more edge",
         {{"m.ge", MapXml("", repeated("<Edge/>", SpaceMapLimits::kMaxEdges + 1))}},
         "SpaceMaps/m.ge: edges exceeds limit 262144"},
    };
    for (const auto& c : cases) {
        test::MapBundle bundle;
        for (const auto& [file, text] : c.files)
            bundle.Write(file, text);
        // Handler and map are new for each case, because a failure is cached and every case loads
        // the same name.
        AssetHandler assets;
        SpaceMap map;
        const std::string error = test::ErrorOf([&] { map.Load("m", assets); });
        // Just the beginning is compared, so a case can leave the XML parser's own wording open,
        // as the malformed variant does.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.label;
        if (c.message == "(no error)")
            continue;
        // Two more loads through the same handler must fail like the first. This one checks the
        // type of the exception, the next one its whole message.
        EXPECT_THROW(map.Load("m", assets), AssetLoadError) << c.label;
        EXPECT_EQ(test::ErrorOf([&] { map.Load("m", assets); }), error)
            << c.label << ": the cached failure again";
        EXPECT_TRUE(map.GetNodes().empty() && map.GetEdges().empty()) << c.label;
        // The first load and the two repeats make 3, so failed loads count as well. Since they
        // empty the node list, node pointers taken before a load must not be used after it,
        // whether it succeeds or not.
        EXPECT_EQ(map.GetLoadCount(), 3u) << c.label << ": a failed load still empties the nodes held";
    }
}

} // namespace
} // namespace vek
