/*
 * Eases black bars in and out over the top and bottom of the visible area. The constructor takes
 * the aspects and the ease time from the settings, Update moves m_time between 0 and m_easeTime
 * according to the mode, and Draw turns that time into a bar height.
 */
#include "game/visual/Letterbox.h"

#include "engine/foundation/color/PackedColor.h"
#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/PrimitiveBatch.h"
#include "engine/graphics/device/BlendMode.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// The setting's value when it is a usable length or ratio; else the fallback, said in the log.
float PositiveSetting(const SettingsHandler* settings, const char* key, float fallback)
{
    // Without a settings handler the value is 0, which takes the same logged fallback as an
    // unusable setting.
    const float value = settings ? settings->GetFloat(key) : 0.0f;
    if (std::isfinite(value) && value > 0.0f)
        return value;
    LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning,
                    (boost::format("Letterbox: the setting %1% is %2%, not a positive number; using %3%") %
                     key % value % fallback)
                        .str());
    return fallback;
}

} // namespace

Letterbox::Letterbox()
{
    const SettingsHandler* settings = SettingsHandler::Instance();
    m_aspectNormal = PositiveSetting(settings, kAspectSetting, m_aspectNormal);
    m_aspectThick = PositiveSetting(settings, kThickAspectSetting, m_aspectThick);
    m_easeTime = PositiveSetting(settings, kEaseTimeSetting, m_easeTime);
}

void Letterbox::Update(float dt)
{
    if (m_mode != kOff) {
        if (m_time < m_easeTime) {
            m_time = std::min(m_time + dt, m_easeTime);
            // Not touched on the way out, so the bars leave with the shape they came in with.
            m_aspect = m_mode == kThick ? m_aspectThick : m_aspectNormal;
        }
    } else if (m_time > 0.0f) {
        m_time = std::max(m_time - dt, 0.0f);
    }
}

void Letterbox::Draw(DrawContext& context) const
{
    if (m_time <= 0.0f || !context.primitiveBatch)
        return;
    const SettingsHandler* settings = SettingsHandler::Instance();
    const float safeArea = settings ? settings->GetFloat("Screen.SafeAreaScale") : 0.0f;
    const Screen& screen = context.GetScreen();
    const fpRect& visible = screen.visibleRect;
    // Half of what the framed picture leaves over: with no safe area, a 1920 by 1080 screen and an
    // aspect of 2.1 give (1080 - 914.3) / 2, rounded to 83.
    const float bar =
        std::round((safeArea * visible.height + (screen.height - screen.width / m_aspect)) / 2.0f);
    if (bar <= 0.0f)
        return;
    // The bars slow down as they settle: halfway through the ease time, out is 0.5 and the height
    // is already 0.75 of the bar. PositiveSetting keeps the divisor above 0.
    const float out = 1.0f - m_time / m_easeTime;
    const float height = bar * (1.0f - out * out);
    CommonPrimitiveBatch& batch = *context.primitiveBatch;
    batch.Begin(kBlendAlpha, 0, fpMatrix4::Identity());
    batch.AddFilledRect(fpRect(visible.x, visible.y, visible.width, height), ColorBlack());
    batch.AddFilledRect(fpRect(visible.x, visible.y + visible.height - height, visible.width, height),
                        ColorBlack());
    batch.End();
}

} // namespace vek
