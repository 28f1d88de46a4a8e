#pragma once

namespace vek {

// Base of the modal popups on the popup stack. The front end's popup screen shows the oldest one and
// removes it once it is closed and its close delay has run out. Main thread only.
class AbstractPopup
{
public:
    AbstractPopup() = default;
    AbstractPopup(const AbstractPopup&) = delete;
    AbstractPopup& operator=(const AbstractPopup&) = delete;
    virtual ~AbstractPopup();

    // Closes the popup; closing it again does nothing.
    virtual void Close() = 0;

    bool IsClosed() const { return m_closed; }
    // The popup screen drops the window without its outro.
    bool ClosesAtOnce() const { return m_closeAtOnce; }
    void SetCloseAtOnce(bool atOnce) { m_closeAtOnce = atOnce; }
    // Seconds a closed popup stays on screen; counted down by the popup screen.
    float GetCloseDelay() const { return m_closeDelay; }
    void SetCloseDelay(float seconds) { m_closeDelay = seconds; }

protected:
    void MarkClosed() { m_closed = true; }

private:
    bool m_closeAtOnce = false;
    float m_closeDelay = 0.0f;
    bool m_closed = false;
};

} // namespace vek
