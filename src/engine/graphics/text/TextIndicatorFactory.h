#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek {

class IIndicator;

// Makes the indicator of an input action for text markup; size is the wanted height in pixels, 0 for the
// glyph's own. The engine installs it at start-up and clears it at shutdown. Main thread only.
using TextIndicatorFactory =
    std::function<std::shared_ptr<IIndicator>(const std::string& action, int32_t size)>;

void SetTextIndicatorFactory(TextIndicatorFactory factory);
// Empty while none is installed.
const TextIndicatorFactory& GetTextIndicatorFactory();

} // namespace vek
