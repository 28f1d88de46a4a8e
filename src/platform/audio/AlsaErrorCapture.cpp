/*
 * Collects alsa-lib's error messages for one thread while an object of this class is in scope. The
 * constructor installs Keep as the thread's handler and the destructor restores what was there, so
 * objects must end in reverse order of creation.
 */
#include "platform/audio/AlsaErrorCapture.h"

#include <cstdarg>
#include <cstdio>

// alsa-lib 1.2.8 declares snd_lib_error_set_local outside its extern "C" block.
extern "C" {
#include <alsa/error.h>
}
#include <alsa/asoundlib.h>

namespace vek {
namespace {

// The innermost live capture; Keep is a static callback without a user pointer and finds its
// object here.
thread_local AlsaErrorCapture* t_capture = nullptr;

} // namespace

AlsaErrorCapture::AlsaErrorCapture() : m_outer(t_capture)
{
    t_capture = this;
    m_previousHandler = snd_lib_error_set_local(&AlsaErrorCapture::Keep);
}

AlsaErrorCapture::~AlsaErrorCapture()
{
    snd_lib_error_set_local(m_previousHandler);
    t_capture = m_outer;
}

void AlsaErrorCapture::Keep(const char* file, int line, const char* function, int error, const char* format,
                            va_list arguments)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::string message = std::string(file ? file : "?") + ":" + std::to_string(line) + ":(" +
                          (function ? function : "?") + ") " + text;
    if (error != 0)
        message += std::string(": ") + snd_strerror(error);
    if (t_capture)
        t_capture->m_messages.push_back(std::move(message));
}

bool HasAlsaSoundCard()
{
    // Starting from -1 asks for the first card; the value stays -1 when there is none.
    int card = -1;
    return snd_card_next(&card) == 0 && card >= 0;
}

} // namespace vek
