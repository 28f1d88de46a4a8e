/*
 * Checks how a cutscene's definition and its sprite become timed cues and layer depths. The
 * fixture parses both from inline XML and runs PrepareCutsceneSprite before each test. That call
 * returns the audio and subtitle cues and also changes the sprite itself, so the tests read times
 * from the cues and depths from the sprite's children.
 */
#include "game/session/states/CutsceneCues.h"

#include "engine/graphics/sprites/Sprite.h"
#include "engine/graphics/sprites/SpriteSetReader.h"
#include "game/definitions/presentation/CutsceneDefinition.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace vek {
namespace {

// The number after "depth__" is divided by 100 and held between 0 and 4: 250 gives 2.5, 900 would
// give 9 and stops at 4, and -3 stops at 0. A further "__" ends the number, so
// "depth__50__align$n" gives 0.5. Another prefix or a missing number gives 0.
TEST(CutsceneCues, NodesNamedForADepthMoveBackByAHundredthWithinFourUnits)
{
    struct Case
    {
        const char* name;
        float offset;
    };
    for (const Case& c : {Case{"depth__250", 2.5f}, Case{"depth__900", 4.0f}, Case{"depth__-3", 0.0f},
                          Case{"depth", 0.0f}, Case{"depth__50__align$n", 0.5f}, Case{"img__250", 0.0f},
                          Case{"depth__far", 0.0f}, Case{"depth__", 0.0f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CutsceneDepthOffset(c.name), c.offset);
    }
}

// A 120-frame sprite with animations from frames 0 and 90 and two pushed-back layers.
constexpr const char* kSprite = R"(<SpriteSet FrameRate="30"><Sprite Name="scene" Frames="120">
  <Animation Name="start" Range="0-89"/><Animation Name="late" Range="90-119"/><Animation Name="inner" Range="10-20"/>
  <Node Name="depth__250"><Node Name="depth__900"/></Node><Node Name="depth"/>
</Sprite></SpriteSet>)";

// The second "late" entry must lose to the first, and "unused" matches no animation. In the
// sprite, "inner" is an animation without an entry.
constexpr const char* kRow = R"(<CutsceneDefinition><Name>scene</Name><Entries>
  <Entry Name="start" Audio="opening"/>
  <Entry Name="late" Audio="late_sound"><Texts StartOffset="0.5"><Text Name="first" Duration="2"/><Text Name="second" Duration="3"/></Texts></Entry>
  <Entry Name="late" Audio="never"/>
  <Entry Name="unused" Audio="unused"/>
</Entries></CutsceneDefinition>)";

class PreparedScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(kRow));
        m_definition.Parse(document.first_child());
        m_sprite.reset(new Sprite(m_data.sprites[m_data.byName.at("scene")], nullptr, nullptr));
        m_cues = PrepareCutsceneSprite(*m_sprite, m_definition);
    }

    // Declared before m_sprite, which is built from it, and so destroyed after it.
    SpriteSetData m_data = ReadSpriteSet(kSprite, "test", [](const std::string&) { return Texture(); });
    CutsceneDefinition m_definition;
    SpritePtr m_sprite;
    CutsceneCues m_cues;
};

TEST_F(PreparedScene, CuesFollowTheFramesWhereNamedAnimationsStartAtSixtyFramesASecond)
{
    ASSERT_EQ(m_cues.audio.size(), 2u) << "one cue per starting animation with an entry, the first entry";
    EXPECT_EQ(m_cues.audio[0].track, "opening");
    EXPECT_FLOAT_EQ(m_cues.audio[0].start, 0.0f);
    EXPECT_EQ(m_cues.audio[1].track, "late_sound");
    // Frame 90 at 60 frames a second is 1.5 s; the sprite's own rate of 30 would make it 3 s.
    EXPECT_FLOAT_EQ(m_cues.audio[1].start, 1.5f);
    ASSERT_EQ(m_cues.subtitles.size(), 2u);
    EXPECT_EQ(m_cues.subtitles[0].textId, "first");
    // The entry starts at 1.5 s and its texts 0.5 s later. The second text follows when the first
    // ends, at 2 + 2 = 4 s.
    EXPECT_FLOAT_EQ(m_cues.subtitles[0].start, 2.0f);
    EXPECT_FLOAT_EQ(m_cues.subtitles[0].duration, 2.0f);
    EXPECT_EQ(m_cues.subtitles[1].textId, "second");
    EXPECT_FLOAT_EQ(m_cues.subtitles[1].start, 4.0f);
    EXPECT_FLOAT_EQ(m_cues.subtitles[1].duration, 3.0f);
}

TEST_F(PreparedScene, PushedBackLayersCarryTheirParentsDepth)
{
    const Sprite* outer = m_sprite->FindChild("depth__250");
    const Sprite* inner = m_sprite->FindChild("depth__900");
    const Sprite* plain = m_sprite->FindChild("depth");
    ASSERT_TRUE(outer && inner && plain);
    EXPECT_FLOAT_EQ(outer->GetDepth(), 2.5f);
    // Its own offset is capped at 4 and added to the parent's 2.5.
    EXPECT_FLOAT_EQ(inner->GetDepth(), 6.5f);
    EXPECT_FLOAT_EQ(plain->GetDepth(), 0.0f);
}

// A subtitle's start belongs to it and its end does not: at 4.0 s the second one already shows,
// and at 7.0 s there is none, which FindSubtitle reports as null.
TEST_F(PreparedScene, TheSubtitleShowingIsTheFirstWhoseTimeHoldsTheMoment)
{
    struct Case
    {
        float time;
        const char* textId;
    };
    for (const Case& c : {Case{1.9f, nullptr}, Case{2.0f, "first"}, Case{3.99f, "first"},
                          Case{4.0f, "second"}, Case{6.99f, "second"}, Case{7.0f, nullptr}}) {
        SCOPED_TRACE(c.time);
        const CutsceneCues::Subtitle* subtitle = m_cues.FindSubtitle(c.time);
        if (c.textId) {
            ASSERT_TRUE(subtitle);
            EXPECT_EQ(subtitle->textId, c.textId);
        } else {
            EXPECT_FALSE(subtitle);
        }
    }
}

} // namespace
} // namespace vek
