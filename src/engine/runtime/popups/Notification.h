#pragma once

#include "engine/foundation/math/EasedCountdown.h"
#include "engine/foundation/math/fpVector2.h"

#include <cstdint>

namespace vek {

struct DrawContext;

// A short message in the notification column: opaque for 1.7 s of frame time, then fading out linearly
// over 0.8 s, after which the queue drops it.
class Notification
{
public:
    static constexpr float kFadeOutSeconds = 0.8f;
    static constexpr float kHoldSeconds = 1.7f;

    // The index of the screen the notification shows on.
    explicit Notification(int32_t screen);
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;
    virtual ~Notification();

    // Seconds of frame time.
    virtual void Update(float dt) = 0;
    // Pixels.
    virtual fpVector2 GetSize() const = 0;
    // Draws with the top-left corner at the position, into the context's quad batch (begun by the queue).
    virtual void Draw(const fpVector2& position, DrawContext& context) = 0;
    virtual bool IsDone() const { return false; }

    EasedCountdown& GetLife() { return m_life; }
    const EasedCountdown& GetLife() const { return m_life; }
    int32_t GetScreen() const { return m_screen; }

protected:
    // Opaque white times the life's value and the fade-in, packed and premultiplied.
    uint32_t GetDrawColor(float fadeIn) const;

private:
    EasedCountdown m_life;
    int32_t m_screen;
};

} // namespace vek
