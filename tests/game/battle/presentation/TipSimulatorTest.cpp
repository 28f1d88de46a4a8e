/*
 * Checks which tip the simulator selects from the definition table, and how it then types that tip
 * into the world's message, holds it and clears it. The fixture loads a small language of its own,
 * so that texts and character counts are known. It leaves Build to each test, because changes to
 * the tip definitions must be in place before the simulator reads them. After that a test either
 * asks for selections directly, or emits the start of an encounter and steps frames while it reads
 * the message's text, state and character count.
 */
#include "game/battle/presentation/TipSimulator.h"

#include "engine/foundation/files/FileHandler.h"
#include "engine/foundation/settings/LocalizationHandler.h"
#include "game/definitions/encounters/EncounterDefinition.h"
#include "game/definitions/presentation/TipDefinition.h"

#include "../../../support/BattleFixture.h"
#include "../../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace vek {
namespace {

// Lines of a language of our own: an accented prefix of 7 characters in 9 bytes, five general tips with a
// gap after them, a pattern without its 0 and the two sample tips.
constexpr const char* kLines = "tip_prefix\tAstúcé:\n"
                               "tip_general_0\tG0\ntip_general_1\tG1\ntip_general_2\tG2\n"
                               "tip_general_3\tG3\ntip_general_4\tG4\ntip_general_6\tG6\n"
                               "tip_gap_1\tGap\n"
                               "take_cover\tHide!\nricochet\tBounce\n"
                               "encounter_pirate_raid\tRaid\n";

// Changes the sample tips for one test, before the simulator builds its table, and puts them back.
class TipOverride
{
public:
    // The members are initialised in the order of their declaration, so m_own holds the untouched
    // values before the change runs. The record is edited in place, which lets the table and other
    // holders of the pointer see it. The name must be one that the table has.
    TipOverride(const char* name, const std::function<void(TipDefinition&)>& change)
        : m_record(TipDefinition::GetTable().Find(name)), m_own(*m_record)
    {
        change(*m_record);
    }
    ~TipOverride() { *m_record = m_own; }
    // A copy would write the old values back a second time, perhaps over a later change.
    TipOverride(const TipOverride&) = delete;
    TipOverride& operator=(const TipOverride&) = delete;

private:
    std::shared_ptr<TipDefinition> m_record;
    TipDefinition m_own;
};

void Disable(TipDefinition& tip)
{
    tip.Disabled = true;
}

class TipSimulatorTest : public test::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // The path has to match the folder that the file handler is given next, because the
        // language is looked up below it.
        m_language.Write("Bundle/Language/xx.csv", kLines);
        FileHandler::Init(m_language / "Bundle", m_user / "user");
        ASSERT_TRUE(LocalizationHandler::Instance()->LoadLanguage("xx"));
        // The lines are already loaded, so the handler can go back to the real bundle, from which
        // the battle is built. Leaving it on the temporary folder would hide the game's own files.
        FileHandler::Init(VEK_BUNDLE_DIR, m_user / "user");
    }
    TipSimulator& Tips() const { return simulator->GetTipSimulator(); }
    MessageRecord& Message() const { return world->Message; }
    // Only "take_cover" left, shown in any encounter.
    void OnlyTakeCover()
    {
        // Held through pointers because an override cannot be copied or moved, as a growing vector
        // would need. They live in the fixture and so last until the end of the test, beyond the
        // call that made them.
        m_overrides.emplace_back(std::make_unique<TipOverride>("ricochet", Disable));
        m_overrides.emplace_back(std::make_unique<TipOverride>("tip_general_*", Disable));
        m_overrides.emplace_back(std::make_unique<TipOverride>(
            "take_cover", [](TipDefinition& tip) { tip.StartEncounter.clear(); }));
    }
    // Searches for the experience that gives the level, in steps of 10 from 0, so a level whose
    // range holds no multiple of 10 would be missed. If the state already has the level, nothing
    // is changed. The limit ends the search for a level that cannot be reached.
    void SetLevel(const char* persona, int32_t level)
    {
        PersonaState& state = *persistent->PersonaStates.Find(persona);
        for (int32_t experience = 0; state.GetLevel("upgrades") != level; experience += 10) {
            ASSERT_LT(experience, 100000) << "no experience gives level " << level;
            state.SetExperience("upgrades", experience);
        }
    }
    size_t TipSounds() const
    {
        size_t count = 0;
        for (const SoundRequest& request : session->soundRequests)
            count += request.cue == "tip_text";
        return count;
    }

    test::TempFolder m_language;
    std::vector<std::unique_ptr<TipOverride>> m_overrides;
};

TEST_F(TipSimulatorTest, APatternStandsForItsNumberedLinesUpToTheFirstGap)
{
    const std::vector<std::string> general{"tip_general_0", "tip_general_1", "tip_general_2", "tip_general_3",
                                           "tip_general_4"};
    struct Case
    {
        const char* name;
        std::vector<std::string> ids;
    };
    // Numbering starts at 0 and ends at the first missing line, so tip_general_6 is not reached
    // past the missing 5, and tip_gap_*, whose only line is number 1, gives nothing. Text after
    // the star is ignored. In "tip_general_1*" the 1 belongs to the prefix, so the first line
    // sought is tip_general_10, which does not exist. A plain name stands for itself if it has a
    // line.
    const Case cases[] = {
        {"tip_general_*", general}, {"tip_general_*ignored", general},
        {"tip_gap_*", {}},          {"take_cover", {"take_cover"}},
        {"no_such_tip", {}},        {"tip_general_1*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipSimulator::ExpandTipName(c.name), c.ids) << c.name;
}

TEST_F(TipSimulatorTest, EqualPrioritiesGoInTableOrderOnceAndStayAmongTheRandomTips)
{
    const TipOverride cover("take_cover", [](TipDefinition& tip) { tip.StartEncounter.clear(); });
    const TipOverride ricochet("ricochet", [](TipDefinition& tip) {
        tip.Priority = 10;
        tip.RequiresCharacter.clear();
    });
    Build();
    EXPECT_EQ(Tips().SelectTip(), "take_cover");
    EXPECT_EQ(Tips().SelectTip(), "ricochet");
    // Read before the random draws, so the set holds just the two tips that came by priority.
    EXPECT_EQ(persistent->ShownTips, (std::set<std::string>{"ricochet", "take_cover"}));
    // Seven tips can come up. If the draws are even, the chance that a given one is missing after
    // 200 is (6/7)^200, about 4 in 10^14.
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i)
        drawn.insert(Tips().SelectTip());
    EXPECT_EQ(drawn, (std::set<std::string>{"ricochet", "take_cover", "tip_general_0", "tip_general_1",
                                            "tip_general_2", "tip_general_3", "tip_general_4"}));
}

TEST_F(TipSimulatorTest, ATipNeedsItsCrewMemberAtItsLevelAndItsEncounter)
{
    // With the general tips off, just the two sample tips are left, so an empty answer means that
    // both were refused.
    const TipOverride general("tip_general_*", Disable);
    const TipOverride ricochet("ricochet", [](TipDefinition& tip) {
        tip.RequiresCharacter = "nova";
        tip.MinLevel = 3;
    });
    Build();
    // The cover tip belongs to "first_boarding", which is neither this encounter nor one visited.
    EXPECT_EQ(Tips().SelectTip(), "") << "nova is not in the crew";
    persistent->Items.AddName(persistent->Items.Crew, "nova");
    SetLevel("nova", 2);
    EXPECT_EQ(Tips().SelectTip(), "") << "nova is below the level";
    SetLevel("nova", 3);
    EXPECT_EQ(Tips().SelectTip(), "ricochet");

    // Completed is set first and alone, to show that it does not count; only Visited lets the
    // cover tip in, which is then expected ahead of the ricochet tip although that one still
    // qualifies.
    persistent->Encounters["first_boarding"].Completed = true;
    EXPECT_EQ(Tips().SelectTip(), "ricochet") << "the encounter must have been visited";
    persistent->Encounters["first_boarding"].Visited = true;
    EXPECT_EQ(Tips().SelectTip(), "take_cover");
}

TEST_F(TipSimulatorTest, APriorityPatternIsSkippedAndNoTipShowsNothing)
{
    const TipOverride cover("take_cover", Disable);
    const TipOverride ricochet("ricochet", Disable);
    // The pattern would expand to five lines, but with a priority it is passed over, and with the
    // other two disabled nothing is left to select.
    const TipOverride general("tip_general_*", [](TipDefinition& tip) { tip.Priority = 5; });
    Build();
    EXPECT_EQ(Tips().SelectTip(), "");
    // An empty selection must not be recorded as a shown tip.
    EXPECT_TRUE(persistent->ShownTips.empty());
    world->EncounterStarted.Emit();
    EXPECT_TRUE(Message().Text.empty());
    Frame();
    EXPECT_TRUE(Message().Text.empty());
}

TEST_F(TipSimulatorTest, AnEncounterStartTypesTheTipWithTheEncountersTitle)
{
    OnlyTakeCover();
    Build();
    // Set before the signal, since the title comes from the current encounter: its line
    // encounter_pirate_raid reads "Raid".
    world->CurrentEncounter = EncounterDefinition::GetTable().Find("pirate_raid");
    world->EncounterStarted.Emit();
    EXPECT_EQ(Message().Text, "{color 0.54,0.91,1.0,1}Astúcé:{color reset} Hide!");
    EXPECT_EQ(Message().Title, "Raid");
    // The prefix has 7 characters, the space 1 and "Hide!" 5, which makes 13. The colour tags are
    // not counted, nor are the extra bytes of the accented letters.
    EXPECT_EQ(Message().FullCharacters, 13);
    EXPECT_EQ(Message().State, 0);
    EXPECT_FLOAT_EQ(Message().StateTimer, 0.5f);
}

// The whole life of a tip at 100 frames a second: 0.5 s, the prefix at 0.03 s a character, 1 s, the
// rest, 3 s and 4 s.
TEST_F(TipSimulatorTest, ATipIsTypedHeldAndClearedOnTime)
{
    OnlyTakeCover();
    Build();
    world->EncounterStarted.Emit();
    struct Sample
    {
        // Frames are hundredths of a second: at frame 60 the characters of 0.52, 0.55 and 0.58 s
        // are out, so 3 show. Frame 180 adds those of 1.72, 1.75 and 1.78 s to the prefix, which
        // gives 10. The last comes at 1.87 s, so state 3 lasts until about 4.87 s and state 4
        // until about 8.87 s.
        int frame;
        int32_t state;
        int32_t shown;
    };
    // Characters come at 0.52, 0.55, ... 0.70 s, then from 1.72 s to 1.87 s.
    const Sample samples[] = {
        {45, 0, 0},   {60, 1, 3},   {75, 2, 7},   {150, 2, 7},  {180, 2, 10},
        {200, 3, 13}, {480, 3, 13}, {500, 4, 13}, {880, 4, 13},
    };
    const float dt = 0.01f;
    int frame = 0;
    for (const Sample& sample : samples) {
        while (frame < sample.frame) {
            ++frame;
            Frame(dt);
        }
        EXPECT_EQ(Message().State, sample.state) << "frame " << frame;
        // One character of tolerance, because summed float steps may cross a limit a frame early
        // or late.
        EXPECT_NEAR(Message().ShownCharacters, sample.shown, 1) << "frame " << frame;
    }
    // The frame limit ends the loop if the text is never cleared; the time check below then fails.
    while (!Message().Text.empty() && frame < 1000) {
        ++frame;
        Frame(dt);
    }
    EXPECT_NEAR(frame * dt, 8.87f, 0.03f);
    EXPECT_EQ(Message().State, 0);
    // One sound for each of the 13 characters, the space included.
    EXPECT_EQ(TipSounds(), 13u);
}

TEST_F(TipSimulatorTest, LongFramesTypeOneCharacterEach)
{
    OnlyTakeCover();
    Build();
    // Both steps are longer than the 0.03 s of a character, and 0.1 s would cover three of them,
    // yet one frame may add only one. The second round starts while the first tip is still up, so
    // the signal must also reset a message in progress.
    for (const float dt : {1.0f / 30.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        world->EncounterStarted.Emit();
        while (Message().State == 0)
            Frame(dt);
        // The frame that ends the wait types the first character.
        EXPECT_EQ(Message().ShownCharacters, 1);
        int32_t before = Message().ShownCharacters;
        // One character is already out, so six more complete the prefix of 7 and bring on state 2.
        for (int i = 0; i < 6; ++i) {
            Frame(dt);
            EXPECT_EQ(Message().ShownCharacters, before + 1);
            before = Message().ShownCharacters;
        }
        EXPECT_EQ(Message().State, 2) << "the prefix is 7 characters, not its 9 bytes";
    }
}

TEST_F(TipSimulatorTest, TheTestModeShowsEveryTipInTableOrder)
{
    // No definition is overridden here, so tips whose encounter or crew member is missing have to
    // appear too.
    Build();
    Tips().testMode = true;
    std::vector<std::string> texts;
    for (int frame = 0; frame < 20000 && Tips().testMode; ++frame) {
        // A text stays for many frames and is noted only when it differs from the last one. The
        // empty message between two tips is passed over.
        if (!Message().Text.empty() && (texts.empty() || texts.back() != Message().Text))
            texts.push_back(Message().Text);
        Frame(0.05f);
    }
    EXPECT_FALSE(Tips().testMode);
    // The two sample tips and the five general ones. The mode must also have switched itself off,
    // well before the limit of 20000 frames, which is 1000 s.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_NE(texts.front().find("Hide!"), std::string::npos);
    EXPECT_NE(texts.back().find("G4"), std::string::npos);
}

} // namespace
} // namespace vek
