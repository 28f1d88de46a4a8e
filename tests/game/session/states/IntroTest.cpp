/*
 * Checks the state that plays a cutscene named in the settings and then asks the system for a
 * stored next state. Make builds it with a callback that records requests in the fixture,
 * RunUntilRequest drives its frames, and Cancel sends a pressed menu_cancel. Settings reach it
 * through the shared SettingsHandler, so the moment at which a test writes one decides what the
 * state sees.
 */
#include "game/session/states/Intro.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/session/states/CutscenePlayer.h"

#include "../../../support/FrontEndFixture.h"
#include "../../../support/SampleCutscenes.h"

#include <thread>
#include <vector>

namespace vek {
namespace {

using Request = std::pair<int32_t, int64_t>;

class IntroTest : public test::FrontEndFixture
{
protected:
    static void SetUpTestSuite() { test::LoadSampleCutscenes(); }
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // As the engine declares them.
        SettingsHandler& settings = *SettingsHandler::Instance();
        // The tests expect the settings to fall back to these two defaults, "Intro" and 4, once
        // used.
        settings.Register("Cutscene.Name", "", Variant("Intro"), SettingsHandler::kTemporary,
                          SettingsHandler::kInternal);
        settings.Register("Cutscene.SystemState", "", Variant(4), SettingsHandler::kTemporary,
                          SettingsHandler::kInternal);
        CreateWorkQueues();
    }
    void TearDown() override
    {
        System::StopWorkQueues();
        FrontEndFixture::TearDown();
    }

    std::unique_ptr<Intro> Make()
    {
        // The callback holds the fixture's this pointer, so the Intro must not outlive the
        // fixture; each test keeps it in a local.
        return std::make_unique<Intro>(
            [this](const System::SystemMessage& message) {
                requests.emplace_back(message.kind, message.id);
                return 0;
            },
            m_components);
    }
    // Engine frames until a request arrives, at most `limit`.
    void RunUntilRequest(Intro& intro, int limit)
    {
        // A request already in the list ends the loop before its first frame, so a test that
        // reuses the list has to clear it.
        for (int frame = 0; frame < limit && requests.empty(); ++frame) {
            // Background work is waited out and pumped before each update, so the number of frames
            // does not depend on how fast the worker thread is.
            while (GetThreadedWorkQueue()->IsBusy())
                std::this_thread::yield();
            GetPumpedWorkQueue()->Pump();
            intro.Update(UpdateInfo{1.0f / 60.0f, 0.0, false});
        }
    }
    static void Cancel(Intro& intro)
    {
        UserInput input;
        input.GetAction("menu_cancel").flags = kActionPressed;
        intro.HandleInput(input);
    }

    std::vector<Request> requests;
};

// The state is read when the cutscene ends, not when it starts; both one-shot settings are back at their
// defaults afterwards, so the next intro plays "Intro" and goes on to the menus.
TEST_F(IntroTest, PlaysTheNamedCutsceneThenAsksForTheStateStoredAtItsEnd)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    settings.Set("Cutscene.Name", Variant("Finale"));
    const std::unique_ptr<Intro> intro = Make();
    ASSERT_NE(intro->GetPlayer(), nullptr);
    EXPECT_EQ(settings.GetString("Cutscene.Name"), "Intro");
    settings.Set("Cutscene.SystemState", Variant(5));
    RunUntilRequest(*intro, 30);
    // The second cancel must not add a request: none is out right after the two calls, and the
    // later updates bring exactly one, (1, 5).
    Cancel(*intro);
    Cancel(*intro);
    EXPECT_TRUE(requests.empty());
    RunUntilRequest(*intro, 100);
    EXPECT_EQ(requests, std::vector<Request>{Request(1, 5)});
    EXPECT_EQ(settings.GetInt("Cutscene.SystemState"), 4);
    EXPECT_TRUE(intro->GetPlayer()->IsFinished());
}

TEST_F(IntroTest, ANameNoCutsceneHasAsksForTheNextStateDuringConstruction)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    for (const char* name : {"NoSuchCutscene", ""}) {
        SCOPED_TRACE(name);
        // Each pass clears the recorder and writes both settings again, as construction puts them
        // back to "Intro" and 4.
        requests.clear();
        settings.Set("Cutscene.Name", Variant(name));
        settings.Set("Cutscene.SystemState", Variant(2));
        const std::unique_ptr<Intro> intro = Make();
        EXPECT_EQ(requests, std::vector<Request>{Request(1, 2)});
        EXPECT_EQ(intro->GetPlayer(), nullptr);
        UserInput input;
        EXPECT_FALSE(intro->HandleInput(input));
        EXPECT_EQ(settings.GetString("Cutscene.Name"), "Intro");
        EXPECT_EQ(settings.GetInt("Cutscene.SystemState"), 4);
    }
}

} // namespace
} // namespace vek
