/*
 * Lets a test search the log for expected text. The constructor registers a listener that copies
 * lines into a vector, Contains searches that vector, and the destructor undoes whatever the
 * constructor set up.
 */
#pragma once

#include "engine/foundation/LogHandler.h"

#include <boost/format.hpp>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vek::test {

// Collects the warnings and errors logged while it lives; makes the log when none exists.
class LogCapture
{
public:
    LogCapture()
    {
        if (LogHandler::Instance() == nullptr) {
            LogHandler::Create();
            m_ownsLog = true;
        }
        m_id =
            LogHandler::Instance()->AddListener(LogChannel::kAll, LogHandler::kWarning, boost::format("%1%"),
                                                [this](const std::string& line, LogHandler::LevelType) {
                                                    // Lines may be logged from worker threads while the
                                                    // test reads them, so both sides take the mutex.
                                                    std::lock_guard<std::mutex> lock(m_mutex);
                                                    m_lines.push_back(line);
                                                });
    }
    ~LogCapture()
    {
        // A log made here is destroyed whole. A log that was already there outlives this object,
        // so the listener must be removed, because its lambda holds this pointer.
        if (m_ownsLog)
            LogHandler::Destroy();
        else
            LogHandler::Instance()->RemoveListener(m_id);
    }
    // A copy would share the listener id and remove it twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::any_of(m_lines.begin(), m_lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    int m_id = 0;
    bool m_ownsLog = false;
};

} // namespace vek::test
