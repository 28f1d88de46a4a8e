#pragma once

#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/batches/DrawContext.h"
#include "engine/foundation/math/iRect.h"
#include "game/session/game/ScreenResolution.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/graphics/device/BlendMode.h"

#include "../../../support/ScreenFrame.h"
#include "../popups/PopupFixture.h"

#include <cmath>
#include <functional>

namespace vek::test {

// A quarter of the 1920 x 1080 layout: one pixel per four virtual units.
constexpr int kQuarterWidth = 480;
constexpr int kQuarterHeight = 270;

// The popup fixture on a screen of a quarter of the layout's size, unless a test asks for another.
class QuarterScreenFixture : public PopupFixture
{
protected:
    void SetUp() override
    {
        PopupFixture::SetUp();
        UseScreen(iVector2(kQuarterWidth, kQuarterHeight));
    }

    // One screen of that many pixels, laid out as the game lays out its main screen.
    static void UseScreen(const iVector2& pixels)
    {
        Screen::SetScreens({Screen(pixels)});
        ScreenResolution::Apply(0.0f);
    }

    // Frames of 1/60 s, each with the textures it asked for uploaded.
    void Run(MenuItem& menu, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            UpdateInfo info;
            info.dt = 1.0f / 60.0f;
            menu.Update(info);
            m_assets.UploadPending();
        }
    }

    // The menu alone over a screen cleared to the packed colour.
    static RgbaImage DrawMenu(MenuItem& menu, uint32_t clearColor)
    {
        return DrawFrame(clearColor, [&menu](DrawContext& context) {
            context.quadBatch->Begin(kBlendAlpha, fpMatrix4::Identity());
            menu.Draw(context);
            context.quadBatch->End();
        });
    }

    // A widget's rectangle in the frame's pixels, shrunk by inset pixels on every side.
    static iRect PixelRect(const fpRect& rect, int inset)
    {
        const Screen& screen = Screen::Get(0);
        const auto pixel = [&screen](float units, float origin) {
            return static_cast<int>(std::lround((units - origin) * screen.scale));
        };
        const int left = pixel(rect.x, screen.visibleRect.x) + inset;
        const int top = pixel(rect.y, screen.visibleRect.y) + inset;
        return {left, top, pixel(rect.x + rect.width, screen.visibleRect.x) - inset - left,
                pixel(rect.y + rect.height, screen.visibleRect.y) - inset - top};
    }

    // The frame cleared to the packed colour, then drawn by draw through the screen's camera.
    static RgbaImage DrawFrame(uint32_t clearColor, const std::function<void(DrawContext&)>& draw)
    {
        return DrawTargetFrame(clearColor, draw);
    }
};

} // namespace vek::test
