/*
 * Keeps the process-wide table of screens and works out how virtual units map to each screen's
 * pixels. Static functions on Screen read and change one function-local table, reached by index.
 * SetVirtualResolution needs the screen's pixel size in place first; it derives scale and visible
 * rectangle, and for screen 0 the global pixel size that SnapToPixel later uses.
 */
#include "engine/graphics/view/Screen.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace vek {
namespace {

struct ScreenTable
{
    std::vector<Screen> screens;
    bool phone = false;
    float pixelSize = 0.0f;
};

ScreenTable& Table()
{
    static ScreenTable table;
    return table;
}

float SnapCoordinate(float value, float step)
{
    // With step 0.5, 1.3 becomes 2.6 steps, rounds to 3 and returns 1.5; step must not be 0.
    return std::round(value / step) * step;
}

} // namespace

Screen::Screen(const iVector2& pixels)
    : visibleRect(0.0f, 0.0f, static_cast<float>(pixels.x), static_cast<float>(pixels.y)),
      width(static_cast<float>(pixels.x)), height(static_cast<float>(pixels.y)), pixelSize(pixels)
{
}

Screen::Screen(const fpRect& visible, float virtualWidth, float virtualHeight)
    : visibleRect(visible), width(virtualWidth), height(virtualHeight),
      pixelSize(static_cast<int32_t>(virtualWidth), static_cast<int32_t>(virtualHeight))
{
}

const Screen& Screen::Get(int32_t index)
{
    return GetMutable(index);
}

Screen& Screen::GetMutable(int32_t index)
{
    VEK_CHECK(index >= 0 && index < GetCount(), "No screen with index " + std::to_string(index));
    return Table().screens[static_cast<size_t>(index)];
}

int32_t Screen::GetCount()
{
    return static_cast<int32_t>(Table().screens.size());
}

void Screen::SetCount(int32_t count)
{
    // Without the clamp a negative count would turn into a huge size_t. Resizing can move the
    // records, so references from Get may dangle afterwards.
    Table().screens.resize(static_cast<size_t>(std::max(count, 0)));
}

void Screen::SetScreens(std::vector<Screen> screens)
{
    Table().screens = std::move(screens);
}

bool Screen::IsPhone()
{
    return Table().phone;
}

void Screen::SetIsPhone(bool phone)
{
    Table().phone = phone;
}

void Screen::SetVirtualResolution(int32_t index, const fpVector2& size, int32_t scaleMode, float extraScale,
                                  float minimumWidth)
{
    Screen& screen = GetMutable(index);
    // Checked before the first write, so a rejected call leaves the record as it was; the later
    // divisions rely on these positive values.
    VEK_CHECK(size.x > 0.0f && size.y > 0.0f && extraScale > 0.0f && minimumWidth >= 0.0f &&
                  screen.pixelSize.y > 0,
              "Invalid virtual resolution for screen " + std::to_string(index));
    screen.width = size.x;
    screen.height = size.y;
    screen.scaleMode = scaleMode;
    screen.extraScale = extraScale;
    screen.minimumWidth = minimumWidth;
    screen.hasVirtualResolution = true;
    float scale = static_cast<float>(screen.pixelSize.y) / size.y;
    // For 1080 x 1080 pixels, size 1280 x 720 and minimum width 960, the height gives 1.5 but the
    // width 1.125, which wins.
    if (minimumWidth > 0.0f && screen.pixelSize.x > 0)
        scale = std::min(scale, static_cast<float>(screen.pixelSize.x) / minimumWidth);
    screen.scale = scale * extraScale;
    const float visibleWidth = static_cast<float>(screen.pixelSize.x) / screen.scale;
    const float visibleHeight = static_cast<float>(screen.pixelSize.y) / screen.scale;
    // At 2400 x 1080 pixels and size 1280 x 720, scale is 1.5 and visible width 1600, so the left
    // edge is -160.
    screen.visibleRect =
        fpRect((size.x - visibleWidth) * 0.5f, (size.y - visibleHeight) * 0.5f, visibleWidth, visibleHeight);
    if (index == 0 && screen.scale > 0.0f)
        Table().pixelSize = 1.0f / screen.scale;
}

float Screen::GetGlobalPixelSize()
{
    return Table().pixelSize;
}

fpVector2 SnapToPixel(const fpVector2& position)
{
    const float step = Screen::GetGlobalPixelSize();
    if (step == 0.0f)
        return position;
    return {SnapCoordinate(position.x, step), SnapCoordinate(position.y, step)};
}

} // namespace vek
