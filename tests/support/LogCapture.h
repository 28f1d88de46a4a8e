/*
 * A listener on the process-wide log appends messages to a list that tests query while the object
 * lives. A mutex guards that list, since messages may be logged on other threads. Queries work on
 * a copy of it, so later messages don't disturb a search.
 */
#pragma once

#include "engine/foundation/settings/LogHandler.h"

#include <boost/format.hpp>

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace vek::test {

// Keeps every message of one channel (or of all) while it lives; makes the process-wide log for its
// lifetime when none exists.
class LogCapture
{
public:
    explicit LogCapture(int channel = LogChannel::kAll)
    {
        // Must come before the listener is added, which goes through the instance.
        if (LogHandler::Instance() == nullptr) {
            LogHandler::Create();
            m_ownsLog = true;
        }
        m_id = LogHandler::Instance()->AddListener(channel, LogHandler::kDebug, boost::format("%1%"),
                                                   [this](const std::string& line, LogHandler::LevelType) {
                                                       std::lock_guard<std::mutex> lock(m_mutex);
                                                       m_lines.push_back(line);
                                                   });
    }
    ~LogCapture()
    {
        // A log made here goes as a whole; a borrowed one only loses this listener, unless it is
        // already gone.
        if (m_ownsLog)
            LogHandler::Destroy();
        else if (LogHandler::Instance())
            LogHandler::Instance()->RemoveListener(m_id);
    }
    // The listener holds this object's address, and a copy would repeat the destructor's cleanup.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    // Whether one message holds every given text.
    bool Has(std::initializer_list<std::string> parts) const
    {
        // Texts may stand in any order but must share a message: "a" and "b" logged separately
        // don't satisfy {"a", "b"}.
        const std::vector<std::string> lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string& part) { return line.find(part) != std::string::npos; });
        });
    }
    bool Contains(const std::string& text) const { return Has({text}); }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    int m_id = 0;
    bool m_ownsLog = false;
};

} // namespace vek::test
