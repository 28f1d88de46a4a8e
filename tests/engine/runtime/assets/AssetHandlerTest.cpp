/*
 * Exercises the asset cache against a real bundle in a temporary folder: one object per type and
 * name, flushing by persistence level, asset sets with their members and textures, and loading on
 * a worker thread. The suite setup writes the bundle, registers the asset types and fills the
 * asset set table; each test then gets a fresh AssetHandler. Synchronous tests call Get and Find
 * directly. Asynchronous ones wait for the worker and then pump the main thread's queue, since
 * callbacks are delivered there.
 */
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/text/Font.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/graphics/characters/RigidCharacterDefinition.h"
#include "engine/graphics/characters/RigidCharacterWriter.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/assets/AssetSet.h"
#include "engine/runtime/assets/AssetSetDefinition.h"
#include "engine/runtime/assets/AssetTypeRegistry.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>

namespace vek {
namespace {

// Counts its Load calls, so a test can tell a cached object from one that was loaded again. Load
// moves the state to loaded itself.
class CountingAsset : public Asset
{
public:
    void Load(const char*, AssetHandler&) override
    {
        SetLoadState(kLoading);
        ++m_loads;
        SetLoadState(kLoaded);
    }
    int m_loads = 0;
};

// Throws while its state is still kLoading, so a kFailed state seen afterwards was set by the code
// that called Load.
class ThrowingAsset : public Asset
{
public:
    void Load(const char*, AssetHandler&) override
    {
        SetLoadState(kLoading);
        throw CheckReleaseError("broken asset");
    }
};

// Derives from a registered type without being registered itself, which shows that registering a
// base class does not cover its subclasses.
class UnregisteredAsset : public CountingAsset
{
};

// One row per behaviour under test. "high" ends up at the state level and the unknown word
// "sometimes" at the normal one, as the flush test checks. Several rows name entries that cannot
// load on purpose.
constexpr const char* kAssetSets = R"(<AssetSets>
  <AssetSet Name="normal_set"><Font>font_a</Font><Font>font_b</Font></AssetSet>
  <AssetSet Name="state_set" Persistence="state"><Font>font_c</Font></AssetSet>
  <AssetSet Name="high_set" Persistence="high"/>
  <AssetSet Name="forever_set" Persistence="forever"/>
  <AssetSet Name="odd_set" Persistence="sometimes"/>
  <AssetSet Name="derived_set"><Template>state_set</Template><Font>font_e</Font></AssetSet>
  <AssetSet Name="textures_set">
    <Texture Folder="true">Textures/ui</Texture><Texture>Textures/ui/a</Texture><Texture>Textures/b</Texture>
  </AssetSet>
  <AssetSet Name="font_folder_set"><Font Folder="true">Fonts</Font></AssetSet>
  <AssetSet Name="folders_set"><SpriteSet Folder="true">Sprites</SpriteSet><Character Folder="true">Chars</Character></AssetSet>
  <AssetSet Name="partial_set"><Font>font_d</Font><Bogus>x</Bogus><AssetSet>no_such_set</AssetSet><Texture>nope</Texture></AssetSet>
  <AssetSet Name="throwing_set"><ThrowingAsset>boom_member</ThrowingAsset></AssetSet>
</AssetSets>)";

// The smallest font the tests need, with a single glyph. Its page image tiny_0.png is written next
// to the font files in the suite setup.
constexpr const char* kTinyFont =
    "common lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"tiny_0.png\"\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5 page=0\n";

class AssetHandlerTest : public ::testing::Test
{
protected:
    // Runs once per suite, and again for the asynchronous suite that inherits it, after the first
    // bundle has been deleted. Whatever is registered here must therefore withstand a second run.
    static void SetUpTestSuite()
    {
        s_bundle = new test::TempFolder;
        s_bundle->Write("Bundle/Definitions/assetsets.xml", kAssetSets);
        // These are placeholders. The images and sprite sets are overwritten with valid content
        // below, while x.txt and readme.txt stay as they are, to show that folder listings skip
        // foreign files.
        for (const char* file :
             {"Textures/ui/a.png", "Textures/ui/b.png", "Textures/ui/c.png", "Textures/ui/x.txt",
              "Textures/ui/deeper/d.png", "Textures/b.png", "Sprites/crew/spriteset.dat",
              "Sprites/ui/menu/spriteset.dat", "Chars/readme.txt"})
            s_bundle->Write(std::string("Bundle/") + file, "x");
        // Characters are loaded for real by the folder test, so the files hold the writer's output
        // for an empty definition instead of placeholder text.
        const std::vector<uint8_t> character = WriteRigidCharacter(RigidCharacterData());
        for (const char* file : {"Chars/bot.kbz", "Chars/old/bot2.kbz"})
            s_bundle->Write(std::string("Bundle/") + file, std::string(character.begin(), character.end()));
        // Images must decode to enter the texture cache.
        const RgbaImage pixel{iVector2(1, 1), {255, 255, 255, 255}};
        for (const char* image : {"Textures/ui/a.png", "Textures/ui/b.png", "Textures/ui/c.png",
                                  "Textures/ui/deeper/d.png", "Textures/b.png"})
            WritePng(*s_bundle / (std::string("Bundle/") + image), pixel);
        for (const char* set : {"Sprites/crew/spriteset.dat", "Sprites/ui/menu/spriteset.dat"})
            s_bundle->Write(std::string("Bundle/") + set, "<SpriteSet/>");
        for (const char* font : {"font_a", "font_b", "font_c", "font_d", "font_e", "shared"})
            s_bundle->Write(std::string("Bundle/Fonts/") + font + ".fnt", kTinyFont);
        WritePng(*s_bundle / "Bundle/Fonts/tiny_0.png",
                 RgbaImage{iVector2(8, 8), std::vector<uint8_t>(8 * 8 * 4, 255)});
        // The files must be mounted before the set definitions are loaded below, because their
        // path is relative to the bundle.
        InitFiles();
        RegisterEngineAssetTypes();
        RegisterAssetType<CountingAsset>("CountingAsset");
        RegisterAssetType<ThrowingAsset>("ThrowingAsset");
        // Rows live for the whole run, so the table is filled once for every test of this binary.
        const_cast<DefinitionTable<AssetSetDefinition>&>(AssetSetDefinition::GetTable())
            .LoadFiles("Definitions/assetsets.xml");
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }
    static void InitFiles() { FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user"); }

    // Mounts the bundle again for each test, since the file handler is process-wide and another
    // fixture may have pointed it elsewhere.
    void SetUp() override
    {
        InitFiles();
        RecordMainThreadAndCpuCount();
    }

    std::shared_ptr<AssetSet> GetSet(const char* name)
    {
        return m_assets.Get<AssetSet>(const_string_ref(name));
    }
    // Passing false makes Find report an asset in whatever load state it is, including failed
    // ones, and without loading it.
    template <class T> bool IsCached(const char* name)
    {
        return m_assets.Find<T>(const_string_ref(name), false) != nullptr;
    }

    // Held by a static pointer because the bundle is shared by the tests of a suite, while the
    // fixture object is made anew for each test.
    static test::TempFolder* s_bundle;
    test::LogCapture m_log;
    AssetHandler m_assets;
};

test::TempFolder* AssetHandlerTest::s_bundle = nullptr;

TEST_F(AssetHandlerTest, OneObjectPerTypeAndNameLoadedOnce)
{
    const auto first = m_assets.Get<CountingAsset>(const_string_ref("shared"));
    // The same name built from a std::string instead of a literal must reach the same cache entry,
    // so the key does not depend on where the characters are stored.
    const auto second = m_assets.Get<CountingAsset>(const_string_ref(std::string("shared")));
    const auto font = m_assets.Get<Font>(const_string_ref("shared"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_loads, 1);
    EXPECT_NE(static_cast<const void*>(first.get()), static_cast<const void*>(font.get()));
    // This compares the two pointers, not the text: equal names share one stored string.
    EXPECT_EQ(first->GetName().c_str(), const_string_ref("shared").c_str());
    EXPECT_EQ(first->GetType(), std::type_index(typeid(CountingAsset)));
}

TEST_F(AssetHandlerTest, UnregisteredTypeGivesNothingAndStoresNothing)
{
    EXPECT_FALSE(m_assets.Get<UnregisteredAsset>(const_string_ref("x")));
    EXPECT_FALSE(IsCached<UnregisteredAsset>("x"));
}

TEST_F(AssetHandlerTest, FindNeverLoadsAndCanAskForLoadedOnly)
{
    EXPECT_FALSE(IsCached<CountingAsset>("lazy"));
    // Asked twice because a first lookup that quietly created an entry would only show in the
    // second.
    EXPECT_FALSE(IsCached<CountingAsset>("lazy"));
    m_assets.Get<CountingAsset>(const_string_ref("lazy"));
    EXPECT_TRUE(m_assets.Find<CountingAsset>(const_string_ref("lazy"), true));

    // A set without a row is cached as failed, so it is found in any state but not when a loaded
    // one is demanded.
    GetSet("no_such_set");
    EXPECT_TRUE(m_assets.Find<AssetSet>(const_string_ref("no_such_set"), false));
    EXPECT_FALSE(m_assets.Find<AssetSet>(const_string_ref("no_such_set"), true));
}

// A flush drops an asset when nobody outside the cache holds it and its persistence is not above
// the given level. Each case climbs through the levels: "state_set", for instance, survives the
// normal flush and goes with the state one.
TEST_F(AssetHandlerTest, FlushDropsOnlyUnheldAssetsUpToItsLevel)
{
    struct Case
    {
        const char* set;
        int32_t persistence;
        bool keptByLevel0;
        bool keptByLevel1;
    };
    const Case cases[] = {
        {"normal_set", Asset::kPersistenceNormal, false, false},
        {"odd_set", Asset::kPersistenceNormal, false, false},
        {"state_set", Asset::kPersistenceState, true, false},
        {"high_set", Asset::kPersistenceState, true, false},
        {"forever_set", Asset::kPersistenceForever, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        AssetHandler assets;
        // The pointer returned here is a temporary in the checks below, so after each statement
        // the cache is again the only holder.
        const auto load = [&] { return assets.Get<AssetSet>(const_string_ref(c.set)); };
        ASSERT_EQ(load()->GetLoadState(), Asset::kLoaded);
        EXPECT_EQ(load()->GetPersistence(), c.persistence);
        const auto isCached = [&] {
            return assets.Find<AssetSet>(const_string_ref(c.set), false) != nullptr;
        };

        {
            // Even the strongest flush must spare an asset that is held elsewhere. The scope ends
            // the hold before the levels are tried.
            const auto held = load();
            assets.Flush(Asset::kPersistenceForever);
            EXPECT_TRUE(isCached()) << "held outside the cache";
        }
        assets.Flush(Asset::kPersistenceNormal);
        EXPECT_EQ(isCached(), c.keptByLevel0);
        assets.Flush(Asset::kPersistenceState);
        EXPECT_EQ(isCached(), c.keptByLevel1);
        assets.Flush(Asset::kPersistenceForever);
        EXPECT_FALSE(isCached());
    }
}

TEST_F(AssetHandlerTest, OneFlushDropsASetAndThenTheMembersOnlyItHeld)
{
    auto set = GetSet("normal_set");
    ASSERT_EQ(set->GetMembers().size(), 2u);
    const auto keptFont = m_assets.FindFont(const_string_ref("font_b"));
    ASSERT_TRUE(keptFont);
    // Dropping the last outside pointer makes the set eligible. The one flush below must remove
    // the set first and then notice that font_a has lost its only other holder, while font_b stays
    // because of keptFont.
    set.reset();

    m_assets.Flush(Asset::kPersistenceNormal);
    EXPECT_FALSE(IsCached<AssetSet>("normal_set"));
    EXPECT_FALSE(IsCached<Font>("font_a"));
    EXPECT_TRUE(IsCached<Font>("font_b"));
}

TEST_F(AssetHandlerTest, MembersOfASetAreHeldAsLongAsTheSet)
{
    const auto set = GetSet("state_set");
    ASSERT_EQ(set->GetMembers().size(), 1u);
    EXPECT_EQ(set->GetMembers()[0], m_assets.Find<Font>(const_string_ref("font_c"), true));
    // The font has no holder but the set, and the set is held by the test, so the font must
    // outlast a flush at the highest level.
    m_assets.Flush(Asset::kPersistenceForever);
    EXPECT_TRUE(IsCached<Font>("font_c"));
}

TEST_F(AssetHandlerTest, ARowOverATemplateAppendsToItsEntriesAndKeepsItsPersistence)
{
    const auto set = GetSet("derived_set");
    ASSERT_EQ(set->GetLoadState(), Asset::kLoaded);
    EXPECT_EQ(set->GetPersistence(), Asset::kPersistenceState);
    // The template's font_c comes first and the row's own font_e after it. The row gives no
    // persistence, so the template's state level remains.
    ASSERT_EQ(set->GetMembers().size(), 2u);
    EXPECT_STREQ(set->GetMembers()[0]->GetName().c_str(), "font_c");
    EXPECT_STREQ(set->GetMembers()[1]->GetName().c_str(), "font_e");
}

TEST_F(AssetHandlerTest, TextureEntriesHoldEachPhysicalTextureOnce)
{
    const auto set = GetSet("textures_set");
    std::vector<std::string> paths;
    for (const auto& physical : set->GetTextures())
        paths.push_back(physical->path);
    std::sort(paths.begin(), paths.end());
    // The folder entry gives a, b and c of Textures/ui, without x.txt or the image in the deeper
    // folder. Textures/ui/a is also named on its own but appears once. The paths are sorted
    // because their order is not part of the check.
    EXPECT_EQ(paths, (std::vector<std::string>{"Textures/b.png", "Textures/ui/a.png", "Textures/ui/b.png",
                                               "Textures/ui/c.png"}));
    // Textures are kept in their own list and never show up among the members.
    EXPECT_TRUE(set->GetMembers().empty());
}

TEST_F(AssetHandlerTest, TexturesNobodyHoldsArePurgedByTheFlush)
{
    GetSet("textures_set");
    // The count covers the four textures and not the set, which is cached as well. Nothing holds
    // the set after GetSet returns, so one flush frees the set and then its textures.
    EXPECT_EQ(m_assets.GetCachedCount(), 4u);
    m_assets.Flush(Asset::kPersistenceNormal);
    EXPECT_EQ(m_assets.GetCachedCount(), 0u);
}

TEST_F(AssetHandlerTest, FolderEntriesListSpriteSetsAndCharactersOnly)
{
    // Folder="true" on a font entry yields no members, yet the set still counts as loaded.
    const auto fonts = GetSet("font_folder_set");
    EXPECT_EQ(fonts->GetLoadState(), Asset::kLoaded);
    EXPECT_TRUE(fonts->GetMembers().empty());

    const auto folders = GetSet("folders_set");
    std::vector<std::string> members;
    for (const auto& member : folders->GetMembers())
        members.push_back(member->GetName().str());
    std::sort(members.begin(), members.end());
    // Both kinds are searched through subfolders. A sprite set is named by the folder that
    // contains its spriteset.dat, a character by its file path including the extension.
    EXPECT_EQ(members, (std::vector<std::string>{"Chars/bot.kbz", "Chars/old/bot2.kbz", "Sprites/crew",
                                                 "Sprites/ui/menu"}));
    EXPECT_TRUE(m_assets.Find<SpriteManager>(const_string_ref("Sprites/ui/menu"), true));
    EXPECT_TRUE(m_assets.Find<RigidCharacterDefinition>(const_string_ref("Chars/old/bot2.kbz"), true));
}

TEST_F(AssetHandlerTest, MembersThatDoNotLoadAreLeftOutAndLoggedWithTheSetsName)
{
    const auto set = GetSet("partial_set");
    // A bad entry costs only itself: of the four entries one font remains and the set still loads.
    // The log lines carry the set's name so that the faulty row can be found.
    EXPECT_EQ(set->GetLoadState(), Asset::kLoaded);
    ASSERT_EQ(set->GetMembers().size(), 1u);
    EXPECT_STREQ(set->GetMembers()[0]->GetName().c_str(), "font_d");
    EXPECT_TRUE(m_log.Contains("Asset set 'partial_set': member 'x' has the unregistered type Bogus"));
    EXPECT_TRUE(m_log.Contains("Asset set 'partial_set': member AssetSet 'no_such_set' did not load"));
    EXPECT_TRUE(m_log.Contains("Asset set 'partial_set': texture 'nope' not found"));
}

TEST_F(AssetHandlerTest, ASetWithoutARowFailsWithoutAnException)
{
    const auto set = GetSet("missing_row");
    EXPECT_EQ(set->GetLoadState(), Asset::kFailed);
    // The failed object stays in the cache and is returned as it is, so a missing row is not
    // looked up again on every request.
    EXPECT_EQ(GetSet("missing_row"), set) << "a failed asset is not loaded again";
}

TEST_F(AssetHandlerTest, ALoadThatThrowsMarksTheAssetFailedSoAFlushDropsIt)
{
    // The exception reaches the caller, but the object stays cached and must not be left in the
    // loading state.
    EXPECT_THROW(m_assets.Get<ThrowingAsset>(const_string_ref("boom")), CheckReleaseError);
    auto failed = m_assets.Find<ThrowingAsset>(const_string_ref("boom"), false);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->GetLoadState(), Asset::kFailed);
    EXPECT_FALSE(m_assets.Find<ThrowingAsset>(const_string_ref("boom"), true));

    // A member's exception passes through the set that was loading it, and the set is marked
    // failed too.
    EXPECT_THROW(GetSet("throwing_set"), CheckReleaseError);
    EXPECT_EQ(m_assets.Find<AssetSet>(const_string_ref("throwing_set"), false)->GetLoadState(),
              Asset::kFailed);

    // While this pointer lives the flush would have to keep the asset, so it is released first.
    failed.reset();
    m_assets.Flush(Asset::kPersistenceNormal);
    EXPECT_FALSE(IsCached<ThrowingAsset>("boom"));
    EXPECT_FALSE(IsCached<AssetSet>("throwing_set"));
}

TEST_F(AssetHandlerTest, TheFlushRequestIsServedByTheNextUpdate)
{
    m_assets.Get<CountingAsset>(const_string_ref("requested"));
    // An update without a request must leave the cache alone; only the one after RequestFlush
    // drops the asset.
    m_assets.Update();
    EXPECT_TRUE(IsCached<CountingAsset>("requested"));
    AssetHandler::RequestFlush();
    m_assets.Update();
    EXPECT_FALSE(IsCached<CountingAsset>("requested"));
}

// Adds the worker and the main thread's queue to the fixture. The test body plays the main thread,
// so a callback runs only when the test pumps.
class AssetHandlerAsyncTest : public AssetHandlerTest
{
protected:
    void SetUp() override
    {
        // The base setup records the main thread and CPU count before the queues are created.
        AssetHandlerTest::SetUp();
        CreateWorkQueues();
    }
    // Runs before the fixture's members are destroyed, so the worker is stopped while the asset
    // handler it uses still exists.
    void TearDown() override { System::StopWorkQueues(); }

    // Spins until the worker queue is idle. Callbacks may then be waiting in the pumped queue but
    // have not run.
    static void WaitForWorker()
    {
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
    }

    // What the load delivered: nothing yet, or the asset (null when it did not load).
    std::optional<std::shared_ptr<const AssetSet>> LoadSet(const char* name)
    {
        // The outer optional tells "no callback yet" from "callback with null". The lambda refers
        // to this local, so the queue has to be pumped before the function returns.
        std::optional<std::shared_ptr<const AssetSet>> delivered;
        m_assets.LoadAsync<AssetSet>(
            const_string_ref(name), [&](std::shared_ptr<const AssetSet> set) { delivered = set; },
            *GetPumpedWorkQueue());
        WaitForWorker();
        EXPECT_FALSE(delivered) << "delivered before the main thread pumped";
        GetPumpedWorkQueue()->Pump();
        return delivered;
    }
};

TEST_F(AssetHandlerAsyncTest, DeliversTheLoadedAssetThroughTheMainThreadQueue)
{
    const auto delivered = LoadSet("normal_set");
    ASSERT_TRUE(delivered);
    ASSERT_TRUE(*delivered);
    EXPECT_EQ((*delivered)->GetLoadState(), Asset::kLoaded);
    EXPECT_EQ(*delivered, m_assets.Find<AssetSet>(const_string_ref("normal_set"), true));
}

TEST_F(AssetHandlerAsyncTest, DeliversNullForASetWithoutARowAndKeepsItCachedAsFailed)
{
    const auto delivered = LoadSet("async_missing_row");
    ASSERT_TRUE(delivered);
    // The callback receives null instead of the failed object, which stays available through Find
    // when any state is accepted.
    EXPECT_FALSE(*delivered);
    const auto cached = m_assets.Find<AssetSet>(const_string_ref("async_missing_row"), false);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->GetLoadState(), Asset::kFailed);
}

TEST_F(AssetHandlerAsyncTest, ASpriteSetArrivesLoadedAndAMissingOneAsNullWithTheWorkerStillRunning)
{
    struct Case
    {
        const char* folder;
        bool loaded;
    };
    // The missing folder is asked for twice: the second request meets the failed asset left in the
    // cache by the first and must still deliver null.
    for (const Case& c :
         {Case{"Sprites/crew", true}, Case{"Sprites/none", false}, Case{"Sprites/none", false}}) {
        SCOPED_TRACE(c.folder);
        std::optional<std::shared_ptr<const SpriteManager>> delivered;
        m_assets.LoadSpriteManagerAsync(
            const_string_ref(c.folder), [&](std::shared_ptr<const SpriteManager> set) { delivered = set; },
            *GetPumpedWorkQueue());
        WaitForWorker();
        GetPumpedWorkQueue()->Pump();
        ASSERT_TRUE(delivered);
        EXPECT_EQ(*delivered != nullptr, c.loaded);
        std::string workerError;
        // A failed load must not surface as an error of the worker itself, which would show up
        // here.
        EXPECT_FALSE(TakeWorkerError(workerError)) << workerError;
    }
}

TEST(AssetPersistence, RaisingNeverLowersTheLevel)
{
    CountingAsset asset;
    asset.RaisePersistence(Asset::kPersistenceState);
    EXPECT_EQ(asset.GetPersistence(), Asset::kPersistenceState);
    // Asking for a lower level is ignored, so several users can each state their need in any order
    // and the highest one wins.
    asset.RaisePersistence(Asset::kPersistenceNormal);
    EXPECT_EQ(asset.GetPersistence(), Asset::kPersistenceState);
    asset.RaisePersistence(Asset::kPersistenceForever);
    EXPECT_EQ(asset.GetPersistence(), Asset::kPersistenceForever);
}

TEST_F(AssetHandlerAsyncTest, WithoutACallbackTheAssetIsStillLoadedAndNothingIsPosted)
{
    m_assets.LoadAssetSetAsync(const_string_ref("state_set"), {}, *GetPumpedWorkQueue());
    WaitForWorker();
    // The queue is not pumped here, so a posted task would still be in it and make it busy.
    EXPECT_FALSE(GetPumpedWorkQueue()->IsBusy());
    EXPECT_TRUE(m_assets.Find<AssetSet>(const_string_ref("state_set"), true));
}

TEST_F(AssetHandlerAsyncTest, ATextureDecodedOnTheWorkerReachesTheMainThreadBeforeItsUpload)
{
    std::optional<Texture> delivered;
    m_assets.LoadTextureAsync(
        "Textures/b", [&](const Texture& texture) { delivered = texture; }, *GetPumpedWorkQueue());
    WaitForWorker();
    EXPECT_FALSE(delivered);
    GetPumpedWorkQueue()->Pump();
    ASSERT_TRUE(delivered);
    // The pixels are decoded and delivered, but no GL name exists yet; the texture counts as one
    // pending upload.
    EXPECT_FALSE(delivered->IsEmpty());
    EXPECT_EQ(delivered->GetGLName(), 0u) << "uploads wait for the next tick";
    EXPECT_EQ(m_assets.GetPendingUploadCount(), 1u);
}

} // namespace
} // namespace vek
