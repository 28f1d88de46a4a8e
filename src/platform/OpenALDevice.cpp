/*
 * Opens an OpenAL output device with one context and keeps both in file-level pointers, which the
 * query functions read. CreateOpenALContext checks the Audio.Disabled setting, opens a device and
 * makes the new context current, which al calls need to work. DestroyOpenAL takes both down and
 * clears the pointers, so a new context can be created afterwards.
 */
#include "platform/OpenALDevice.h"

#include "engine/foundation/LogHandler.h"
#include "engine/foundation/SettingsHandler.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <string>

namespace vek {
namespace {

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

void LogAudio(LogHandler::LevelType level, const std::string& message)
{
    LogHandler::Log(LogChannel::kSystem, level, message);
}

// Tries the default name, then each name of the NUL-separated list, until one opens.
ALCdevice* OpenFromList(ALCenum defaultName, ALCenum list)
{
    if (const ALCchar* name = alcGetString(nullptr, defaultName); name && *name) {
        if (ALCdevice* device = alcOpenDevice(name))
            return device;
    }
    const ALCchar* names = alcGetString(nullptr, list);
    // Each name ends with a NUL and an empty name ends the list: for "A", "BC" the pointer moves
    // on 2 bytes, then 3, and meets the empty name.
    for (const ALCchar* name = names; name && *name; name += std::char_traits<char>::length(name) + 1) {
        if (ALCdevice* device = alcOpenDevice(name))
            return device;
    }
    return nullptr;
}

std::string OutputDeviceSetting()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    return settings ? settings->GetString("Audio.OutputDevice") : std::string();
}

bool AudioDisabled()
{
    SettingsHandler* settings = SettingsHandler::Instance();
    return settings && settings->GetBool("Audio.Disabled");
}

} // namespace

// Goes from the most specific choice to the least: the configured name, the system default, then
// the listed names one by one. Each later step runs only while g_device is still null.
bool OpenOpenALDevice(bool logFailure)
{
    if (const std::string name = OutputDeviceSetting(); !name.empty()) {
        g_device = alcOpenDevice(name.c_str());
        if (!g_device)
            LogAudio(LogHandler::kWarning,
                     "Audio device \"" + name + "\" could not be opened; trying the default");
    }
    if (!g_device)
        g_device = alcOpenDevice(nullptr);
    // The "all devices" names need this extension; the plain specifiers tried next are part of
    // core ALC.
    if (!g_device && alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        g_device = OpenFromList(ALC_DEFAULT_ALL_DEVICES_SPECIFIER, ALC_ALL_DEVICES_SPECIFIER);
    if (!g_device)
        g_device = OpenFromList(ALC_DEFAULT_DEVICE_SPECIFIER, ALC_DEVICE_SPECIFIER);
    if (!g_device && logFailure)
        LogAudio(LogHandler::kWarning, "No audio device could be opened: the game runs silent");
    return g_device != nullptr;
}

bool CreateOpenALContext(int monoSources, bool logFailure)
{
    if (AudioDisabled()) {
        if (logFailure)
            LogAudio(LogHandler::kInfo, "Audio.Disabled is set: the game runs silent");
        return false;
    }
    if (!OpenOpenALDevice(logFailure))
        return false;
    // The source count is a request that the device may answer with another number, which
    // GetGrantedMonoSources reads back. The zero ends the attribute list.
    const ALCint attributes[] = {ALC_MONO_SOURCES, monoSources, 0};
    g_context = alcCreateContext(g_device, attributes);
    if (!g_context) {
        LogAudio(LogHandler::kWarning, "Failed to create OpenAL context: the game runs silent");
        // Without a context the device is of no use; closing it and clearing the pointer lets a
        // later attempt start afresh.
        alcCloseDevice(g_device);
        g_device = nullptr;
        return false;
    }
    alcMakeContextCurrent(g_context);
    alGetError();
    // No distance attenuation: a source's position does not change its loudness, so gain alone
    // sets it.
    alDistanceModel(AL_NONE);
    const ALCchar* name = alcGetString(g_device, ALC_DEVICE_SPECIFIER);
    LogAudio(LogHandler::kInfo, std::string("Audio device: ") + (name ? name : "(unnamed)"));
    return true;
}

void DestroyOpenAL()
{
    if (!g_device)
        return;
    // The order matters: a context should not be current when it is destroyed, and a device cannot
    // be closed while it still has contexts.
    alcMakeContextCurrent(nullptr);
    if (g_context)
        alcDestroyContext(g_context);
    alcCloseDevice(g_device);
    g_context = nullptr;
    g_device = nullptr;
}

ALCcontext* GetOpenALContext()
{
    return g_context;
}

ALCdevice* GetOpenALDevice()
{
    return g_device;
}

int GetGrantedMonoSources()
{
    if (!g_context)
        return 0;
    ALCint sources = 0;
    alcGetIntegerv(g_device, ALC_MONO_SOURCES, 1, &sources);
    return sources;
}

bool IsOpenALDeviceConnected()
{
    // Without the extension a lost device cannot be noticed, so it counts as connected. The answer
    // is also true with no device open.
    if (!g_device || !alcIsExtensionPresent(g_device, "ALC_EXT_disconnect"))
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(g_device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

} // namespace vek
