// Arbitrary bytes as the values a hand-edited "settings.cfg" gives the options' sliders, one a line: every
// text must show each slider within its travel, and the value written back for that position must be a
// finite number within the setting's range.
#include "engine/foundation/archive/Variant.h"
#include "game/menus/options/OptionsSliderMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr const char* kKeys[] = {"MusicVolume", "SoundVolume", "Screen.SafeAreaScale", "Game.AimSensitivity"};
constexpr size_t kMaxLines = 64;

void Check(const std::string& text)
{
    const vek::Variant value(text);
    for (const char* key : kKeys) {
        const float position = vek::SliderPositionOf(key, &value);
        if (!(position >= 0.0f && position <= 1.0f))
            std::abort();
        const float written = vek::GetSliderMapping(key).toValue(position);
        if (!std::isfinite(written) || written < 0.0f || written > 1.0f)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t line = 0; line < kMaxLines && start <= bytes.size(); ++line) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        Check(std::string(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return 0;
}
