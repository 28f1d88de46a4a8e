/*
 * Runs the start-up states, the logos and the two notices, on a fixed frame step and checks which
 * state each asks for next. A state asks through the message handler given to its constructor; the
 * handler here records the request and switches nothing, so the state keeps running and repeats
 * it. A press is taken in HandleInput but takes effect at the next Update. The first fixture uses
 * the sample content, the second a temporary bundle with missing or incomplete sprite sets, where
 * a state has to move on instead of getting stuck.
 */
#include "game/menus/frontend/Logos.h"
#include "game/menus/frontend/StartupNotices.h"

#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/runtime/input/UserInput.h"

#include "../../../support/FrontEndFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum class Kind
{
    kLogos,
    kGamepadInfo,
    kSaveInfo,
};

// The last kind leaves the switch and is built by the final return, so each path through the
// function returns a state. The components are passed by reference and have to outlive it.
std::unique_ptr<StartupState> MakeState(Kind kind, System::MessageHandler send, SystemComponents& components)
{
    switch (kind) {
    case Kind::kLogos:
        return std::make_unique<Logos>(std::move(send), components);
    case Kind::kGamepadInfo:
        return std::make_unique<GamepadInfo>(std::move(send), components);
    case Kind::kSaveInfo:
        break;
    }
    return std::make_unique<SaveInfo>(std::move(send), components);
}

class StartupStatesTest : public test::FrontEndFixture
{
protected:
    std::unique_ptr<StartupState> Make(Kind kind) { return MakeState(kind, Sender(), m_components); }
    // The handler holds a pointer to the fixture, so a state made with it must not outlive the
    // test.
    System::MessageHandler Sender()
    {
        return [this](const System::SystemMessage& message) {
            m_requests.push_back(message);
            return 0;
        };
    }

    // Updates until the first request, at most `seconds`; the time that took.
    float RunUntilRequest(StartupState& state, float seconds)
    {
        // Returns zero at once if a request is already recorded, so callers clear the list first.
        // When none comes, the result is roughly the limit, and the caller has to look at the list
        // to tell.
        float elapsed = 0.0f;
        while (m_requests.empty() && elapsed < seconds) {
            UpdateInfo info;
            info.dt = kFrame;
            state.Update(info);
            elapsed += kFrame;
        }
        return elapsed;
    }

    static void Press(StartupState& state, bool expectConsumed = true)
    {
        UserInput input;
        // Sets the pressed flag alone, which stands for the frame in which the action begins.
        input.GetAction("menu_accept").flags = kActionPressed;
        EXPECT_EQ(state.HandleInput(input), expectConsumed);
    }

    std::vector<System::SystemMessage> m_requests;
};

TEST_F(StartupStatesTest, EachStateGoesOnAtItsEndOrAtAPressAsItsTableRowSays)
{
    struct Case
    {
        const char* name;
        Kind kind;
        bool skipIntro;
        bool press;
        int32_t next;
    };
    constexpr Kind logos = Kind::kLogos, gamepad = Kind::kGamepadInfo, save = Kind::kSaveInfo;
    // For the logos the setting decides the target: the notice when it is off, the menus when it
    // is on. The notices run with both values and go to the same state each time.
    const std::vector<Case> cases = {
        {"logos to the notice", logos, false, false, System::kStateSaveInfo},
        {"logos skipped to the notice", logos, false, true, System::kStateSaveInfo},
        {"logos to the menus", logos, true, false, System::kStateMenus},
        {"logos skipped to the menus", logos, true, true, System::kStateMenus},
        {"gamepad notice", gamepad, false, false, System::kStateSaveInfo},
        {"gamepad notice skipped", gamepad, true, true, System::kStateSaveInfo},
        {"saving notice", save, true, false, System::kStateIntro},
        {"saving notice skipped", save, false, true, System::kStateIntro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_requests.clear();
        // Written before the state is made, so it applies whether the state reads it when built or
        // when it ends.
        SettingsHandler::Instance()->Set(Logos::kSkipIntroSetting, Variant(c.skipIntro));
        const std::unique_ptr<StartupState> state = Make(c.kind);
        // Without a sprite a state goes on at its first update, which would make the timing checks
        // below meaningless.
        ASSERT_TRUE(state->GetSprite());
        RunUntilRequest(*state, 0.5f);
        EXPECT_TRUE(m_requests.empty()) << "still playing after half a second";
        if (c.press)
            Press(*state);
        // Counts from after the first half second. A press needs one update, 1/60 s, and the bound
        // of 1.5 frames rules out a second; an unpressed state has to run more than 2.5 s in all.
        const float elapsed = RunUntilRequest(*state, 10.0f);
        ASSERT_EQ(m_requests.size(), 1u);
        EXPECT_EQ(m_requests[0].kind, 1) << "a switch with a fade";
        EXPECT_EQ(m_requests[0].id, c.next);
        if (c.press)
            EXPECT_LE(elapsed, kFrame * 1.5f) << "a press ends the state at the next update";
        else
            EXPECT_GT(elapsed, 2.0f) << "the whole animation plays first";
    }
}

TEST_F(StartupStatesTest, TheRequestRepeatsEveryUpdateUntilTheSwitchHappens)
{
    const auto state = Make(Kind::kSaveInfo);
    Press(*state);
    for (int i = 0; i < 5; ++i) {
        UpdateInfo info;
        info.dt = kFrame;
        state->Update(info);
    }
    // Five updates after one press give five requests: the state does not remember having asked,
    // so a receiver has to cope with repeats.
    ASSERT_EQ(m_requests.size(), 5u);
    for (const System::SystemMessage& request : m_requests)
        EXPECT_EQ(request.id, System::kStateIntro);
}

TEST_F(StartupStatesTest, InputWithoutAPressIsLeftToOthers)
{
    const auto state = Make(Kind::kLogos);
    UserInput input;
    // Held down but not newly pressed, as when a key stays down from an earlier state; that must
    // not skip the logos.
    input.GetAction("menu_accept").flags = kActionDown;
    EXPECT_FALSE(state->HandleInput(input));
    // Shows that the held action was not stored for a later update either.
    RunUntilRequest(*state, 0.5f);
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(StartupStatesTest, TheNoticesLayTheirTextInsideTheirTextArea)
{
    for (const bool gamepad : {true, false}) {
        SCOPED_TRACE(gamepad ? "gamepad" : "saving");
        const auto made = Make(gamepad ? Kind::kGamepadInfo : Kind::kSaveInfo);
        const auto* state = dynamic_cast<const NoticeState*>(made.get());
        ASSERT_TRUE(state && state->GetText());
        fpRect area;
        // Takes the area from the sprite's own shape, so the check follows the sample art instead
        // of fixed numbers.
        ASSERT_TRUE(state->GetSprite()->GetShapeBounds(NoticeState::kTextShape, area));
        const fpRect text = state->GetText()->GetBounds();
        // An empty text would fit inside any area, so it is ruled out first.
        EXPECT_GT(text.width, 0.0f);
        EXPECT_GE(text.x, area.x);
        EXPECT_GE(text.y, area.y);
        EXPECT_LE(text.x + text.width, area.x + area.width);
        EXPECT_LE(text.y + text.height, area.y + area.height);
    }
}

// The sample fonts, texts and settings with broken start-up sets.
class BrokenStartupTest : public test::FrontEndFixture
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // Copies the sample folders a start needs but not "Menus", so the sets written below are
        // the only ones in that folder.
        const fs::path bundle = m_bundle / "Bundle";
        fs::create_directories(bundle);
        for (const char* folder : {"Fonts", "Language", "Atlases", "Definitions"})
            fs::copy(fs::path(VEK_BUNDLE_DIR) / folder, bundle / folder, fs::copy_options::recursive);
        // No "Menus/logos"; "Menus/save_info" without its sprite; "Menus/gamepad_info" without a text area.
        m_bundle.Write("Bundle/Menus/save_info/spriteset.dat",
                       "<SpriteSet><Sprite Name=\"other\"/></SpriteSet>");
        m_bundle.Write("Bundle/Menus/gamepad_info/spriteset.dat",
                       "<SpriteSet><Sprite Name=\"gamepad_info\" Frames=\"300\" Loop=\"false\">"
                       "<Shape Name=\"bounds\" Rect=\"0,0,100,100\"/></Sprite></SpriteSet>");
        // Comes last, once the files are in place, and starts the fixture on this bundle instead
        // of the sample one.
        StartOn(bundle.string());
    }

    test::TempFolder m_bundle;
    std::vector<System::SystemMessage> m_requests;
    System::MessageHandler m_send = [this](const System::SystemMessage& message) {
        m_requests.push_back(message);
        return 0;
    };
};

TEST_F(BrokenStartupTest, AMissingSetOrSpriteIsLoggedOnceAndTheStateGoesOnAtItsFirstUpdate)
{
    struct Case
    {
        const char* name;
        Kind kind;
        const char* logged;
        int32_t next;
    };
    const std::vector<Case> cases = {
        {"no set", Kind::kLogos, "Menus/logos", System::kStateSaveInfo},
        {"no sprite", Kind::kSaveInfo, "has no sprite 'save_info'", System::kStateIntro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_requests.clear();
        // Marks where this case's log begins, so lines from the start-up or the previous case are
        // not counted.
        const size_t linesBefore = m_log.Lines().size();
        const std::unique_ptr<StartupState> state = MakeState(c.kind, m_send, m_components);
        EXPECT_FALSE(state->GetSprite());
        UpdateInfo info;
        info.dt = kFrame;
        state->Update(info);
        // The second update tells the two rules apart: the request is sent again, but the log line
        // must not be.
        state->Update(info);
        ASSERT_EQ(m_requests.size(), 2u);
        EXPECT_EQ(m_requests[0].id, c.next);
        const std::vector<std::string> lines = m_log.Lines();
        // Searches for a part of the line, which leaves the rest of the message free to change.
        const auto mentions =
            std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                          [&](const std::string& line) { return line.find(c.logged) != std::string::npos; });
        EXPECT_EQ(mentions, 1);
    }
}

TEST_F(BrokenStartupTest, ANoticeWithoutATextAreaShowsNoText)
{
    // The set has its sprite but just a "bounds" shape, so the state is usable while there is
    // nowhere to lay out a text.
    const GamepadInfo state(m_send, m_components);
    ASSERT_TRUE(state.GetSprite());
    EXPECT_FALSE(state.GetText());
}

} // namespace
} // namespace vek
