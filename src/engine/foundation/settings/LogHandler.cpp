/*
 * Delivers leveled messages to registered listeners. Log takes a shared copy of the instance under
 * one lock, and Emit picks the accepting listeners under another, then formats and calls back with
 * neither held. The shared pointers keep the log and its listeners alive until delivery ends, even
 * when another thread destroys or removes them meanwhile.
 */
#include "engine/foundation/settings/LogHandler.h"

#include "engine/foundation/settings/CheckReleaseError.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <thread>
#include <vector>

namespace vek {
namespace {

std::mutex g_instanceMutex;
std::shared_ptr<LogHandler> g_instance;

std::string LevelName(LogHandler::LevelType level)
{
    switch (level) {
    case LogHandler::kDebug:
        return "debug";
    case LogHandler::kInfo:
        return "info";
    case LogHandler::kWarning:
        return "warning";
    case LogHandler::kError:
        return "error";
    case LogHandler::kFatal:
        return "fatal";
    default:
        // Levels outside the named range still get a text: 7 gives "fatal", 0 gives "0".
        return level > LogHandler::kFatal ? "fatal" : std::to_string(level);
    }
}

std::string TimeStamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // Fills the caller's own struct, whereas std::localtime may share one static buffer between
    // threads.
    localtime_r(&seconds, &local);
    char text[32];
    const size_t length = std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    // The date and time take 19 characters, so the milliseconds are appended at offset 19,
    // zero-padded: 7 becomes ".007".
    std::snprintf(text + length, sizeof(text) - length, ".%03d", static_cast<int>(millis));
    return text;
}

std::string ThreadName()
{
    std::ostringstream out;
    out << std::this_thread::get_id();
    return out.str();
}

void WriteConsoleLine(const std::string& line, LogHandler::LevelType)
{
    // One write per line, so lines from two threads do not interleave.
    LogHandler::PrintLine((line + '\n').c_str());
}

} // namespace

LogHandler::LogHandler()
{
    boost::format console(kConsoleFormat);
    // Item 1 means the argument %1%, the message, although it stands last in the format. Shorter
    // messages are padded on the left to 25 characters: "ready" gets 20 spaces in front.
    console.modify_item(1, std::setw(25));
    AddListener(LogChannel::kAll, 0, console, &WriteConsoleLine);
}

LogHandler::~LogHandler() = default;

LogHandler& LogHandler::Create()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    VEK_CHECK(!g_instance, "The log exists already");
    // The constructor is private, so std::make_shared could not call it.
    g_instance.reset(new LogHandler());
    return *g_instance;
}

void LogHandler::Destroy()
{
    // Declared outside the locked block, so the log is destroyed after the mutex is free; a
    // callback's destructor that logs would otherwise lock it twice.
    std::shared_ptr<LogHandler> dropped;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        dropped.swap(g_instance);
    }
}

LogHandler* LogHandler::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The raw pointer holds no share of the log, so it must not be used after Destroy.
    return g_instance.get();
}

void LogHandler::Log(int channel, LevelType level, const std::string& message)
{
    // Checked before looking for a log, so a bad channel fails even when none exists. The number
    // later indexes the listener's levels, which is why kAll (25) is refused.
    VEK_CHECK(channel >= 0 && channel < LogChannel::kCount, "Invalid log channel " + std::to_string(channel));
    std::shared_ptr<LogHandler> instance;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        instance = g_instance;
    }
    if (instance)
        instance->Emit(channel, level, message);
}

void LogHandler::PrintLine(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

int LogHandler::AddListener(int selector, LevelType level, const boost::format& format, Callback callback)
{
    auto listener = std::make_shared<Listener>();
    listener->format = format;
    // Every listener is fed all six values, whichever of them its format shows.
    listener->format.exceptions(boost::io::all_error_bits ^
                                (boost::io::too_many_args_bit | boost::io::too_few_args_bit));
    listener->callback = std::move(callback);
    listener->selector = selector;
    listener->levels.fill(level);

    std::lock_guard<std::mutex> lock(m_mutex);
    const int id = ++m_lastId;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void LogHandler::RemoveListener(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(id);
}

void LogHandler::Emit(int channel, LevelType level, const std::string& message) const
{
    std::vector<std::shared_ptr<const Listener>> accepting;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [id, listener] : m_listeners) {
            const bool hears = listener->selector == LogChannel::kAll || listener->selector == channel;
            if (hears && level >= listener->levels[channel])
                accepting.push_back(listener);
        }
    }
    if (accepting.empty())
        return;

    // Built once per message, so all listeners get the same time stamp, and a message nobody
    // accepts costs none of this work.
    const std::string levelName = LevelName(level);
    const std::string timeStamp = TimeStamp();
    const std::string threadName = ThreadName();
    for (const auto& listener : accepting) {
        // Feeding changes a format, so each delivery works on its own copy; the listener itself is
        // shared between threads.
        boost::format line(listener->format);
        line % message % channel % level % threadName % levelName % timeStamp;
        listener->callback(line.str(), level);
    }
}

} // namespace vek
