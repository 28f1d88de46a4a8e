/*
 * Turns an input action's name into an indicator that text can show, shrunk to the line when it is
 * too tall, and ticks the ones still in use. SystemVariables holds only weak entries, so whoever
 * holds the returned pointer decides how long an indicator lives.
 */
#include "engine/foundation/settings/CheckReleaseError.h"
#include "engine/runtime/system/SystemStartup.h"
#include "engine/runtime/system/SystemVariables.h"
#include "engine/runtime/system/UpdateInfo.h"

#include <algorithm>

namespace vek::System {
namespace {

constexpr int32_t kAlignCentre = 1;

} // namespace

std::shared_ptr<IIndicator> CreateIndicator(const std::string& name, int32_t size)
{
    detail::SystemVariables& v = detail::GetSystemVariables();
    VEK_CHECK(v.menuComponents != nullptr, "Indicators exist only while the engine's services do");
    auto indicator = std::make_shared<Indicator>(*v.menuComponents, name, "", kAlignCentre, 0);
    const float height = indicator->GetGlyphBounds().height;
    // A glyph 48 high with size 32 gets the scale 32 / 48 = 0.67, while one 20 high keeps its own.
    // The two tests together also keep the divisor above zero.
    if (size > 0 && height > static_cast<float>(size))
        indicator->SetScale(static_cast<float>(size) / height);
    v.indicators.push_back(indicator);
    return indicator;
}

void UpdateIndicators(const UpdateInfo& info)
{
    std::vector<std::weak_ptr<Indicator>>& indicators = detail::GetSystemVariables().indicators;
    bool anyAlive = false;
    for (const std::weak_ptr<Indicator>& entry : indicators) {
        if (const std::shared_ptr<Indicator> indicator = entry.lock()) {
            indicator->Update(info.dt);
            anyAlive = true;
        }
    }
    // Expired entries stay in the list as long as one indicator lives; they are skipped by the
    // failed lock.
    if (!anyAlive)
        indicators.clear();
}

} // namespace vek::System
