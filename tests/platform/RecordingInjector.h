#pragma once

#include "platform/input/InputInjector.h"

#include <boost/format.hpp>

#include <string>
#include <utility>

namespace vek::test {

// Records one frame's injections as text; a "down" that does not hold is left out, since it does nothing.
class RecordingInjector : public IInputInjector
{
public:
    void InjectPress(ButtonEnum code) override { Add(boost::format("press %1%") % code); }
    void InjectRelease(ButtonEnum code) override { Add(boost::format("release %1%") % code); }
    void InjectDown(ButtonEnum code, bool held) override
    {
        if (held)
            Add(boost::format("down %1%") % code);
    }
    void InjectAxis(AxisEnum axis, float value) override
    {
        Add(boost::format("axis %1% %2%") % axis % value);
    }
    void SetDevice(int32_t device) override { m_device = device; }

    std::string Take() { return std::exchange(m_frame, std::string()); }
    int32_t GetDevice() const { return m_device; }

private:
    void Add(const boost::format& text)
    {
        if (!m_frame.empty())
            m_frame += ", ";
        m_frame += text.str();
    }
    std::string m_frame;
    int32_t m_device = 0;
};

} // namespace vek::test
