/*
 * Checks the loading overlay: its sprite's asynchronous load, the fade of sprite and text, and its
 * behaviour when the sprite is missing. A load runs on the threaded queue and its result reaches
 * the menu when the pumped queue is pumped on the test's thread, so a test decides when the sprite
 * arrives. Time passes through Update alone, in frames of 1/60 s, which makes the fades exact.
 */
#include "game/menus/frontend/LoadingMenu.h"

#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/work/WorkQueues.h"

#include "../../../support/FrontEndFixture.h"

#include <thread>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LoadingMenuTest : public test::FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        CreateWorkQueues();
    }
    void TearDown() override
    {
        // The workers stop before the fixture goes, so none is left running during its teardown.
        System::StopWorkQueues();
        FrontEndFixture::TearDown();
    }

    static void DeliverLoads()
    {
        // The order matters: pumping while a worker is still busy could miss the result it has yet
        // to hand over.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
    }

    static void Run(LoadingMenu& menu, int frames)
    {
        for (int i = 0; i < frames; ++i)
            menu.Update(kFrame);
    }

    static float SpriteAlpha(const LoadingMenu& menu) { return menu.GetSprite()->color.a; }
};

TEST_F(LoadingMenuTest, ShowsItselfWhenItsSpriteArrivesAndKeepsTheSetAcrossStateFlushes)
{
    const auto menu = MakeLoadingMenu(m_components);
    menu->StartLoading();
    // Holds even if the worker has already finished, as nothing has been pumped yet.
    EXPECT_FALSE(menu->HasSprite());
    DeliverLoads();
    ASSERT_TRUE(menu->HasSprite());
    EXPECT_FALSE(menu->IsHidden());
    const auto set = m_assets.Find<SpriteManager>(const_string_ref(LoadingMenu::kSpriteSet), true);
    ASSERT_TRUE(set);
    EXPECT_GE(set->GetPersistence(), ParseAssetPersistence("high"));
    EXPECT_NEAR(menu->GetSprite()->worldPosition.x, 960.0f, 1e-3f);
    EXPECT_NEAR(menu->GetSprite()->worldPosition.y, 540.0f, 1e-3f);
}

TEST_F(LoadingMenuTest, FadesInOverItsFadeTimeAndOutOverItAfterAnyLongShow)
{
    const auto menu = MakeLoadingMenu(m_components);
    menu->StartLoading();
    DeliverLoads();
    menu->Show("Loading");
    ASSERT_TRUE(menu->GetText());
    EXPECT_EQ(menu->GetTextColor(), 0u);

    struct Step
    {
        int frames;
        float alpha;
        uint32_t textColor;
    };
    // 1/60 s is a ninth of the fade: 28 of 255.
    for (const Step& step : {Step{1, 1.0f / 9.0f, 0x1C1C1C1Cu}, Step{4, 5.0f / 9.0f, 0x8D8D8D8Du},
                             Step{5, 1.0f, 0xFFFFFFFFu}, Step{590, 1.0f, 0xFFFFFFFFu}}) {
        Run(*menu, step.frames);
        EXPECT_NEAR(SpriteAlpha(*menu), step.alpha, 1e-4f);
        EXPECT_EQ(menu->GetTextColor(), step.textColor);
    }

    menu->Hide();
    // Four of the fade's nine frames leave 5/9, although the overlay was shown for 600 frames.
    Run(*menu, 4);
    menu->Hide();
    EXPECT_NEAR(SpriteAlpha(*menu), 5.0f / 9.0f, 1e-4f) << "hiding restarts from full, not from 10 s";
    Run(*menu, 4);
    EXPECT_FALSE(menu->IsHidden()) << "a second hide does not restart the fade";
    // This makes ten frames since the first Hide, past the nine needed. Had the second Hide
    // restarted the fade, six of nine would have passed and the overlay would still show.
    Run(*menu, 2);
    EXPECT_TRUE(menu->IsHidden());
    EXPECT_EQ(SpriteAlpha(*menu), 0.0f);
    EXPECT_EQ(menu->GetTextColor(), 0u);

    menu->Show("");
    EXPECT_FALSE(menu->IsHidden()) << "showing brings a hiding overlay back";
    EXPECT_FALSE(menu->GetText()) << "an empty text drops the old one";
}

TEST_F(LoadingMenuTest, AnOverlayGoneBeforeItsSpriteArrivesIsLeftAlone)
{
    auto menu = MakeLoadingMenu(m_components);
    menu->StartLoading();
    const std::weak_ptr<LoadingMenu> watch = menu;
    // The overlay goes while its load is still undelivered, so the delivery has to cope with a
    // menu that no longer exists.
    menu.reset();
    EXPECT_NO_THROW(DeliverLoads());
    EXPECT_TRUE(watch.expired());
}

TEST_F(LoadingMenuTest, StartingOneThatNoSharedPointerOwnsThrows)
{
    LoadingMenu menu(m_components);
    // A menu on the stack has no owning shared pointer to take a reference from, which the
    // standard library reports as bad_weak_ptr.
    EXPECT_THROW(menu.StartLoading(), std::bad_weak_ptr);
}

// Uses no fixture, because each round needs a bundle of its own with the set or its sprite left
// out.
TEST(LoadingMenuBroken, WithoutItsSpriteSetOrSpriteItStaysBlackAndStillShowsAndHides)
{
    for (const bool setWithoutSprite : {false, true}) {
        SCOPED_TRACE(setWithoutSprite ? "set without the sprite" : "no set");
        test::TempFolder bundle;
        test::LogCapture log;
        bundle.Write("Bundle/Menus/other/spriteset.dat", "<SpriteSet/>");
        if (setWithoutSprite)
            bundle.Write("Bundle/Menus/loader/spriteset.dat",
                         "<SpriteSet><Sprite Name=\"spinner\"/></SpriteSet>");
        FileHandler::Init(bundle / "Bundle", bundle / "user");
        FileHandler::ScanBundle();
        RecordMainThreadAndCpuCount();
        RegisterEngineAssetTypes();
        Screen::SetScreens({Screen(fpRect(0.0f, 0.0f, 1920.0f, 1080.0f), 1920.0f, 1080.0f)});
        CreateWorkQueues();
        AssetHandler assets;
        SystemComponents components;
        components.assetHandler = &assets;

        const auto menu = MakeLoadingMenu(components);
        menu->StartLoading();
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        std::string workerError;
        // A missing set or sprite must not surface as a worker's error; the text is printed if one
        // does.
        EXPECT_FALSE(TakeWorkerError(workerError)) << workerError;
        EXPECT_FALSE(menu->HasSprite());
        menu->Show("no font either");
        EXPECT_FALSE(menu->GetText());
        menu->Hide();
        // Ten frames are one more than the fade takes.
        for (int i = 0; i < 10; ++i)
            menu->Update(kFrame);
        EXPECT_TRUE(menu->IsHidden());
        // Stopped while the assets and the menu still exist, as both are destroyed at the end of
        // the round.
        System::StopWorkQueues();
        Screen::SetScreens({});
    }
}

} // namespace
} // namespace vek
