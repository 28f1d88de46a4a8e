/*
 * Drives a SpaceStatusUI by hand over the mission fixture's menu and world, and checks its
 * pointers, map effects, header and briefing callbacks. A pointer lives by being asked for again:
 * a test calls ShowPointer, then Frame runs one Update, and a pointer not asked for since the
 * Update before is gone. Sounds are read back from the session's request queue, which the tests
 * leave filled, so Pings counts over the whole test.
 */
#include "game/space/status/SpaceStatusUI.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "game/definitions/presentation/MenuDefinition.h"
#include "game/hud/MenuOptions.h"
#include "game/hud/PointerVisual.h"
#include "game/menus/mission/MissionHeader.h"
#include "game/session/game/GameSession.h"

#include "../../menus/mission/MissionFixture.h"

#include <algorithm>

namespace vek::test {
namespace {

class SpaceStatusUITest : public MissionFixture
{
protected:
    void SetUp() override
    {
        // The base builds the menu and world the status is made on, so it runs first; TearDown
        // goes the other way round.
        MissionFixture::SetUp();
        m_world->camera.visibleRect = fpRect(-200.0f, -100.0f, 1920.0f, 1080.0f);
        m_status = std::make_unique<SpaceStatusUI>(&m_menu, *m_world);
    }
    void TearDown() override
    {
        m_status.reset();
        MissionFixture::TearDown();
    }

    void Frame()
    {
        UpdateInfo info;
        info.dt = kFrame;
        m_status->Update(info);
    }
    long Pings() const
    {
        return std::ranges::count_if(m_session->soundRequests, [](const SoundRequest& request) {
            return request.cue == "pointer_ping";
        });
    }
    // Hands out the shared options for writing. A change outlives the test, so whoever makes one
    // must put the old value back.
    static MenuDefinition& Options() { return const_cast<MenuDefinition&>(MenuOptions()); }

    std::unique_ptr<SpaceStatusUI> m_status;
};

TEST_F(SpaceStatusUITest, APointerLivesWhileItIsRequestedEveryFrame)
{
    for (int i = 0; i < 5; ++i) {
        m_status->ShowPointer("gate", {300.0f, 40.0f}, "objective");
        Frame();
    }
    ASSERT_NE(m_status->FindPointer("gate"), nullptr);
    EXPECT_EQ(m_status->FindPointer("gate")->GetTarget(), fpVector2(300.0f, 40.0f));
    EXPECT_EQ(Pings(), 1) << "only a new pointer sounds";
    EXPECT_TRUE(m_session->soundRequests.front().global);

    Frame();
    EXPECT_EQ(m_status->FindPointer("gate"), nullptr) << "missed for one frame";
    m_status->ShowPointer("gate", {300.0f, 40.0f}, "objective");
    EXPECT_EQ(Pings(), 2) << "made anew";
}

TEST_F(SpaceStatusUITest, AnUnknownPointerDefinitionShowsNothing)
{
    m_status->ShowPointer("gate", {300.0f, 40.0f}, "no_such_pointer");
    EXPECT_EQ(m_status->GetPointerCount(), 0u);
    EXPECT_TRUE(m_session->soundRequests.empty());
}

TEST_F(SpaceStatusUITest, ResetDropsEveryPointer)
{
    m_status->ShowPointer("a", {0.0f, 0.0f}, "objective");
    m_status->ShowPointer("b", {10.0f, 0.0f}, "hint");
    m_status->Reset();
    EXPECT_EQ(m_status->GetPointerCount(), 0u);
}

TEST_F(SpaceStatusUITest, PlaysKnownEffectsAtTheirMapPointUntilTheyFinish)
{
    m_status->PlayEffect("no_such_effect", {0.0f, 0.0f});
    EXPECT_EQ(m_status->GetEffectCount(), 0u);
    m_status->PlayEffect("map_ping", {120.0f, 80.0f});
    ASSERT_EQ(m_status->GetEffectCount(), 1u);
    // The cap of 600 frames turns an effect that never ends into a failed check instead of a hang.
    for (int i = 0; i < 600 && m_status->GetEffectCount() > 0; ++i)
        Frame();
    EXPECT_EQ(m_status->GetEffectCount(), 0u) << "a finished effect is dropped";
}

TEST_F(SpaceStatusUITest, TheHeaderKeepsPointersOutOfItsTitleStrip)
{
    EXPECT_EQ(m_status->GetHeader(), nullptr) << "the sample briefs in a bubble";
    m_status->ShowPointer("gate", {300.0f, 40.0f}, "objective");
    const fpRect whole = m_status->FindPointer("gate")->GetInnerRect(0.0f);

    const bool dynamic = Options().SpaceMapBriefingDynamic;
    // The option counts while the status is being built, so it is off just for the constructor. It
    // is restored before the next ASSERT, since a failed one leaves the test at once and would
    // pass the changed value on to later tests.
    Options().SpaceMapBriefingDynamic = false;
    m_status = std::make_unique<SpaceStatusUI>(&m_menu, *m_world);
    Options().SpaceMapBriefingDynamic = dynamic;
    ASSERT_NE(m_status->GetHeader(), nullptr);
    const float title = m_status->GetHeader()->GetTitleHeight();
    ASSERT_GT(title, 0.0f);
    m_status->ShowPointer("gate", {300.0f, 40.0f}, "objective");
    const fpRect inner = m_status->FindPointer("gate")->GetInnerRect(0.0f);
    // The strip comes off the top: the rect starts lower by the title's height and is shorter by
    // as much, so its bottom edge stays put.
    EXPECT_FLOAT_EQ(inner.y, whole.y + title);
    EXPECT_FLOAT_EQ(inner.height, whole.height - title);
}

TEST_F(SpaceStatusUITest, TheBriefingsButtonsReachTheSimulatorsCallbacks)
{
    int accepted = 0, cancelled = 0;
    // Set after construction, so the description's buttons have to look the callbacks up when
    // pressed.
    m_status->onAccept = [&] { ++accepted; };
    m_status->onCancel = [&] { ++cancelled; };
    m_status->GetDescription().onAccept();
    m_status->GetDescription().onCancel();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cancelled, 1);
}

} // namespace
} // namespace vek::test
