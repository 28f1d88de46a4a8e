/*
 * Builds small sprite trees from inline set text and checks what playback, key blending,
 * inheritance, lookups and drawing make of them. The text is parsed by ReadSpriteSet, a Sprite is
 * built over the resulting definition, and an update turns the current frame into positions,
 * colours and depths that the checks read back. A change to a tree shows in those values only
 * after another update, so the tests change first, update next and compare last. Drawing goes into
 * a QuadBatch whose quads are inspected directly, with a recording device installed in place of a
 * real one.
 */
#include "engine/graphics/sprites/Sprite.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/sprites/SpriteSetReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

namespace vek {
namespace {

class SpriteTest : public ::testing::Test
{
protected:
    // Both images cover 20 by 10 texels of a 64 by 64 page, so image sizes and texture coordinates
    // can be worked out by hand: the middle of an image lies at u = 10/64.
    SpriteTest()
    {
        for (const char* name : {"img/a", "img/b"}) {
            auto physical = std::make_shared<PhysicalTexture>(name, 64, 64);
            m_images[name] = {physical, fpRect(0, 0, 20, 10), const_string_ref(name)};
        }
    }

    // Parses the text, replaces m_data with the result and returns the named sprite as a root,
    // already evaluated at frame 0. A sprite name missing from the text makes at() throw, which
    // fails the test.
    SpritePtr Create(const std::string& text, const std::string& sprite)
    {
        // An image name outside m_images resolves to an empty Texture instead of failing the read.
        m_data = ReadSpriteSet(text, "test", [this](const std::string& name) {
            const auto it = m_images.find(name);
            return it != m_images.end() ? it->second : Texture();
        });
        SpritePtr root(new Sprite(m_data.sprites[m_data.byName.at(sprite)], nullptr, nullptr));
        // A zero step moves no time but fills in the world values, so a test can read them
        // straight after Create.
        root->Update(0.0f);
        return root;
    }

    // Moves the tree to the frame and recomputes it.
    static void ShowFrame(Sprite& sprite, int32_t frame)
    {
        // The frame is set before the update, which reads it. Playback is stopped so that the
        // chosen frame stays put.
        sprite.currentFrame = frame;
        sprite.playing = false;
        sprite.Update(0.0f);
    }

    std::map<std::string, Texture> m_images;
    // Holds the definitions of the set read last, since each Create overwrites it.
    SpriteSetData m_data;
    RecordingDevice m_device;
    // Declared after m_device because members are destroyed in reverse order: the installation is
    // undone while the device still exists.
    ScopedGraphicsDevice m_installed{m_device};
};

TEST_F(SpriteTest, KeysHoldBlendOrStepAndLeftOutAttributesComeFromThePreviousKey)
{
    // The second key leaves out Y and Image, and the third also leaves out Rotation, Color and
    // Visible. Those come from the key before, so the sprite is still hidden and transparent from
    // frame 8 on.
    const SpritePtr sprite = Create(R"(<SpriteSet><Sprite Name="s" Frames="12">
        <Key Frame="0" X="0" Y="10" Rotation="350" Image="img/a"/>
        <Key Frame="4" X="40" Rotation="370" Color="1,1,1,0" Tween="none" Visible="false"/>
        <Key Frame="8" X="0" Image="img/b"/>
      </Sprite></SpriteSet>)",
                                    "s");
    struct Case
    {
        int32_t frame;
        float x, y, rotationDegrees, alpha;
        bool visible;
        const char* image;
    };
    // Frame 1 is a quarter of the way from key 0 to key 4: x = 40 / 4 = 10, rotation = 350 + 20 /
    // 4 = 355, alpha = 1 - 1 / 4 = 0.75. Key 4 has no tween, so frame 7 still shows x = 40 and
    // frame 8 jumps to 0.
    const Case cases[] = {
        {0, 0, 10, 350, 1, true, "img/a"},      {1, 10, 10, 355, 0.75f, true, "img/a"},
        {3, 30, 10, 365, 0.25f, true, "img/a"}, {4, 40, 10, 370, 0, false, "img/a"},
        {7, 40, 10, 370, 0, false, "img/a"},    {8, 0, 10, 370, 0, false, "img/b"},
        {11, 0, 10, 370, 0, false, "img/b"},
    };
    for (const Case& c : cases) {
        ShowFrame(*sprite, c.frame);
        const SpriteKey& key = sprite->GetCurrentKeyframe();
        EXPECT_FLOAT_EQ(key.position.x, c.x) << c.frame;
        EXPECT_FLOAT_EQ(key.position.y, c.y) << c.frame;
        EXPECT_FLOAT_EQ(key.rotation, c.rotationDegrees) << c.frame << ": degrees blend unwrapped";
        EXPECT_FLOAT_EQ(sprite->worldColor.a, c.alpha) << c.frame;
        EXPECT_EQ(sprite->visible, c.visible) << c.frame;
        EXPECT_EQ(sprite->GetImage().name, const_string_ref(c.image)) << c.frame;
    }
}

TEST_F(SpriteTest, TimeStepsFramesAndEitherLoopsOrStopsAtTheEnd)
{
    const SpritePtr looping =
        Create(R"(<SpriteSet FrameRate="10"><Sprite Name="s" Frames="4"/></SpriteSet>)", "s");
    // 0.25 s at 10 frames a second is 2.5 frames, rounded down to frame 2.
    looping->Update(0.25f);
    EXPECT_EQ(looping->currentFrame, 2);
    // The time is now 0.45 s, or 4.5 frames. Past the four frames it wraps to 0.5, which is frame
    // 0, and a looping sprite does not count as finished.
    looping->Update(0.2f);
    EXPECT_EQ(looping->currentFrame, 0);
    EXPECT_FALSE(looping->finished);

    const SpritePtr once =
        Create(R"(<SpriteSet FrameRate="10"><Sprite Name="s" Frames="4" Loop="false"/></SpriteSet>)", "s");
    // One second would be frame 10, so the sprite is held at its last frame, 3, and stops playing
    // by itself.
    once->Update(1.0f);
    EXPECT_EQ(once->currentFrame, 3);
    EXPECT_TRUE(once->finished);
    EXPECT_FALSE(once->playing);
    once->Reset();
    EXPECT_EQ(once->currentFrame, 0);
    EXPECT_TRUE(once->playing);
}

TEST_F(SpriteTest, AFrameRateFarAboveTheStepStillEndsOnTheLastFrame)
{
    // Ten seconds at a billion frames a second is past what an int counts.
    const SpritePtr once =
        Create(R"(<SpriteSet FrameRate="1e9"><Sprite Name="s" Frames="4" Loop="false"/></SpriteSet>)", "s");
    // 1e10 frames have to be limited to the last frame before they become an int, because C++
    // leaves an out-of-range conversion from floating point undefined.
    once->Update(10.0f);
    EXPECT_EQ(once->currentFrame, 3);
    EXPECT_TRUE(once->finished);
}

TEST_F(SpriteTest, InterpolationBlendsAFrameWithTheNextByTheTimeInsideIt)
{
    const SpritePtr sprite = Create(R"(<SpriteSet FrameRate="10"><Sprite Name="s" Frames="3">
        <Key Frame="0" X="0"/><Key Frame="2" X="20"/></Sprite></SpriteSet>)",
                                    "s");
    // Half a frame at this rate. The keys put x at 0 on frame 0 and at 10 on frame 1, so blending
    // gives 5 where plain playback stays at 0.
    sprite->Update(0.05f);
    EXPECT_FLOAT_EQ(sprite->localPosition.x, 0.0f) << "values change once per frame without it";
    sprite->SetInterpolation(true);
    // Recomputes at the same time, so the new value comes from the blend alone.
    sprite->Update(0.0f);
    EXPECT_NEAR(sprite->localPosition.x, 5.0f, 1e-4f);
}

TEST_F(SpriteTest, ChildrenInheritTransformDepthAndColourAndHideOutsideTheirFrames)
{
    // World x of the arm is 1000 + 100 + 10 * 2 = 1120. Depths add up, 1 + 2 + 0 = 3 for the hand,
    // while colours multiply: the arm's alpha is 0.5 from SetColor times 0.5 from the root's key
    // times 1.
    const SpritePtr sprite = Create(R"(<SpriteSet><Sprite Name="s" Frames="4">
        <Key Frame="0" X="100" Y="0" Z="1" ScaleX="2" Color="1,1,1,0.5"/>
        <Node Name="arm" ShowFrames="0-1"><Key Frame="0" X="10" Y="5" Z="2" Rotation="90" Color="0.5,1,1,1"/>
          <Node Name="hand"><Key Frame="0" X="1"/></Node>
        </Node>
      </Sprite></SpriteSet>)",
                                    "s");
    sprite->SetPosition(fpVector2(1000, 0));
    sprite->SetColor(Color4(1, 1, 1, 0.5f));
    EXPECT_TRUE(sprite->colorChanged);
    sprite->Update(0.0f);
    Sprite* arm = sprite->FindChild("arm");
    Sprite* hand = sprite->FindChild("hand");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(arm->worldPosition, fpVector2(1120, 5)) << "the parent's scale stretches the child's offset";
    // Turned a quarter clockwise: its x axis points down the screen, scaled by nothing of its own.
    EXPECT_NEAR(hand->worldPosition.x, 1120.0f, 1e-4f);
    EXPECT_NEAR(hand->worldPosition.y, 6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hand->GetDepth(), 3.0f);
    EXPECT_EQ(arm->worldColor, Color4(0.5f, 1, 1, 0.25f));

    // Frame 2 lies outside the arm's range 0-1. The name lookup now skips the arm, but the node
    // stays in the tree, so the pointer found earlier can still be asked.
    ShowFrame(*sprite, 2);
    EXPECT_EQ(sprite->FindChild("arm"), nullptr);
    EXPECT_FALSE(arm->IsVisibleInTree());
}

TEST_F(SpriteTest, TheRootTurnsTheWholeTreeAboutItsPositionOnTopOfTheKeys)
{
    const SpritePtr sprite = Create(R"(<SpriteSet><Sprite Name="s" Frames="1">
        <Key Frame="0" Rotation="90"/>
        <Node Name="arm"><Key Frame="0" X="10"/></Node>
      </Sprite></SpriteSet>)",
                                    "s");
    sprite->SetPosition(fpVector2(100, 50));
    sprite->SetRootScale(fpVector2(2, 2));
    // Radians here, while the Rotation attribute of a key is in degrees. The two quarter turns add
    // to a half turn, so the arm's offset of 10, doubled, lands at 100 - 20 = 80.
    sprite->SetRootRotation(std::numbers::pi_v<float> / 2);
    sprite->Update(0.0f);
    const Sprite* arm = sprite->FindChild("arm");
    ASSERT_NE(arm, nullptr);
    // Two quarter turns clockwise on a y-down screen point the arm to the left, at twice its length.
    EXPECT_NEAR(arm->worldPosition.x, 80.0f, 1e-4f);
    EXPECT_NEAR(arm->worldPosition.y, 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(sprite->rotation, std::numbers::pi_v<float> / 2) << "the key's own turn is kept apart";
}

// Widgets update their nodes one by one, and a node nothing changed keeps its last evaluation: each change
// of what a node is made of must still reach it, and its children, as a whole-tree update shows it.
TEST_F(SpriteTest, NodesUpdatedOneByOneFollowEveryChangeAsTheWholeTreeUpdateDoes)
{
    const char* const kSet = R"(<SpriteSet FrameRate="10"><Sprite Name="s" Frames="2">
        <Key Frame="0" X="100" Y="0" Color="1,1,1,0.5"/><Key Frame="1" X="140" Y="20" Tween="none"/>
        <Node Name="arm" Image="img/a"><Key Frame="0" X="10" Y="5" Z="2"/></Node>
      </Sprite></SpriteSet>)";
    struct Case
    {
        const char* what;
        std::function<void(Sprite& root, Sprite& arm)> change;
    };
    // Each change is made to two trees alike, so a case needs no expected numbers of its own: the
    // tree updated as a whole supplies them. The first case checks that idle nodes keep the right
    // values.
    const Case cases[] = {
        {"nothing", [](Sprite&, Sprite&) {}},
        {"the root's place", [](Sprite& root, Sprite&) { root.SetPosition(fpVector2(30, 40)); }},
        {"the root's scale", [](Sprite& root, Sprite&) { root.SetRootScale(fpVector2(2, 3)); }},
        {"the root's turn", [](Sprite& root, Sprite&) { root.SetRootRotation(1.0f); }},
        {"the root's frame", [](Sprite& root, Sprite&) { root.currentFrame = 1; }},
        {"the root's time", [](Sprite& root, Sprite&) { root.time = 0.15f; }},
        {"the root's colour", [](Sprite& root, Sprite&) { root.SetColor(Color4(1, 0, 0, 1)); }},
        {"the node's placement", [](Sprite&, Sprite& arm) { arm.placement = fpVector2(7, -3); }},
        {"the node's depth offset", [](Sprite&, Sprite& arm) { arm.depthOffset = 4.0f; }},
        {"the node's colour, written", [](Sprite&, Sprite& arm) { arm.color = Color4(0, 1, 0, 1); }},
        {"the node's image scale", [](Sprite&, Sprite& arm) { arm.imageScale = fpVector2(2, 2); }},
        {"the blend turned on",
         [](Sprite& root, Sprite&) {
             // Half a frame in, where blending matters: the root goes to (120, 10), midway between
             // its two keys. At time 0 the blend would change nothing.
             root.time = 0.05f;
             root.SetInterpolation(true);
         }},
        {"the root evaluated elsewhere",
         [](Sprite& root, Sprite&) {
             root.SetPosition(fpVector2(-5, 9));
             // Brings the root up to date before the usual round, so the arm has to notice that
             // its parent moved even if the root's next UpdateNode finds nothing new.
             root.ForceUpdateNode(0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SpritePtr expected = Create(kSet, "s");
        const SpritePtr actual = Create(kSet, "s");
        Sprite& arm = *actual->children[0];
        // Rounds without a change let both nodes settle on a kept evaluation, which the change
        // then has to invalidate.
        for (int frame = 0; frame < 3; ++frame) {
            actual->UpdateNode(0.0f);
            arm.UpdateNode(0.0f);
        }
        c.change(*expected, *expected->children[0]);
        c.change(*actual, arm);
        expected->Update(0.0f);
        // The parent goes first, because the arm's world values are built on the root's.
        actual->UpdateNode(0.0f);
        arm.UpdateNode(0.0f);
        for (const auto& [want, got] : {std::pair<const Sprite*, const Sprite*>(expected.get(), actual.get()),
                                        {expected->children[0].get(), &arm}}) {
            EXPECT_EQ(got->worldPosition, want->worldPosition) << got->GetName();
            EXPECT_FLOAT_EQ(got->GetDepth(), want->GetDepth()) << got->GetName();
            EXPECT_EQ(got->worldColor, want->worldColor) << got->GetName();
            EXPECT_EQ(got->imageSize, want->imageSize) << got->GetName();
            EXPECT_EQ(got->localPosition, want->localPosition) << got->GetName();
        }
    }
}

TEST_F(SpriteTest, AnimationLookupsOnOverlappingRangesTakeTheFirstInFileOrder)
{
    // Ranges include both ends, and a single number is a range of one frame. At frame 5 both flash
    // and pulse start, and flash wins by standing first. The lookup by containing frame gives
    // intro there, which stands before both.
    const SpritePtr sprite = Create(R"(<SpriteSet><Sprite Name="s" Frames="30">
        <Animation Name="intro" Range="0-9"/><Animation Name="flash" Range="5-6"/>
        <Animation Name="idle" Range="10-19"/><Animation Name="pulse" Range="5"/>
      </Sprite></SpriteSet>)",
                                    "s");
    struct Case
    {
        int32_t frame;
        const char* containing;
        const char* starting;
    };
    for (const Case& c : {Case{0, "intro", "intro"}, Case{5, "intro", "flash"}, Case{6, "intro", ""},
                          Case{12, "idle", ""}, Case{25, "", ""}}) {
        EXPECT_EQ(sprite->GetAnimationNameAtFrame(c.frame), c.containing) << c.frame;
        EXPECT_EQ(sprite->GetAnimationStartingAtFrame(c.frame), c.starting) << c.frame;
    }
    EXPECT_EQ(sprite->GetAnimationFirstFrame("idle"), 10);
    EXPECT_EQ(sprite->GetAnimationLastFrame("idle"), 19);
    EXPECT_EQ(sprite->GetAnimationFirstFrame("nope"), -1);
    // Moves to frame 15 at the default 30 frames a second. That is already inside idle, so
    // PlayAnimation must go back to the range's first frame and set the time to match.
    sprite->Update(0.5f);
    ASSERT_TRUE(sprite->PlayAnimation("idle"));
    EXPECT_EQ(sprite->currentFrame, 10);
    EXPECT_FLOAT_EQ(sprite->time, 10.0f / 30.0f);
    EXPECT_FALSE(sprite->PlayAnimation("nope"));
}

TEST_F(SpriteTest, ALayoutScreenFindsItsPartsAndTheirBoundsShapes)
{
    const SpritePtr screen = Create(R"(<SpriteSet>
  <Sprite Name="button_big" Frames="13">
    <Shape Name="bounds" Rect="0,0,420,80" Color="1,0.95,0.8,1"/>
    <Node Name="img_back" Image="img/a" ShowFrames="0-7"/>
    <Node Name="label_inner__font$body_medium"><Shape Name="bounds" Rect="20,10,380,60"/></Node>
  </Sprite>
  <Sprite Name="menu_pause" Frames="30">
    <Node Name="label_title"><Key Frame="0" X="660" Y="100"/><Shape Name="bounds" Rect="0,0,600,70"/></Node>
    <Node Name="compoundbutton_resume__text$menu_resume" Use="button_big" At="750,400"/>
  </Sprite>
</SpriteSet>)",
                                    "menu_pause");
    Sprite* button = screen->FindChild("compoundbutton_resume__text$menu_resume");
    ASSERT_NE(button, nullptr);
    fpRect rect;
    ASSERT_TRUE(button->GetShapeBounds("bounds", rect));
    // The button's own shape, moved by its At position. The nested label also has a shape called
    // bounds, which must not be picked or merged in.
    EXPECT_EQ(rect, fpRect(750, 400, 420, 80));
    Color4 color;
    ASSERT_TRUE(button->GetShapeColor("bounds", color, false, true));
    EXPECT_EQ(color, Color4(1, 0.95f, 0.8f, 1));
    EXPECT_NE(screen->FindChild("label_inner__font$body_medium"), nullptr) << "deeper parts are found too";
    EXPECT_EQ(button->FindActiveMarkedChild(), button->FindChild("img_back"));
    std::vector<fpVector2> points;
    ASSERT_TRUE(screen->GetTypedShapePoints(points, true, true));
    EXPECT_EQ(points[0], fpVector2(660, 100)) << "the first polygon, depth first";
    EXPECT_FALSE(screen->GetShapePoints("bounds", points, false, true)) << "the root has no shape of its own";
}

TEST_F(SpriteTest, DrawingPlacesTheImageByPivotScaleAndCropAndSkipsHiddenNodes)
{
    // At frame 0 only node a yields a quad. The bounds are relative to the root and ignore the
    // crop: a spans (-10, -5) to (30, 5), and the transparent node (0, 0) to (20, 10), together 40
    // by 15.
    const SpritePtr sprite = Create(R"(<SpriteSet><Sprite Name="s" Frames="2">
        <Key Frame="0" X="100" Y="100"/>
        <Node Name="a" Image="img/a" Pivot="10,5" ImageScale="2,1" Blend="additive"/>
        <Node Name="gone" Image="img/b"><Key Frame="0" Color="1,1,1,0"/></Node>
        <Node Name="later" Image="img/b" ShowFrames="1"/>
      </Sprite></SpriteSet>)",
                                    "s");
    QuadBatch batch(8);
    Sprite* a = sprite->FindChild("a");
    // The crop is in fractions of the image, here its left half. The pivot is not multiplied by
    // ImageScale, so the left edge is 100 - 10 = 90 and the right edge 90 + 40 / 2 = 110.
    a->cropRect = fpRect(0, 0, 0.5f, 1);
    sprite->Draw(batch);
    ASSERT_EQ(batch.GetQuadCount(), 1);
    const auto& v = batch.GetQuad(0).vertices;
    EXPECT_EQ(fpVector2(v[0].x, v[0].y), fpVector2(90, 95));
    EXPECT_EQ(fpVector2(v[3].x, v[3].y), fpVector2(110, 105)) << "half of the 40-wide image";
    EXPECT_FLOAT_EQ(v[3].u, 10.0f / 64.0f);
    EXPECT_EQ(v[0].color >> 24, 0u) << "additive quads carry no alpha";

    // Empties the batch so that the next count covers only the node drawn on its own.
    batch.Reset();
    a->DrawIfVisible(batch);
    EXPECT_EQ(batch.GetQuadCount(), 1);
    // "gone" is shown at this frame, if transparent, so it counts.
    EXPECT_EQ(sprite->GetBounds(), fpRect(-10, -5, 40, 15));
}

} // namespace
} // namespace vek
