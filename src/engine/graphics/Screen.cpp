/*
 * Holds one program-wide screen list, which SetScreens replaces whole, so a reference from Get
 * must not be kept across that call.
 */
#include "engine/graphics/Screen.h"

#include "engine/foundation/CheckReleaseError.h"

#include <string>
#include <utility>

namespace vek {
namespace {

std::vector<Screen>& Screens()
{
    static std::vector<Screen> screens;
    return screens;
}

} // namespace

const Screen& Screen::Get(int32_t index)
{
    // Must precede the cast, which would turn -1 into a huge index.
    VEK_CHECK(index >= 0 && index < GetCount(), "No screen with index " + std::to_string(index));
    return Screens()[static_cast<size_t>(index)];
}

int32_t Screen::GetCount()
{
    return static_cast<int32_t>(Screens().size());
}

void Screen::SetScreens(std::vector<Screen> screens)
{
    Screens() = std::move(screens);
}

} // namespace vek
