#pragma once

namespace vek {

// An input glyph placed inline by text markup: the "indicator" tag followed by an input action name.
class IIndicator
{
public:
    virtual ~IIndicator() = default;
};

} // namespace vek
