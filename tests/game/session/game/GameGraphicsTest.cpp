/*
 * Checks the graphics resources that GameGraphics sets up and releases: the render targets, the
 * environment gradient texture, the two debug drawers and the link from a setting to the particle
 * quality. The fixture puts a recording device in place of a real one, so the tests can look up
 * texture descriptions and the order of deletions. Each test calls Init itself and then reads the
 * results through free functions such as GetLargeRenderTarget.
 */
#include "game/session/game/GameGraphics.h"

#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/particles/ParticleEffect.h"
#include "engine/graphics/device/RecordingDevice.h"
#include "engine/graphics/device/RenderTarget.h"
#include "engine/runtime/system/SystemComponents.h"
#include "game/session/game/WorldDebugDraw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// Also keeps the order in which textures and framebuffers go.
class DeletionRecorder : public RecordingDevice
{
public:
    void DeleteTexture(uint32_t texture) override
    {
        // Noted in one list shared with the framebuffers, so the order between the two kinds is
        // kept, and then passed on so that the base class keeps its own record up to date.
        deleted.push_back("texture " + std::to_string(texture));
        RecordingDevice::DeleteTexture(texture);
    }
    void DeleteFramebuffer(uint32_t framebuffer) override
    {
        deleted.push_back("framebuffer " + std::to_string(framebuffer));
        RecordingDevice::DeleteFramebuffer(framebuffer);
    }

    std::vector<std::string> deleted;
};

class GameGraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings have to exist before a test calls Init, which takes the particle quality
        // from them; the registered value 1 is the level expected right after it.
        SettingsHandler& settings = SettingsHandler::Create();
        settings.Register(GameGraphics::kParticleQualitySetting, "", Variant(1), SettingsHandler::kTemporary,
                          SettingsHandler::kInternal);
        settings.Register("Other", "", Variant(5), SettingsHandler::kTemporary, SettingsHandler::kInternal);
    }
    void TearDown() override
    {
        // Runs after each test, including those that have already shut down, so a second Shutdown
        // must do no harm. It comes before the settings are destroyed, because the particle
        // quality follows one of them while the graphics are initialised.
        GameGraphics::Shutdown();
        SettingsHandler::Destroy();
        // The quality level is static and outlives the fixture, so it is put back to a fixed value
        // for whatever test runs next.
        ParticleEffect::SetQualityLevel(2);
    }

    const TextureDescription& DescriptionOf(const Texture& texture) const
    {
        return m_device.GetTextures().at(texture.GetGLName()).description;
    }

    // Declared before the scope that refers to it. Members are destroyed in reverse order, so the
    // scope ends while the device still exists.
    DeletionRecorder m_device;
    ScopedGraphicsDevice m_scope{m_device};
    SystemComponents m_components;
};

TEST_F(GameGraphicsTest, TargetsAndGradientHaveTheirSizesFormatsAndFilters)
{
    GameGraphics::Init(m_components);
    struct Case
    {
        const char* name;
        // A reference, so the case looks at the texture in use and its GL name finds the
        // description in the device.
        const Texture& texture;
        iVector2 size;
        TextureFormatType format;
        bool linear;
    };
    const Case cases[] = {
        {"visualizer", GetVisualizerRenderTarget()->GetTexture(), {512, 256}, kTextureFormatRgba8, true},
        {"large 0", GetLargeRenderTarget(0)->GetTexture(), {1536, 768}, kTextureFormatRgba4, false},
        {"large 1", GetLargeRenderTarget(1)->GetTexture(), {1536, 768}, kTextureFormatRgba4, false},
        {"gradient", GetEnvironmentGradientTexture(), {256, 64}, kTextureFormatRgba8, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const TextureDescription& description = DescriptionOf(test.texture);
        EXPECT_EQ(description.size, test.size);
        EXPECT_EQ(description.format, test.format);
        EXPECT_EQ(description.linear, test.linear);
        EXPECT_FALSE(description.repeat);
    }
    // The two large targets have equal descriptions, so just the pointers can show that they are
    // separate objects.
    EXPECT_NE(GetLargeRenderTarget(0), GetLargeRenderTarget(1));
    EXPECT_NE(GetWorldDebugDraw(), nullptr);
    EXPECT_NE(GetSpaceDebugDraw(), nullptr);
    EXPECT_NE(GetWorldDebugDraw(), GetSpaceDebugDraw());
}

TEST_F(GameGraphicsTest, ShutdownReleasesTheTargetsThenTheGradient)
{
    GameGraphics::Init(m_components);
    const auto framebufferOf = [](const RenderTarget* target) {
        return "framebuffer " + std::to_string(target->GetFramebuffer());
    };
    const auto textureOf = [](const Texture& texture) { return "texture " + std::to_string(texture.GetGLName()); };
    // The names are collected as strings before Shutdown, because the getters return null or an
    // empty texture afterwards. For each target the framebuffer goes before the texture attached
    // to it.
    const std::vector<std::string> expected = {
        framebufferOf(GetVisualizerRenderTarget()),  textureOf(GetVisualizerRenderTarget()->GetTexture()),
        framebufferOf(GetLargeRenderTarget(0)),      textureOf(GetLargeRenderTarget(0)->GetTexture()),
        framebufferOf(GetLargeRenderTarget(1)),      textureOf(GetLargeRenderTarget(1)->GetTexture()),
        textureOf(GetEnvironmentGradientTexture()),
    };
    GameGraphics::Shutdown();
    EXPECT_EQ(m_device.deleted, expected);
    // Nothing may be left in the device, which would also reveal a texture missing from the
    // expected list.
    EXPECT_TRUE(m_device.GetTextures().empty());
    EXPECT_EQ(GetVisualizerRenderTarget(), nullptr);
    EXPECT_EQ(GetWorldDebugDraw(), nullptr);
    EXPECT_EQ(GetSpaceDebugDraw(), nullptr);
    EXPECT_TRUE(GetEnvironmentGradientTexture().IsEmpty());
}

TEST_F(GameGraphicsTest, TheParticleQualityFollowsItsSettingOnlyWhileInitialised)
{
    SettingsHandler& settings = *SettingsHandler::Instance();
    GameGraphics::Init(m_components);
    EXPECT_EQ(ParticleEffect::GetQualityLevel(), 1);
    settings.Set("Other", Variant(0));
    EXPECT_EQ(ParticleEffect::GetQualityLevel(), 1) << "another setting leaves it";
    settings.Set(GameGraphics::kParticleQualitySetting, Variant(0));
    EXPECT_EQ(ParticleEffect::GetQualityLevel(), 0);
    GameGraphics::Shutdown();
    // The setting still exists and takes the new value, but the level stays at the 0 set before
    // Shutdown. Using 1, 0 and 2 in turn makes each change, or its absence, visible.
    settings.Set(GameGraphics::kParticleQualitySetting, Variant(2));
    EXPECT_EQ(ParticleEffect::GetQualityLevel(), 0);
}

} // namespace
} // namespace vek
