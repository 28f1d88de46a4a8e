// Arbitrary bytes as an input script: reading must never crash, and what reads must be steps the player
// can run: names where steps need them, at least one word to wait for, times that are numbers from 0.
#include "platform/script/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const vek::InputScript script = vek::ParseInputScript(text, "f.txt");
        for (const vek::ScriptStep& step : script.steps) {
            if (!std::isfinite(step.seconds) || step.seconds < 0.0f || step.line < 1)
                std::abort();
            if (step.kind == vek::ScriptStep::kUntil && step.words.empty())
                std::abort();
            if ((step.kind == vek::ScriptStep::kKey || step.kind == vek::ScriptStep::kShot) &&
                step.name.empty())
                std::abort();
        }
    } catch (const vek::InputScriptError&) {
    }
    return 0;
}
