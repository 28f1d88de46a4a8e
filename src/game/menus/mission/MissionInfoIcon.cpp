/*
 * Runs one sprite as a small state machine whose state is the name of the segment last started.
 * Play looks up the segment's frame range, Update advances the sprite and notices when it leaves
 * that range, and EndSegment then holds the last frame or starts over. Without a sprite, every
 * call does nothing and the state stays empty.
 */
#include "game/menus/mission/MissionInfoIcon.h"

#include "engine/foundation/color/Color4.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/batches/QuadBatch.h"

namespace vek {

MissionInfoIcon::MissionInfoIcon(SpritePtr sprite) : m_sprite(std::move(sprite))
{
    Play("frozen", false);
}

void MissionInfoIcon::Light(bool animate)
{
    if (m_animation == "frozen")
        Play(animate ? "intro" : "idle", false);
}

void MissionInfoIcon::Unlight(bool animate)
{
    // An icon still in "intro" ignores this until Update has moved it on to "idle".
    if (m_animation == "idle" || m_animation == "frozen")
        Play(animate ? "outro" : "frozen", false);
}

void MissionInfoIcon::SetAlpha(float alpha)
{
    if (m_sprite)
        m_sprite->SetColor(Color4(1.0f, 1.0f, 1.0f, alpha));
}

void MissionInfoIcon::SetPosition(const fpVector2& position)
{
    if (m_sprite)
        m_sprite->SetPosition(position);
}

const fpVector2& MissionInfoIcon::GetPosition() const
{
    static const fpVector2 nowhere;
    // The function returns a reference, so the fallback has to be a static that outlives the call.
    return m_sprite ? m_sprite->GetPosition() : nowhere;
}

void MissionInfoIcon::Update(float dt)
{
    if (!m_sprite)
        return;
    // Tested before the sprite advances, so the last frame of "intro" is held until the next
    // update and then gives way to the looping "idle".
    if (!m_playing && m_animation == "intro")
        Play("idle", true);
    m_sprite->Update(m_playing ? dt : 0.0f);
    // A segment at the end of a looping timeline wraps to its start instead of passing its end.
    const int32_t frame = m_sprite->currentFrame;
    // With a segment of frames 10 to 19, frame 20 has passed its end, and frame 0 after a wrap
    // lies before its start; both end it.
    if (m_playing && (frame > m_lastFrame || frame < m_firstFrame || m_sprite->finished))
        EndSegment();
}

void MissionInfoIcon::Draw(DrawContext& context) const
{
    if (m_sprite && context.quadBatch != nullptr)
        m_sprite->Draw(*context.quadBatch);
}

void MissionInfoIcon::Play(const std::string& name, bool loop)
{
    if (!m_sprite)
        return;
    m_animation = name;
    m_loop = loop;
    m_firstFrame = m_sprite->GetAnimationFirstFrame(name);
    m_lastFrame = m_sprite->GetAnimationLastFrame(name);
    m_playing = m_sprite->PlayAnimation(name);
    // If the segment does not start, the range collapses to the current frame and Update passes no
    // time on.
    if (!m_playing)
        m_firstFrame = m_lastFrame = m_sprite->currentFrame;
    m_sprite->Update(0.0f);
}

void MissionInfoIcon::EndSegment()
{
    if (m_loop) {
        m_sprite->PlayAnimation(m_animation);
    } else {
        m_sprite->currentFrame = m_lastFrame;
        // The clock is set to match the frame: last frame 12 at 0.05 seconds each gives 0.6.
        m_sprite->time = static_cast<float>(m_lastFrame) * m_sprite->frameDuration;
        m_sprite->playing = false;
        m_playing = false;
    }
    m_sprite->Update(0.0f);
}

} // namespace vek
