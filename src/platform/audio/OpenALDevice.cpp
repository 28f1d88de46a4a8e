#include "platform/audio/OpenALDevice.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/settings/SettingsHandler.h"
#include "platform/audio/AlsaErrorCapture.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <functional>
#include <set>
#include <string>

namespace vek {
namespace {

ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

void LogAudio(LogHandler::LevelType level, const std::string& message)
{
    LogHandler::Log(LogChannel::kSystem, level, message);
}

// The names already tried: on a machine without a sound card each failed try costs an error line of
// OpenAL's own on standard error.
using TriedNames = std::set<std::string, std::less<>>;

// The name the query gives, or "" without one.
std::string DeviceName(ALCenum query)
{
    const ALCchar* name = alcGetString(nullptr, query);
    return name ? name : "";
}

// Each name of the NUL-separated list not tried yet, until one opens.
ALCdevice* OpenFromList(ALCenum list, TriedNames& tried)
{
    const ALCchar* names = alcGetString(nullptr, list);
    for (const ALCchar* name = names; name && *name; name += std::char_traits<char>::length(name) + 1) {
        if (tried.insert(name).second)
            if (ALCdevice* device = alcOpenDevice(name))
                return device;
    }
    return nullptr;
}

// After the default device failed: the enumerated devices other than the default, which is that device, and
// the one already asked for by name.
ALCdevice* OpenAnyListed(const std::string& namedDevice)
{
    TriedNames tried = {namedDevice, DeviceName(ALC_DEFAULT_DEVICE_SPECIFIER)};
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT")) {
        tried.insert(DeviceName(ALC_DEFAULT_ALL_DEVICES_SPECIFIER));
        if (ALCdevice* device = OpenFromList(ALC_ALL_DEVICES_SPECIFIER, tried))
            return device;
    }
    return OpenFromList(ALC_DEVICE_SPECIFIER, tried);
}

// alsa-lib's messages go to the log, unless the machine has no sound card at all: they then only say so
// at length, and the one warning of a silent game says it for them.
void ForwardAlsaMessages(const AlsaErrorCapture& capture, bool opened)
{
    if (capture.GetMessages().empty() || (!opened && !HasAlsaSoundCard()))
        return;
    for (const std::string& message : capture.GetMessages())
        LogAudio(LogHandler::kWarning, "ALSA: " + message);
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

bool OpenOpenALDevice(bool logFailure)
{
    const AlsaErrorCapture alsaErrors;
    const std::string name = OutputDeviceSetting();
    if (!name.empty()) {
        g_device = alcOpenDevice(name.c_str());
        if (!g_device)
            LogAudio(LogHandler::kWarning,
                     "Audio device \"" + name + "\" could not be opened; trying the default");
    }
    if (!g_device)
        g_device = alcOpenDevice(nullptr);
    if (!g_device)
        g_device = OpenAnyListed(name);
    if (logFailure || g_device)
        ForwardAlsaMessages(alsaErrors, g_device != nullptr);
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
    const ALCint attributes[] = {ALC_MONO_SOURCES, monoSources, 0};
    g_context = alcCreateContext(g_device, attributes);
    if (!g_context) {
        LogAudio(LogHandler::kWarning, "Failed to create OpenAL context: the game runs silent");
        alcCloseDevice(g_device);
        g_device = nullptr;
        return false;
    }
    alcMakeContextCurrent(g_context);
    alGetError();
    alDistanceModel(AL_NONE);
    const ALCchar* name = alcGetString(g_device, ALC_DEVICE_SPECIFIER);
    LogAudio(LogHandler::kInfo, std::string("Audio device: ") + (name ? name : "(unnamed)"));
    return true;
}

void DestroyOpenAL()
{
    if (!g_device)
        return;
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
    if (!g_device || !alcIsExtensionPresent(g_device, "ALC_EXT_disconnect"))
        return true;
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(g_device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

} // namespace vek
