#pragma once

#include "engine/foundation/LogHandler.h"

#include <boost/format.hpp>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace vek::test {

// Creates the process-wide log for its lifetime and keeps every message of one channel.
class LogCapture
{
public:
    explicit LogCapture(int channel)
    {
        LogHandler& log = LogHandler::Create();
        log.AddListener(channel, LogHandler::kDebug, boost::format("%1%"),
                        [this](const std::string& line, int) {
                            std::lock_guard<std::mutex> lock(m_mutex);
                            m_lines.push_back(line);
                        });
    }
    ~LogCapture() { LogHandler::Destroy(); }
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
        const std::vector<std::string> lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string& part) { return line.find(part) != std::string::npos; });
        });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace vek::test
