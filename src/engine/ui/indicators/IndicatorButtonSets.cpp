/*
 * Maps an input device kind to its glyph folder and remembers whether a sprite set exists there.
 */
#include "engine/ui/indicators/IndicatorButtonSets.h"

#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/runtime/input/InputDevice.h"

#include <unordered_map>

namespace vek {

const char* GetIndicatorButtonSetName(int32_t deviceKind)
{
    switch (deviceKind) {
    case kInputDeviceMouseAndKeyboard:
        return "UI/Buttons/buttons_mouse";
    case kInputDeviceGamepadNds:
        return "UI/Buttons/buttons_ctr";
    case kInputDeviceGamepadWii:
        return "UI/Buttons/buttons_wiiu";
    case kInputDeviceGamepadPlaystation:
        return "UI/Buttons/buttons_ps4";
    case kInputDeviceGamepadPlaystationVita:
        return "UI/Buttons/buttons_psv";
    case kInputDeviceTouchscreen:
        return "UI/Buttons/buttons_ios";
    // Unlisted kinds fall back to the Xbox glyphs, so the result is never null.
    default:
        return "UI/Buttons/buttons_xbox";
    }
}

bool IndicatorButtonSetExists(const std::string& name)
{
    static std::unordered_map<std::string, bool> cache;
    const auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    const bool exists = SpriteManager::SpriteSetExists(name);
    // A negative answer is cached too, so a set that appears after the first question for its name
    // stays unseen until the program restarts.
    cache.emplace(name, exists);
    return exists;
}

} // namespace vek
