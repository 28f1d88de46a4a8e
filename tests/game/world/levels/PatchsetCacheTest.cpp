/*
 * Tests the process-wide cache of patch sets and the index that lists, for a folder and a room,
 * the patches that fit the room's template. Helper functions build the XML text from layers up to
 * whole sets, and the fixture writes it into a temporary bundle. A lookup through Areas reads the
 * sets of the folder, checks each patch against the template and returns a shared list, or null
 * when nothing fits. The index and LoadPatchset share the same cached sets, and asking for another
 * folder drops them. Since the cache outlives a single test, the fixture clears it before and
 * after.
 */
#include "game/world/levels/PatchsetCache.h"

#include "game/definitions/encounters/RoomTemplate.h"

#include "../../../support/CaseNames.h"
#include "../../../support/ErrorOf.h"
#include "../../../support/TempFolder.h"
#include "../../definitions/RowTable.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

// A template of 3 x 2 compartments with portals "1" (left) and "a" (top).
const char* const kRooms = R"(<RoomTemplate><Name>pair</Name><Form>
      <Row>   a   a   a</Row><Row> 1 x   x   x 0</Row><Row></Row><Row> 1 x   x   x 0</Row><Row>   0   0   0</Row>
    </Form><Portals><Portal Id="1" Name="side"/><Portal Id="a" Name="top"/></Portals></RoomTemplate>)";

// The defaults describe a layer at depth 0 without a portal. In the cases below, the last tile
// layer of that kind counts as the main layer. An empty portal leaves the property out altogether
// instead of writing an empty value.
std::string Layer(const std::string& name, const std::string& size, const std::string& offset = "0 0",
                  const std::string& portal = "", const std::string& depth = "0",
                  const std::string& element = "TileLayer")
{
    std::string text = "<" + element + "><Name>" + name + "</Name><Depth>" + depth + "</Depth><Properties>";
    if (!portal.empty())
        text += "<Property><Name>Portal</Name><Value>" + portal + "</Value></Property>";
    return text + "</Properties><TileMapSize>" + size + "</TileMapSize><TileOffset>" + offset +
           "</TileOffset></" + element + ">";
}

std::string Area(const std::string& name, const std::string& room, const std::string& layers)
{
    return "<Area><Name>" + name + "</Name><Properties><Property><Name>Room</Name><Value>" + room +
           "</Value></Property></Properties><Layers>" + layers + "</Layers></Area>";
}

std::string PatchsetText(const std::string& name, const std::string& areas)
{
    return "<Patchset><Name>" + name + "</Name><Areas>" + areas + "</Areas></Patchset>";
}

// One layer for each of the two portals in the template. They have depth 0 too, but a layer with a
// portal is not taken for the main layer, so they may stand before or after it.
const std::string kPortals = Layer("left", "1 2", "0 2", "1") + Layer("top", "9 1", "0 0", "a");

// Patch sets in a fresh bundle, read through the process-wide cache, with a table of room templates.
class PatchIndex : public testing::Test
{
protected:
    // Without the clearing, a set cached by an earlier test under the same name, such as "f/set",
    // would be returned in place of the file written now.
    PatchIndex() : m_rooms("RoomTemplates", "RoomTemplate", kRooms)
    {
        FileHandler::Init(m_folder / "Bundle", m_folder / "User");
        ClearPatchsetCache();
    }
    // Keeps sets read from this temporary bundle out of later tests in the same process.
    ~PatchIndex() override { ClearPatchsetCache(); }

    // The bundle is scanned again after each write, because Init ran before any of these files
    // existed.
    void Write(const std::string& name, const std::string& text)
    {
        m_folder.Write("Bundle/Patchsets/" + name + ".le", text);
        FileHandler::ScanBundle();
    }
    std::shared_ptr<const PatchList> Areas(const std::string& folder, const std::string& room)
    {
        return GetPatchAreasForRoom(folder, room, m_rooms.Table());
    }

    test::RowTable<RoomTemplate> m_rooms;
    test::TempFolder m_folder;
};

struct FitCase
{
    const char* label;
    std::string layers;
    bool fits;
};

class PatchFits : public PatchIndex, public testing::WithParamInterface<FitCase>
{
};

// The set holds a single patch, so a null list means that this very patch was refused.
TEST_P(PatchFits, ByMainLayerPortalsAndBounds)
{
    Write("f/set", PatchsetText("set", Area("p", "pair", GetParam().layers)));
    const std::shared_ptr<const PatchList> list = Areas("f", "pair");
    EXPECT_EQ(list != nullptr, GetParam().fits);
}

// The 3 x 2 template needs a main layer of 10 x 7 tiles, and each portal exactly once. Other tile
// layers must stay inside it: offset 6 with height 2 ends at 8, past 7, and offset 9 with width 2
// ends at 11, past 10. A layer naming both slots as "1+a" serves neither. The EntityLayer of 50 x
// 50 is exempt, as it has no tiles.
INSTANTIATE_TEST_SUITE_P(
    PatchIndex, PatchFits,
    testing::Values(
        FitCase{"fits", kPortals + Layer("main", "10 7"), true},
        FitCase{"portals after the main layer", Layer("main", "10 7") + kPortals, true},
        FitCase{"background inside", kPortals + Layer("back", "10 7", "0 0", "", "1") + Layer("main", "10 7"),
                true},
        FitCase{"main layer one row too tall", kPortals + Layer("main", "10 8"), false},
        FitCase{"main layer is the last one", kPortals + Layer("main", "10 7") + Layer("small", "3 3"),
                false},
        FitCase{"no main layer", kPortals + Layer("back", "10 7", "0 0", "", "1"), false},
        FitCase{"portal missing", Layer("left", "1 2", "0 2", "1") + Layer("main", "10 7"), false},
        FitCase{"portal doubled", kPortals + Layer("again", "1 2", "0 4", "1") + Layer("main", "10 7"),
                false},
        FitCase{"portal unknown to the template",
                kPortals + Layer("odd", "1 1", "0 0", "2") + Layer("main", "10 7"), false},
        FitCase{"portal made of two slots", Layer("both", "1 1", "0 0", "1+a") + Layer("main", "10 7"),
                false},
        FitCase{"layer left of the main layer",
                kPortals + Layer("out", "1 1", "-1 0", "", "1") + Layer("main", "10 7"), false},
        FitCase{"layer past the bottom",
                kPortals + Layer("out", "2 2", "0 6", "", "1") + Layer("main", "10 7"), false},
        FitCase{"layer past the right edge",
                kPortals + Layer("out", "2 2", "9 0", "", "1") + Layer("main", "10 7"), false},
        FitCase{"layer without tiles may lie outside",
                kPortals + Layer("light", "50 50", "-3 -3", "", "1", "EntityLayer") + Layer("main", "10 7"),
                true}),
    test::CaseNames([](const FitCase& c) { return c.label; }));

TEST_F(PatchIndex, ListsFittingPatchesOfEveryFileOfTheFolderOnly)
{
    // Only "a" qualifies here: "wrong" is one row too tall and "unknown" asks for a room that has
    // no template.
    Write("f/one", PatchsetText("one", Area("a", "pair", kPortals + Layer("main", "10 7")) +
                                           Area("wrong", "pair", kPortals + Layer("main", "10 8")) +
                                           Area("unknown", "none", kPortals + Layer("main", "10 7"))));
    Write("f/two", PatchsetText("two", Area("b", "pair", kPortals + Layer("main", "10 7"))));
    // A subfolder is not part of "f", so neither this set nor the one in "other" may appear.
    Write("f/deeper/three", PatchsetText("three", Area("c", "pair", kPortals + Layer("main", "10 7"))));
    Write("other/four", PatchsetText("four", Area("d", "pair", kPortals + Layer("main", "10 7"))));
    const std::shared_ptr<const PatchList> list = Areas("f", "pair");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const PatchRef& patch : *list)
        names.push_back(patch->owner->GetName() + "/" + patch->name);
    // Sorted so that the test does not depend on the order in which files and patches are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one/a", "two/b"}));
    // A patch names this room, but without a template nothing can fit, and the answer is null, not
    // an error.
    EXPECT_EQ(Areas("f", "none"), nullptr);
    EXPECT_EQ(Areas("f", "pair"), list) << "the index is kept";
}

TEST_F(PatchIndex, AnotherFolderEmptiesTheCacheWhileHandedOutPatchesStayAlive)
{
    Write("f/one", PatchsetText("one", Area("a", "pair", kPortals + Layer("main", "10 7"))));
    Write("g/two", PatchsetText("two", Area("b", "pair", kPortals + Layer("main", "10 7"))));
    const std::shared_ptr<const PatchList> first = Areas("f", "pair");
    ASSERT_NE(first, nullptr);
    const std::shared_ptr<const Patchset> cached = LoadPatchset("f/one");
    // The index took its set from the same cache, so a direct load returns the very object that
    // owns the listed patch.
    EXPECT_EQ(cached.get(), first->at(0)->owner);
    ASSERT_NE(Areas("g", "pair"), nullptr);
    // The old set is still held by cached, so a newly read one cannot have the same address and
    // the comparison of pointers is reliable.
    EXPECT_NE(LoadPatchset("f/one"), cached) << "read again after the other folder's index";
    ClearPatchsetCache();
    // The list was handed out before the cache was emptied twice; its patches and their layers
    // must still be readable.
    EXPECT_EQ(first->at(0)->name, "a");
    EXPECT_EQ(first->at(0)->layers.back()->size, iVector2(10, 7));
}

TEST_F(PatchIndex, CacheReadsOnceAndRetriesAFailedRead)
{
    // A patch without layers loads well; whether it fits a room is decided only when the index is
    // built.
    Write("s", PatchsetText("s", Area("a", "pair", "")));
    const std::shared_ptr<const Patchset> set = LoadPatchset("s");
    EXPECT_EQ(LoadPatchset("s"), set);
    ASSERT_NE(GetPatchsetPatch("s", "a"), nullptr);
    EXPECT_EQ(GetPatchsetPatch("s", "a")->owner, set.get());
    EXPECT_EQ(GetPatchsetPatch("s", "missing"), nullptr);

    // The unclosed element makes parsing fail. The failure must not be remembered: once the file
    // is corrected, the same name loads.
    Write("bad", "<Patchset>");
    const std::string error = test::ErrorOf([] { LoadPatchset("bad"); });
    // rfind with position 0 can match only at the start, so this checks the prefix of the message.
    EXPECT_EQ(error.rfind("Patchsets/bad.le: Could not parse", 0), 0u) << error;
    Write("bad", PatchsetText("bad", ""));
    EXPECT_EQ(LoadPatchset("bad")->GetName(), "bad");
    EXPECT_EQ(test::ErrorOf([] { LoadPatchset("absent"); }), "File missing in bundle: Patchsets/absent.le");
}

TEST_F(PatchIndex, AFailedFolderLeavesNoIndex)
{
    Write("f/good", PatchsetText("good", Area("a", "pair", kPortals + Layer("main", "10 7"))));
    // The Area has no name, so reading this set throws and the whole lookup fails, although the
    // other file is good.
    Write("f/zbad", "<Patchset><Name>zbad</Name><Areas><Area/></Areas></Patchset>");
    EXPECT_NE(test::ErrorOf([this] { Areas("f", "pair"); }).find("Missing node: "), std::string::npos);
    Write("f/zbad", PatchsetText("zbad", ""));
    // The same folder and room are asked for again, so a partial index kept from the failed
    // attempt would show here. The size of 1 also proves that the good patch was not added twice.
    ASSERT_NE(Areas("f", "pair"), nullptr);
    EXPECT_EQ(Areas("f", "pair")->size(), 1u);
}

} // namespace
} // namespace vek
