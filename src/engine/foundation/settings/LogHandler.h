#pragma once

#include <boost/format.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vek {

// Channel numbers of the log; a listener hears one channel or, with kAll, every channel.
struct LogChannel
{
    static constexpr int kSystem = 0;
    static constexpr int kFiles = 1;
    static constexpr int kDefinitions = 2;
    static constexpr int kAssets = 3;
    static constexpr int kInput = 4;
    static constexpr int kScript = 23;
    static constexpr int kScreen = 24;
    static constexpr int kCount = 25;
    // Selector only: never a message's channel.
    static constexpr int kAll = 25;
};

// The process-wide leveled log: a registry of listeners, each with its line format and callback.
//
// Emitting: a listener whose selector is LogChannel::kAll hears every channel, any other only the channel
// equal to its selector; it accepts a message whose level is at least its level for that channel. Its
// format is fed, in this order: %1% the message, %2% the channel number, %3% the level number, %4% the
// emitting thread's id, %5% the level's name ("debug", "info", "warning", "error", "fatal"), %6% the local
// time stamp "YYYY-MM-DD HH:MM:SS.mmm". A format may use any subset of them.
//
// Threads: any thread may log and add or remove listeners. Callbacks run on the emitting thread, outside
// the registry's lock, so a callback may log or change listeners; a listener removed while a message is
// being delivered may still receive that one message.
class LogHandler
{
public:
    using LevelType = int;
    using Callback = std::function<void(const std::string& line, LevelType level)>;

    static constexpr LevelType kDebug = 1;
    static constexpr LevelType kInfo = 2;
    static constexpr LevelType kWarning = 3;
    static constexpr LevelType kError = 4;
    static constexpr LevelType kFatal = 5;

    // The format of the console listener that every log installs first (id 1).
    static constexpr const char* kConsoleFormat = "%6% %5%: %1%";

    LogHandler(const LogHandler&) = delete;
    LogHandler& operator=(const LogHandler&) = delete;
    virtual ~LogHandler();

    // Creates the process-wide log with its console listener; fails when one exists.
    static LogHandler& Create();
    // Drops the log and all its listeners; messages logged afterwards go nowhere.
    static void Destroy();
    // The log, or nullptr before Create and after Destroy.
    static LogHandler* Instance();

    // Hands the message to every accepting listener; does nothing when no log exists. The channel must be
    // in [0, LogChannel::kCount).
    static void Log(int channel, LevelType level, const std::string& message);

    // Writes the text to standard output as it is (no newline added) and flushes.
    static void PrintLine(const char* text);

    // Ids are 1, 2, 3, ... in order of registration and never reused. The format is copied.
    int AddListener(int selector, LevelType level, const boost::format& format, Callback callback);
    // An unknown id does nothing.
    void RemoveListener(int id);

private:
    struct Listener
    {
        boost::format format;
        Callback callback;
        int selector = 0;
        std::array<LevelType, LogChannel::kCount> levels{};
    };

    LogHandler();
    void Emit(int channel, LevelType level, const std::string& message) const;

    mutable std::mutex m_mutex;
    // Ordered by id, so listeners hear a message in order of registration.
    std::map<int, std::shared_ptr<const Listener>> m_listeners;
    int m_lastId = 0;
};

} // namespace vek
