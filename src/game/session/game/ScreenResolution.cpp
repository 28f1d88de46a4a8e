#include "game/session/game/ScreenResolution.h"

#include "engine/foundation/containers/Event.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/view/Screen.h"

namespace vek {
namespace {

constexpr const char* kSafeAreaKey = "Screen.SafeAreaScale";
constexpr fpVector2 kVirtualResolution(1920.0f, 1080.0f);
constexpr int32_t kMainScaleMode = 1;
constexpr int32_t kSecondScaleMode = 0;
constexpr float kSecondExtraScale = 1.5f;
// The main menu's logo (640 units) and its button column (420) stay apart down to this width; a narrower
// window shows the screens scaled by its width instead, with room above and below.
constexpr float kMainMinimumWidth = 1536.0f;

ConnectionHandle& SafeAreaConnection()
{
    static ConnectionHandle connection;
    return connection;
}

bool HasPixels(int32_t index)
{
    return Screen::GetCount() > index && Screen::Get(index).pixelSize.y > 0;
}

} // namespace

void ScreenResolution::Init()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    if (!settings)
        return;
    SafeAreaConnection() =
        settings->GetChangedEvent(kSafeAreaKey).Connect([](const Variant& value) { Apply(value.AsFloat()); });
    Apply(settings->Has(kSafeAreaKey) ? settings->GetFloat(kSafeAreaKey) : 0.0f);
}

void ScreenResolution::Shutdown()
{
    SafeAreaConnection().reset();
}

void ScreenResolution::Apply(float safeAreaScale)
{
    // A screen without pixels (no window yet) has nothing to scale.
    if (HasPixels(0))
        Screen::SetVirtualResolution(0, kVirtualResolution, kMainScaleMode, 1.0f - safeAreaScale,
                                     kMainMinimumWidth);
    if (HasPixels(1))
        Screen::SetVirtualResolution(1, kVirtualResolution, kSecondScaleMode, kSecondExtraScale);
}

} // namespace vek
