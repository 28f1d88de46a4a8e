/*
 * Checks the cache that hands out textures by name, whether they lie on an atlas page or in an
 * image file of their own. The fixture writes images, an atlas manifest and texture rules to a
 * temporary bundle and loads the definitions before each test. GetTexture loads and decodes,
 * FindTexture looks only at what is already cached, and UploadPending moves decoded pixels to the
 * device, which here records them. Tests that look at pixels or wrapping therefore upload first,
 * and the log shows what was reported.
 */
#include "engine/graphics/textures/TextureHandler.h"

#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/device/IGraphicsDevice.h"
#include "engine/graphics/device/RecordingDevice.h"

#include "../../../support/LogCapture.h"
#include "../../../support/TempFolder.h"
#include "../../../support/TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vek {
namespace {

// The page ui_0 matches its image, whereas big_0 is declared as 16 x 16 although the fixture
// writes 8 x 8. The entry icons/b covers 2 x 2 and carries a trim: offset 1, 1 within an untrimmed
// 4 x 4.
constexpr const char* kManifest = R"(atlases 1
page ui_0 8 4 linear rgba8 1
page big_0 16 16 linear rgba8 1
t icons/a ui_0 0 0 4 4
t icons/b ui_0 4 0 2 2 1 1 4 4
t big/c big_0 0 0 4 4
)";

// One rule repeats the images under tiles, the other keeps the colours under raw as they are in
// the file.
constexpr const char* kRules = R"(<TextureRules>
  <Rule Match="tiles/**" Wrap="repeat"/>
  <Rule Match="raw/**" Premultiply="false"/>
</TextureRules>)";

class TextureHandlerTest : public ::testing::Test
{
protected:
    TextureHandlerTest() : m_scope(m_device)
    {
        // Icons/a.png also exists as an atlas entry but is only 1 x 1, so the size of the physical
        // texture tells which of the two was taken.
        WriteImage("Atlases/ui_0.png", test::SolidImage(8, 4, {200, 100, 50, 128}));
        WriteImage("Atlases/big_0.png", test::SolidImage(8, 8, {0, 0, 0, 255}));
        WriteImage("Icons/a.png", test::SolidImage(1, 1, {0, 0, 0, 255}));
        WriteImage("Icons/Extra.png", test::SolidImage(2, 2, {0, 0, 0, 255}));
        WriteImage("tiles/even.png", test::SolidImage(4, 8, {0, 0, 0, 255}));
        WriteImage("tiles/odd.png", test::SolidImage(3, 8, {0, 0, 0, 255}));
        WriteImage("raw/half.png", test::SolidImage(1, 1, {200, 100, 50, 128}));
        // Starts with a valid PNG signature, so it gets past the file type check and fails in the
        // decoder.
        m_bundle.Write("Bundle/Broken/damaged.png", "\x89PNG\r\n\x1a\n and then nothing");
        m_bundle.Write("Bundle/Atlases/atlases.map", kManifest);
        m_bundle.Write("Bundle/Definitions/textures.xml", kRules);
        // The definitions are read through the FileHandler, so it has to know the bundle before
        // LoadDefinitions is called.
        FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
        m_textures.LoadDefinitions();
    }

    void WriteImage(const std::string& relative, const RgbaImage& image) const
    {
        test::WriteImage(m_bundle.Path() / "Bundle" / relative, image);
    }

    // What the device received for this texture. The GL name is 0 until UploadPending has run, so
    // this may only be called after it.
    const RecordingDevice::RecordedTexture& Uploaded(const Texture& texture) const
    {
        return m_device.GetTextures().at(texture.GetGLName());
    }

    test::TempFolder m_bundle;
    test::LogCapture m_log;
    RecordingDevice m_device;
    ScopedGraphicsDevice m_scope;
    TextureHandler m_textures;
};

TEST_F(TextureHandlerTest, AnAtlasEntryLoadsItsWholePageAsOneDeferredUpload)
{
    // Upper case and the extension do not matter, nor does the backslash used for b below: names
    // are brought to one form before the lookup.
    const Texture a = m_textures.GetTexture("Icons/A.png");
    ASSERT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.region, fpRect(0, 0, 4, 4));
    EXPECT_EQ(a.physical->width, 8);
    // The page is decoded but not on the device until the main thread uploads it.
    EXPECT_EQ(a.GetGLName(), 0u);
    // The two entries share one page, so one upload is waiting rather than two.
    EXPECT_EQ(m_textures.GetPendingUploadCount(), 1u);

    const Texture b = m_textures.FindTexture("icons\\b");
    ASSERT_FALSE(b.IsEmpty()) << "the page's other entries enter the cache with it";
    EXPECT_EQ(b.physical, a.physical);
    EXPECT_TRUE(b.trimmed);
    // The natural size is that before trimming, 4 x 4, not the 2 x 2 the entry takes up on the
    // page.
    EXPECT_EQ(b.GetNaturalSize(), fpVector2(4, 4));
    EXPECT_EQ(b.trimOffset, fpVector2(1, 1));

    m_textures.UploadPending();
    ASSERT_NE(a.GetGLName(), 0u);
    EXPECT_EQ(m_textures.GetPendingUploadCount(), 0u);
    // (c * a + 127) / 255 with a = 128.
    const std::vector<uint8_t>& pixels = Uploaded(a).pixels;
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
              (std::vector<uint8_t>{100, 50, 25, 128}));
}

TEST_F(TextureHandlerTest, StandAloneImagesFollowTheirRules)
{
    const Texture even = m_textures.GetTexture("Tiles/even");
    const Texture odd = m_textures.GetTexture("tiles/odd.png");
    const Texture raw = m_textures.GetTexture("raw/half");
    m_textures.UploadPending();
    EXPECT_EQ(even.region, fpRect(0, 0, 4, 8));
    EXPECT_TRUE(Uploaded(even).description.repeat);
    // The rule asks for repeat here too, but a width of 3 is no power of two, so the image falls
    // back to clamping and still loads.
    EXPECT_FALSE(Uploaded(odd).description.repeat);
    EXPECT_TRUE(m_log.Contains(
        "Texture 'tiles/odd': repeat/mipmaps need power-of-two size, got 3x8; using clamp, no mipmaps"));
    // At alpha 128 premultiplied colours would be 100, 50 and 25, so the unchanged values prove
    // that the rule was applied.
    EXPECT_EQ(Uploaded(raw).pixels, (std::vector<uint8_t>{200, 100, 50, 128}));
}

TEST_F(TextureHandlerTest, UnknownDamagedAndBadNamesGiveEmptyTexturesLoggedOnce)
{
    // The second round asks for the same names again: the result must still be empty, but the log
    // may not grow.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(m_textures.GetTexture("Icons/missing").IsEmpty());
        EXPECT_TRUE(m_textures.GetTexture("Broken/damaged").IsEmpty());
        EXPECT_TRUE(m_textures.GetTexture("../outside").IsEmpty());
        EXPECT_TRUE(m_textures.GetTexture("").IsEmpty());
    }
    const std::vector<std::string> lines = m_log.Lines();
    // This message keeps the spelling the caller used, while the one for the damaged file shows
    // the name in lower case.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Texture 'Icons/missing' not found"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("Texture 'broken/damaged': PNG error: ");
                            }),
              1);
    EXPECT_TRUE(m_textures.FindTexture("Icons/missing").IsEmpty());
}

TEST_F(TextureHandlerTest, FindingNeededArtNeverLoadsAndWarnsOfAMissNamingTheDrawer)
{
    // Icons/a is in the manifest and would load at once through GetTexture, so an empty result
    // shows that the manifest is not consulted to load it.
    EXPECT_TRUE(m_textures.FindTextureOrWarn("Icons/a", "Space map").IsEmpty()) << "finding never loads";
    EXPECT_TRUE(m_log.Contains("Space map: the texture 'Icons/a' is not loaded, so it is not drawn"));

    m_textures.GetTexture("Icons/a");
    const size_t linesBefore = m_log.Lines().size();
    EXPECT_FALSE(m_textures.FindTextureOrWarn("Icons/a", "Space map").IsEmpty());
    EXPECT_EQ(m_log.Lines().size(), linesBefore) << "a hit is silent";
}

TEST_F(TextureHandlerTest, APageOfTheWrongSizeLoadsNothing)
{
    EXPECT_TRUE(m_textures.GetTexture("big/c").IsEmpty());
    // The entry big/c would fit into the 8 x 8 image. The page is refused all the same, as its
    // size disagrees with the manifest.
    EXPECT_TRUE(m_log.Contains("Atlas page 'big_0': image is 8x8, manifest says 16x16"));
}

TEST_F(TextureHandlerTest, ASetTakesTheFoldersAtlasEntriesBeforeItsOwnImages)
{
    // Without flags the keys are lower-case file names without folder and extension.
    const auto stems = m_textures.LoadTextureSet("Icons", 0);
    Texture texture;
    ASSERT_TRUE(stems->Find("a", texture));
    EXPECT_EQ(texture.physical->width, 8) << "the atlas entry, not Icons/a.png";
    EXPECT_TRUE(stems->Find("b", texture));
    EXPECT_TRUE(stems->Find("extra", texture));
    // The atlas gives a and b and the folder adds only extra, because the name a is already taken.
    EXPECT_EQ(stems->GetTextures().size(), 3u);

    const auto full = m_textures.LoadTextureSet("Icons", TextureHandler::kFullPathKeys);
    // With this flag the folder is part of the key.
    EXPECT_TRUE(full->Find("icons/extra", texture));
}

TEST_F(TextureHandlerTest, APageIsPurgedOnlyWhenNoneOfItsTexturesIsHeld)
{
    Texture held = m_textures.GetTexture("icons/b");
    // The result is dropped at once, so nothing but the cache itself refers to this texture when
    // the purge runs.
    m_textures.GetTexture("raw/half");
    m_textures.PurgeUnused();
    EXPECT_FALSE(m_textures.FindTexture("icons/a").IsEmpty()) << "b holds the page a lives on";
    EXPECT_TRUE(m_textures.FindTexture("raw/half").IsEmpty());

    m_textures.ReleaseTexture(held);
    // Releasing also empties the caller's texture, so it no longer keeps the page alive.
    EXPECT_TRUE(held.IsEmpty());
    m_textures.PurgeUnused();
    EXPECT_EQ(m_textures.GetCachedCount(), 0u);
    // Neither image was ever uploaded, so purging also has to take them off the list of waiting
    // uploads.
    EXPECT_EQ(m_textures.GetPendingUploadCount(), 0u);
}

TEST_F(TextureHandlerTest, DefinitionFilesOverTheirCapAreRefusedBeforeBeingRead)
{
    // One byte over the limit, and only spaces, so the file would hold no rules even if it were
    // read.
    m_bundle.Write("Bundle/Definitions/textures.xml", std::string(TextureRules::kMaxFileSize + 1, ' '));
    FileHandler::Init(m_bundle / "Bundle", m_bundle / "user");
    try {
        m_textures.LoadDefinitions();
        FAIL();
    } catch (const CheckReleaseError& error) {
        // The message must speak of the size; an attempt to parse the spaces would end in a
        // different one.
        EXPECT_STREQ(error.what(), "textures.xml: file size exceeds limit 1048576");
    }
}

} // namespace
} // namespace vek
