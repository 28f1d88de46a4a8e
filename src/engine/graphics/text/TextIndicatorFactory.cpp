/*
 * Keeps one indicator factory for the whole program in a function-local static, empty until the
 * setter moves one in.
 */
#include "engine/graphics/text/TextIndicatorFactory.h"

#include <utility>

namespace vek {
namespace {

TextIndicatorFactory& GetFactory()
{
    static TextIndicatorFactory factory;
    return factory;
}

} // namespace

void SetTextIndicatorFactory(TextIndicatorFactory factory)
{
    GetFactory() = std::move(factory);
}

const TextIndicatorFactory& GetTextIndicatorFactory()
{
    return GetFactory();
}

} // namespace vek
