#pragma once

#include "engine/graphics/batches/CommonPrimitiveBatch.h"

namespace vek {

// The primitive batch of a draw pass, sized for the engine's debug shapes and fills.
class PrimitiveBatch : public CommonPrimitiveBatch
{
public:
    static constexpr int32_t kDefaultCapacity = 16384;

    PrimitiveBatch() : CommonPrimitiveBatch(kDefaultCapacity) {}
};

} // namespace vek
