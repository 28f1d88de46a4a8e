#pragma once

#include "../../../engine/graphics/gl/GLTestContext.h"

#include "engine/graphics/batches/DrawContext.h"
#include "game/session/game/ScreenResolution.h"

#include "../../../support/ScreenFrame.h"
#include "../popups/PopupFixture.h"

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

    // The frame cleared to the packed colour, then drawn by draw through the screen's camera.
    static RgbaImage DrawFrame(uint32_t clearColor, const std::function<void(DrawContext&)>& draw)
    {
        return DrawTargetFrame(clearColor, draw);
    }
};

} // namespace vek::test
