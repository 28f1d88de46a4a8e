#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace vek {

// For its scope, the error messages alsa-lib gives on this thread are kept here instead of being printed
// to standard error: without a sound card, every device OpenAL tries makes alsa-lib explain at length that
// there is none. Scopes nest; the previous handler is back at the end of each. One thread's scope sees
// only that thread's messages.
class AlsaErrorCapture
{
public:
    AlsaErrorCapture();
    ~AlsaErrorCapture();
    AlsaErrorCapture(const AlsaErrorCapture&) = delete;
    AlsaErrorCapture& operator=(const AlsaErrorCapture&) = delete;

    // "file:line:(function) message", as alsa-lib would print them after "ALSA lib ".
    const std::vector<std::string>& GetMessages() const { return m_messages; }

private:
    static void Keep(const char* file, int line, const char* function, int error, const char* format,
                     va_list arguments);

    using LocalHandler = void (*)(const char*, int, const char*, int, const char*, va_list);
    LocalHandler m_previousHandler = nullptr;
    AlsaErrorCapture* m_outer = nullptr;
    std::vector<std::string> m_messages;
};

// Whether alsa-lib knows of at least one sound card; asks without printing anything.
bool HasAlsaSoundCard();

} // namespace vek
