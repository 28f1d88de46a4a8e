#pragma once

#include <AL/alc.h>

namespace vek {

// The process's one OpenAL device and context. Main thread only.
//
// Opens "Audio.OutputDevice" when it names a device, else the default device, else the first device of
// the enumerations that opens, each tried once. False when none does (logged). alsa-lib's messages while
// opening go to the log, except when the open fails on a machine without a sound card: they would only
// say at length that it has none.
bool OpenOpenALDevice(bool logFailure = true);
// Opens the device and makes a current context on it asking for monoSources mono sources, with OpenAL's
// distance attenuation off. False, and silence from then on, with "Audio.Disabled" set, without a device,
// or when the device gives no context (each logged; a missing or disabled device only with logFailure).
bool CreateOpenALContext(int monoSources, bool logFailure = true);
// Releases the context and closes the device; nothing without a device.
void DestroyOpenAL();
// Null without a context.
ALCcontext* GetOpenALContext();
ALCdevice* GetOpenALDevice();
// The mono sources the context granted; 0 without one.
int GetGrantedMonoSources();
// False once the open device is lost (unplugged, its server gone); true without a device.
bool IsOpenALDeviceConnected();

} // namespace vek
