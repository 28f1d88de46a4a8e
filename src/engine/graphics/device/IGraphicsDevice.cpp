/*
 * Holds the process-wide device pointer in a function-local static, built on first use. Callers
 * get the null device while nothing is installed, so a lookup always yields a usable reference.
 */
#include "engine/graphics/device/IGraphicsDevice.h"

#include "engine/graphics/device/NullGraphicsDevice.h"

#include <utility>

namespace vek {
namespace {

struct DeviceSlot
{
    NullGraphicsDevice nullDevice;
    IGraphicsDevice* installed = nullptr;
};

DeviceSlot& Slot()
{
    static DeviceSlot slot;
    return slot;
}

} // namespace

IGraphicsDevice& GetGraphicsDevice()
{
    DeviceSlot& slot = Slot();
    return slot.installed ? *slot.installed : slot.nullDevice;
}

IGraphicsDevice* SetGraphicsDevice(IGraphicsDevice* device)
{
    return std::exchange(Slot().installed, device);
}

} // namespace vek
