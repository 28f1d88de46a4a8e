/*
 * Drives a CutscenePlayer frame by frame from loading to its finished event, through skips, failed
 * loads and early destruction. Tick stands in for the engine's frame: it lets the worker finish,
 * pumps the results to the main thread and advances the player by a sixtieth of a second, so times
 * can be checked as frame counts. Sound goes to two recorders whose calls are compared as text,
 * and the fixture counts the finished events. Settings and work queues are shared through global
 * access, so SetUp prepares them before a player is made.
 */
#include "game/session/states/CutscenePlayer.h"

#include "engine/audio/IMusicPlayer.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/system/SystemStates.h"
#include "engine/runtime/input/UserInput.h"
#include "engine/runtime/work/WorkQueues.h"
#include "game/definitions/presentation/CutsceneDefinition.h"

#include "../../../support/FrontEndFixture.h"
#include "../../../support/RecordedShapes.h"
#include "../../../support/RecordingDraw.h"
#include "../../../support/SampleCutscenes.h"

#include <boost/format.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vek {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every call, one line each.
class RecordingMusicPlayer : public IMusicPlayer
{
public:
    void Stop(float fadeTime) override { Add(boost::str(boost::format("Stop %1%") % fadeTime)); }
    void SetTrack(const std::string& track) override { Add("SetTrack " + track); }
    void Start(int32_t mode, float fadeTime) override
    {
        Add(boost::str(boost::format("Start %1% %2%") % mode % fadeTime));
    }
    void Play(const std::string& track, int32_t mode, float fadeTime) override
    {
        Add(boost::str(boost::format("Play %1% %2% %3%") % track % mode % fadeTime));
    }
    // Pausing leaves no line in the record, so these tests can't tell whether it happened.
    void SetPaused(bool) override {}
    bool IsPlaying() override { return false; }
    void SetVolume(float volume, bool absolute) override
    {
        Add(boost::str(boost::format("SetVolume %1% %2%") % volume % (absolute ? "absolute" : "scaled")));
    }

    // Hands over the calls and empties the record, so a check sees just what came after the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(m_calls, {}); }

private:
    void Add(std::string call) { m_calls.push_back(std::move(call)); }
    std::vector<std::string> m_calls;
};

// Binds nothing, and notes whether it was asked from another thread than the one it was made on.
class ThreadNotingInput : public IInputHandler
{
public:
    void AddContext(const std::shared_ptr<InputContext>&) override { Note(); }
    void ActivateContext(const std::string&) override { Note(); }
    void DeactivateContext(const std::string&) override { Note(); }
    std::shared_ptr<InputContext> GetContext(const std::string&) const override
    {
        Note();
        ++asked;
        return nullptr;
    }
    bool GetInputDisplayName(const std::string&, std::string&) const override
    {
        Note();
        ++asked;
        return false;
    }
    // The two event getters don't note their thread; the contexts and the binding lookups do.
    Event<UserInput&>& GetInputEvent() override { return m_inputEvent; }
    Event<ButtonEnum>& GetButtonEvent() override { return m_buttonEvent; }

    // Counts the two lookups. Both are const methods, so the counter and the flag have to be
    // mutable.
    mutable int asked = 0;
    mutable bool otherThread = false;

private:
    // Once set, the flag stays set, so a single call from another thread is still visible at the
    // end of the test.
    void Note() const { otherThread = otherThread || std::this_thread::get_id() != m_owner; }

    // Taken at construction, so the object has to be made on the thread that counts as the right
    // one.
    std::thread::id m_owner = std::this_thread::get_id();
    Event<UserInput&> m_inputEvent;
    Event<ButtonEnum> m_buttonEvent;
};

class CutscenePlayerTest : public test::FrontEndFixture
{
protected:
    // Loaded once for the whole suite; Row looks its definitions up in this table.
    static void SetUpTestSuite() { test::LoadSampleCutscenes(); }
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // The engine's own volume settings, as it registers them.
        SettingsHandler::Instance()->Register("MusicVolume", "", Variant(0.64f), SettingsHandler::kPersistent,
                                              SettingsHandler::kPublic);
        SettingsHandler::Instance()->Register("SoundVolume", "", Variant(1.0f), SettingsHandler::kPersistent,
                                              SettingsHandler::kPublic);
        CreateWorkQueues();
        // The order matters: the first recorder receives the background music, the second the
        // cutscene's own audio cues.
        m_components.musicPlayers = {&m_music, &m_cues};
    }
    void TearDown() override
    {
        // The queues stop before the base fixture is taken down, the reverse of the order in
        // SetUp.
        System::StopWorkQueues();
        FrontEndFixture::TearDown();
    }

    // The result of Find is used unchecked, so the name must be one of the sample cutscenes.
    static const CutsceneDefinition& Row(const char* name)
    {
        return *CutsceneDefinition::GetTable().Find(name);
    }

    // Counts finished events in the fixture. The count is not reset here, so a test that makes
    // several players and reads it must clear it itself. The connection handle is replaced with
    // each new player.
    std::unique_ptr<CutscenePlayer> Make(const CutsceneDefinition& definition)
    {
        auto player = std::make_unique<CutscenePlayer>(m_components, definition);
        m_connection = player->finished.Connect([this] { ++m_finishedCount; });
        return player;
    }

    // One engine frame: the worker's results reach the main thread first.
    static void Tick(CutscenePlayer& player)
    {
        // Waiting for an idle worker keeps the frame counts independent of how fast the machine
        // loads.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        GetPumpedWorkQueue()->Pump();
        player.Update(kFrame);
    }
    // Frames until the condition holds, at most `limit`; the frames run.
    static int TickUntil(CutscenePlayer& player, const std::function<bool()>& done, int limit)
    {
        // The condition is tested before each frame, so 0 means that it held already. A result
        // equal to the limit doesn't say whether it was met. With a condition that is always
        // false, exactly `limit` frames run.
        int frames = 0;
        while (!done() && frames < limit) {
            Tick(player);
            ++frames;
        }
        return frames;
    }
    void Playing(CutscenePlayer& player)
    {
        TickUntil(
            player, [&] { return !player.IsLoading(); }, 60);
        // A failed ASSERT leaves this helper alone; the calling test records the failure and goes
        // on.
        ASSERT_FALSE(player.IsLoading());
    }

    RecordingMusicPlayer m_music;
    RecordingMusicPlayer m_cues;
    int m_finishedCount = 0;
    Event<>::ConnectionHandle m_connection;
};

TEST_F(CutscenePlayerTest, ATimelineFromTheOverlayToTheFinishedEvent)
{
    const auto player = Make(Row("Intro"));
    EXPECT_TRUE(player->IsLoading());
    const int loading = TickUntil(
        *player, [&] { return !player->IsLoading(); }, 60);
    // 0.15 s at 60 frames a second is 9 frames; the upper bound leaves three more for the load to
    // arrive.
    EXPECT_GE(loading, 9) << "the overlay fades out over 0.15 s";
    EXPECT_LE(loading, 12);
    EXPECT_EQ(m_music.Take(),
              (std::vector<std::string>{"SetTrack menu_loop", "SetVolume 1 scaled", "Start 0 0"}));
    EXPECT_EQ(m_cues.Take(), (std::vector<std::string>{"Stop 0"})) << "the first cue is at 0 s";

    // The cue at 0 s plays on the first frame after loading, not on the frame that ends it.
    Tick(*player);
    EXPECT_EQ(m_cues.Take(), (std::vector<std::string>{"SetVolume 1 absolute", "Play menu_loop 0 0.1"}));
    EXPECT_TRUE(m_music.Take().empty());

    // 6 s of sprite, then the 1 s fade-out; the second entry's audio is empty and never plays.
    const int playing = TickUntil(
        *player, [&] { return m_finishedCount > 0; }, 1000);
    // 6 s and 1 s make 420 frames; the margin of 3 absorbs rounding and the frames at either end.
    EXPECT_NEAR(playing, 7 * 60, 3);
    // "Stop 1" begins the one-second fade and "Stop 0" comes at its end. The cue player then also
    // goes back to the MusicVolume setting, 0.64.
    EXPECT_EQ(m_music.Take(), (std::vector<std::string>{"Stop 1", "Stop 0"}));
    EXPECT_EQ(m_cues.Take(), (std::vector<std::string>{"Stop 1", "Stop 0", "SetVolume 0.64 scaled"}));
    // Another second of frames after the end must not raise the event a second time.
    TickUntil(
        *player, [] { return false; }, 60);
    EXPECT_EQ(m_finishedCount, 1);
    EXPECT_TRUE(player->IsFinished());
}

TEST_F(CutscenePlayerTest, CancelFirstShowsThePromptAndThenSkips)
{
    const auto player = Make(Row("Intro"));
    Playing(*player);
    // Drops the calls made while starting, so that the checks below see the effects of cancelling
    // alone.
    m_cues.Take();
    m_music.Take();
    auto cancel = [&] {
        UserInput input;
        input.GetAction("menu_cancel").flags = kActionPressed;
        player->HandleInput(input);
    };
    cancel();
    EXPECT_FLOAT_EQ(player->GetPromptTimer(), CutscenePlayer::kPromptTime);
    // Half a second, well inside the prompt's three, so the next press still finds the prompt up
    // and counts as a skip.
    TickUntil(
        *player, [] { return false; }, 30);
    EXPECT_TRUE(m_music.Take().empty()) << "only the prompt showed";
    cancel();
    // The second press starts the fade at once, before another frame runs.
    EXPECT_EQ(m_music.Take(), (std::vector<std::string>{"Stop 0.2"}));
    const int frames = TickUntil(
        *player, [&] { return m_finishedCount > 0; }, 100);
    EXPECT_NEAR(frames, 12, 2) << "a 0.2 s fade, then the event";
}

// The main thread changes the bindings and the input device on every input, so the prompt that reads them
// is made there, though the cutscene loads on the worker.
TEST_F(CutscenePlayerTest, TheSkipPromptIsMadeOnTheMainThread)
{
    // Declared before the player and so destroyed after it, because the player is given a pointer
    // to it.
    ThreadNotingInput input;
    m_components.inputHandler = &input;
    const auto player = Make(Row("Intro"));
    Playing(*player);
    // Without a lookup the next check would pass for nothing, since the flag starts out false.
    EXPECT_GT(input.asked, 0) << "the prompt looked its binding up";
    EXPECT_FALSE(input.otherThread);
    // The components belong to the fixture and outlive this local object, so the pointer must not
    // stay behind for TearDown.
    m_components.inputHandler = nullptr;
}

TEST_F(CutscenePlayerTest, ThePromptFadesInAndOutOverItsThreeSeconds)
{
    struct Case
    {
        float sinceShown;
        float alpha;
    };
    // PromptAlpha takes the time left, not the time since the prompt appeared, hence the
    // subtraction. The rise takes 1.5 s and is not linear: halfway through, at 0.75 s, alpha is
    // already 0.875.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.75f, 0.875f}, Case{1.5f, 1.0f}, Case{3.0f, 0.0f}}) {
        SCOPED_TRACE(c.sinceShown);
        EXPECT_NEAR(CutscenePlayer::PromptAlpha(CutscenePlayer::kPromptTime - c.sinceShown), c.alpha, 1e-5f);
    }
}

// The setting keeps the larger of its old value and the row's own number: Finale lifts -1 to 1 but
// leaves 2 alone, and Junker lifts 1 to 2. No frame runs before the check, so making the player is
// enough to store it.
TEST_F(CutscenePlayerTest, CutscenesPlayedOnlyEverGrows)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    struct Case
    {
        const char* row;
        int32_t before;
        int32_t after;
    };
    for (const Case& c :
         {Case{"Finale", -1, 1}, Case{"Intro", 1, 1}, Case{"Junker", 1, 2}, Case{"Finale", 2, 2}}) {
        SCOPED_TRACE(c.row);
        settings.Set(CutscenePlayer::kPlayedSetting, Variant(c.before));
        const auto player = Make(Row(c.row));
        EXPECT_EQ(settings.GetInt(CutscenePlayer::kPlayedSetting), c.after);
    }
}

TEST_F(CutscenePlayerTest, AnUnknownSpriteSetOrSpriteEndsTheCutsceneUnseen)
{
    // The first row names a sprite missing from a set that exists, the second a set that doesn't
    // exist.
    for (const char* row :
         {"<CutsceneDefinition><SpriteSet>Cutscenes/intro</SpriteSet><Sprite>no_such_sprite</Sprite>"
          "</CutsceneDefinition>",
          "<CutsceneDefinition><SpriteSet>Cutscenes/none</SpriteSet><Sprite>intro</Sprite>"
          "</CutsceneDefinition>"}) {
        SCOPED_TRACE(row);
        m_finishedCount = 0;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(row));
        CutsceneDefinition definition;
        definition.Parse(document.first_child());
        const auto player = Make(definition);
        const int frames = TickUntil(
            *player, [&] { return m_finishedCount > 0; }, 60);
        // The same upper bound as for loading in the timeline test, so no time is spent on playing
        // or on a closing fade.
        EXPECT_LE(frames, 12) << "straight from the overlay to the end";
        EXPECT_EQ(m_finishedCount, 1);
        std::string workerError;
        // A failed load has to be dealt with inside the job; it must not surface as an error of
        // the worker.
        EXPECT_FALSE(TakeWorkerError(workerError)) << workerError;
    }
}

TEST_F(CutscenePlayerTest, ASubtitleBackAfterAGapIsNotShownAgain)
{
    // The sample sprite's animations start at 0 s and, counted at 60 frames a second, 1.5 s.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        R"(<CutsceneDefinition><SpriteSet>Cutscenes/intro</SpriteSet><Sprite>intro</Sprite>
      <Entries><Entry Name="opening"><Texts><Text Name="skip" Duration="1"/></Texts></Entry>
      <Entry Name="launch"><Texts><Text Name="skip" Duration="1"/></Texts></Entry></Entries></CutsceneDefinition>)"));
    CutsceneDefinition definition;
    definition.Parse(document.first_child());
    const auto player = Make(definition);
    Playing(*player);
    struct Step
    {
        int frames;
        bool shown;
    };
    // The steps add up: 30 frames reach 0.5 s, inside the first subtitle; 72 reach 1.2 s, in the
    // gap; 120 reach 2 s, inside the second. That one has the same text name as the first, so it
    // stays hidden.
    for (const Step& step : {Step{30, true}, Step{42, false}, Step{48, false}}) {
        TickUntil(
            *player, [] { return false; }, step.frames);
        EXPECT_EQ(player->GetSubtitle() != nullptr, step.shown);
    }
}

TEST_F(CutscenePlayerTest, TheBlackBandIsDrawnWithSubtitlesOff)
{
    SettingsHandler::Instance()->Set(CutscenePlayer::kSubtitlesSetting, Variant(false));
    const auto player = Make(Row("Intro"));
    Playing(*player);
    TickUntil(
        *player, [] { return false; }, 120);
    EXPECT_FALSE(player->GetSubtitle());
    test::RecordingDraw draw;
    player->Draw(draw.context);
    const float line = static_cast<float>(m_fonts.FindFont("body_medium")->GetLineHeight());
    const std::vector<test::RecordedQuad> fills = test::RecordedFills(draw.device);
    // Looks for an opaque black fill across the full 1920 width, one text line high and resting on
    // the bottom edge at 1080. Other fills may be drawn as well, so one match is enough.
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const test::RecordedQuad& fill) {
        return std::abs(fill.position.y - (1080.0f - line)) < 0.01f && std::abs(fill.size.y - line) < 0.01f &&
               std::abs(fill.size.x - 1920.0f) < 0.01f && fill.color == 0xFF000000u;
    }));
}

TEST_F(CutscenePlayerTest, DestroyingThePlayerIsSafeAtEveryStep)
{
    // 0 destroys the player before a frame has run, 1 and 5 during the overlay, 12 around the
    // start of play, and 30 and 200 while the sprite plays.
    for (const int frames : {0, 1, 5, 12, 30, 200}) {
        SCOPED_TRACE(frames);
        {
            const auto player = Make(Row("Intro"));
            for (int i = 0; i < frames; ++i)
                Tick(*player);
        }
        // The player is gone here, but its load may still be running. Letting the worker finish
        // and then pumping delivers any late result, which must not reach the destroyed player.
        while (GetThreadedWorkQueue()->IsBusy())
            std::this_thread::yield();
        EXPECT_NO_THROW(GetPumpedWorkQueue()->Pump());
    }
}

} // namespace
} // namespace vek
