#pragma once

#include <cstdint>

namespace vek {

struct DrawContext;

// Darkens everything drawn so far on the main screen before a modal menu is drawn over it: a translucent
// black rectangle, drawn once per request. One process-wide instance; main thread only.
class BlurScreen
{
public:
    static BlurScreen& Create();
    static void Destroy();
    // Null before Create and after Destroy.
    static BlurScreen* Instance();

    virtual ~BlurScreen() = default;

    // Only the main screen darkens; a request for another screen withdraws this frame's request.
    void Request(int32_t screenIndex) { m_requested = screenIndex == 0; }
    // flush: draw what the quad batch holds first. Clears the request.
    void Draw(DrawContext& context, bool flush);
    bool IsRequested() const { return m_requested; }

    // The debug switch "disableBlurDarkness".
    bool disableDarkness = false;

private:
    bool m_requested = false;
};

} // namespace vek
