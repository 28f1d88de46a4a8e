/*
 * Writes a small asset bundle to a temporary folder once per suite and gives each test fresh
 * handlers that read from it. The suite setup fills the folder and registers the asset types; the
 * per-test setup then points the file index at it, loads the fonts and adds an empty input
 * context. A test calls Bind to fill that context and passes m_context to the UI code it builds.
 * The folder is static and shared, so a test that writes to it changes what later tests see.
 */
#pragma once

#include "engine/foundation/files/FileHandler.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/textures/PngWriter.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/EngineAssetTypes.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputHandler.h"
#include "engine/runtime/system/MainThread.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/ui/menus/MenuComponents.h"

#include "../../support/LogCapture.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace vek::test {

// A bundle of two button sets (gamepad and mouse; the touch screen has none), key-cap borders of 4 px and
// fonts whose every ASCII character is 10 x 20, with a "controls" context bound as each test needs.
class IndicatorFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bundle = new TempFolder;
        // Each bounds rectangle is centred on the sprite's origin, so -20 with a size of 40 covers
        // -20 to 20. The pair X / Y is a sprite of its own, 60 wide where two single ones would
        // take 80.
        s_bundle->Write("Bundle/UI/Buttons/buttons_xbox/spriteset.dat", R"(<SpriteSet Version="1">
  <Sprite Name="Gamepad.A"><Shape Name="bounds" Rect="-20,-20,40,40"/></Sprite>
  <Sprite Name="Gamepad.B"><Shape Name="bounds" Rect="-20,-20,40,40"/></Sprite>
  <Sprite Name="Gamepad.X"><Shape Name="bounds" Rect="-20,-20,40,40"/></Sprite>
  <Sprite Name="Gamepad.Y"><Shape Name="bounds" Rect="-20,-20,40,40"/></Sprite>
  <Sprite Name="Gamepad.X / Gamepad.Y"><Shape Name="bounds" Rect="-30,-20,60,40"/></Sprite>
  <Sprite Name="plus"><Shape Name="bounds" Rect="-10,-10,20,20"/></Sprite>
</SpriteSet>)");
        s_bundle->Write("Bundle/UI/Buttons/buttons_mouse/spriteset.dat", R"(<SpriteSet Version="1">
  <Sprite Name="Mouse.Left"><Shape Name="bounds" Rect="-15,-15,30,30"/></Sprite>
  <Sprite Name="plus"><Shape Name="bounds" Rect="-10,-10,20,20"/></Sprite>
</SpriteSet>)");
        std::string font = "common lineHeight=20 base=15 scaleW=32 scaleH=32 pages=1\npage id=0 file=\"glyphs_0.png\"\n";
        // Codes 32 to 126 all use the same cell of the page. The glyph is 8 wide but advances 10,
        // so the word Accept advances 60 in total.
        for (int code = 32; code < 127; ++code)
            font += "char id=" + std::to_string(code) +
                    " x=0 y=0 width=8 height=20 xoffset=0 yoffset=0 xadvance=10 page=0\n";
        s_bundle->Write("Bundle/Fonts/glyphs.fnt", font);
        s_bundle->Write("Bundle/Fonts/fonts.txt", "indicator glyphs.fnt\ningame_small glyphs.fnt\n");
        WritePng(*s_bundle / "Bundle/Fonts/glyphs_0.png",
                 RgbaImage{iVector2(32, 32), std::vector<uint8_t>(32 * 32 * 4, 255)});
        std::filesystem::create_directories(*s_bundle / "Bundle/Frames/Key");
        for (int i = 1; i <= 9; ++i)
            WritePng(*s_bundle / ("Bundle/Frames/Key/key" + std::to_string(i) + ".png"),
                     RgbaImage{iVector2(4, 4), std::vector<uint8_t>(4 * 4 * 4, 255)});
        std::filesystem::create_directories(*s_bundle / "Bundle/Textures/IndicatorBar");
        for (const char* texture : {"indicatorbar_separator", "indicatorbar_button_back"})
            WritePng(*s_bundle / ("Bundle/Textures/IndicatorBar/" + std::string(texture) + ".png"),
                     RgbaImage{iVector2(2, 20), std::vector<uint8_t>(2 * 20 * 4, 255)});
        s_bundle->Write("Bundle/Effects/widget.pe", R"(<ParticleSet Version="1">
  <Effect Name="flash"><Emitter Burst="3" Duration="0.1"><Life Base="0.2"/></Emitter></Effect>
  <Effect Name="glow"><Emitter Loop="true" Duration="1"><Rate Base="10"/><Life Base="0.5"/></Emitter></Effect>
</ParticleSet>)");
        s_bundle->Write("Bundle/en.csv", "hint_accept\tAccept\n");
        RegisterEngineAssetTypes();
        SystemEvents::Create();
    }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        // Each suite derived from this fixture runs the setup and teardown again, so the pointer
        // must not be left on a deleted folder.
        s_bundle = nullptr;
    }

    void SetUp() override
    {
        // Set for every test, since another suite in the same program may have pointed the file
        // index elsewhere; the index has to be in place before the font list is loaded.
        FileHandler::Init(*s_bundle / "Bundle", *s_bundle / "user");
        FileHandler::ScanBundle();
        RecordMainThreadAndCpuCount();
        m_fonts.LoadFontList("Fonts", m_assets);
        m_input.AddContext(m_controls);
    }

    void Bind(const std::string& action, std::initializer_list<const char*> inputs)
    {
        for (const char* input : inputs)
            m_controls->AddBinding(action, input);
    }

    static UserInput From(int32_t device)
    {
        UserInput input;
        input.device = device;
        return input;
    }

    static TempFolder* s_bundle;
    LogCapture m_log;
    AssetHandler m_assets;
    FontRegistry m_fonts;
    InputHandler m_input;
    std::shared_ptr<InputContext> m_controls = std::make_shared<InputContext>("controls", "");
    // Declared last because it takes the addresses of the handlers above, which must be alive as
    // long as it is.
    MenuComponents m_context{&m_assets, &m_input, nullptr, &m_fonts, "", ""};
};

inline TempFolder* IndicatorFixture::s_bundle = nullptr;

} // namespace vek::test
