/*
 * Reveals a laid-out text over a time set by its length. Setting a text starts the clock and marks
 * the layout dirty; Update then rebuilds the layout if needed and advances the clock. That order
 * matters, because the visible count is a share of the glyphs laid out. When the time is up,
 * FinishTyping shows everything and picks the event by whether the layout left anything in
 * remainingText.
 */
#include "engine/ui/widgets/ComplexLabel.h"

#include "engine/audio/ISoundPlayer.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/text/Utf8Reader.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/widgets/LaidOutText.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/widgets/TextAttributes.h"

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

int CountCodePoints(const std::string& text)
{
    int count = 0;
    for (size_t pos = 0; pos < text.size(); ++count)
        ReadCodePoint(text, pos);
    return count;
}

// Characters outside markup: each "{" counts and opens a tag that the next "{" or "}" closes.
int CountTypedCharacters(const std::string& text)
{
    // Counts bytes, so a two-byte character adds two. "ab{c}d" gives 4: a, b, the brace and d.
    int count = 0;
    bool inTag = false;
    for (const char c : text) {
        if (c == '{') {
            ++count;
            inTag = true;
        } else if (c == '}') {
            inTag = false;
        } else if (!inTag) {
            ++count;
        }
    }
    return count;
}

} // namespace

ComplexLabel::ComplexLabel(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc, Sprite* node,
                           int32_t creationFlags)
    : MenuItem(context, parent, desc, node, creationFlags)
{
    const TextAttributes attributes = TextAttributes::Read(*this, desc);
    m_font = attributes.font;
    m_textAlignment = attributes.alignment;
    const std::string text = desc.GetAttribute("text");
    if (!text.empty())
        SetTextId(text);
}

void ComplexLabel::SetTextId(const std::string& id)
{
    // Compared before the source takes the new id. Setting the same id again does not restart the
    // reveal.
    const bool sameId = id == m_text.GetTextId();
    if (m_text.SetTextId(id))
        m_dirty = true;
    if (sameId || id.empty())
        return;
    m_prefixLength = 0;
    m_marker.clear();
    StartTyping(GetDisplayText());
}

void ComplexLabel::SetText(const std::string& text, const std::string& prefix, const std::string& marker)
{
    if (!m_text.SetText(prefix + text))
        return;
    m_dirty = true;
    m_prefixLength = CountCodePoints(prefix);
    m_marker = marker;
    StartTyping(GetDisplayText());
}

void ComplexLabel::SetTypingSound(const std::string& cue, float soundsPerSecond)
{
    m_typingCue = cue;
    m_typingRate = soundsPerSecond;
}

void ComplexLabel::StartTyping(const std::string& text)
{
    m_dirty = true;
    m_visibleCharacters = 0;
    typingState = kTyping;
    // The extra character keeps the duration above zero for an empty text, since UpdateTyping
    // divides by it. A count of 99 takes 100 * 0.011 = 1.1 seconds.
    m_duration = m_remainingTime = static_cast<float>(CountTypedCharacters(text) + 1) * kSecondsPerCharacter;
    m_textLength = static_cast<int>(text.size());
    // -1 means that no cue has sounded yet for this text.
    m_lastSoundedIndex = -1;
    m_soundAccumulator = 0.0f;
    // Set, not added: a run of short lines must not push the sound of the next one later and later.
    m_soundDelay = kSoundDelay;
}

void ComplexLabel::PlayTypingCue()
{
    MenuComponents* context = GetContext();
    if (context != nullptr && context->soundPlayer != nullptr)
        context->soundPlayer->Play(m_typingCue, 0, fpVector3(), 1.0f, 1.0f);
}

void ComplexLabel::SetVisibleCharacters(int count)
{
    m_visibleCharacters = count;
    // Without a current layout the count is only stored; the next Layout passes it to the layout
    // it builds.
    if (m_dirty || !m_layout)
        m_dirty = true;
    else
        m_layout->SetVisibleCharacters(count);
}

void ComplexLabel::UpdateTyping(float dt)
{
    if (typingState != kTyping)
        return;
    m_remainingTime = std::max(m_remainingTime - dt, 0.0f);
    if (m_remainingTime == 0.0f) {
        // A text that ends before its first cue still gets one.
        if (!m_typingCue.empty() && m_lastSoundedIndex < 0)
            PlayTypingCue();
        FinishTyping();
        return;
    }
    const int glyphs = m_layout ? static_cast<int>(m_layout->GetGlyphs().size()) : 0;
    // The prefix is visible from the start and only the rest is timed. With 50 glyphs, a prefix of
    // 10 and a quarter of the time left, 10 + 40 * 0.75 = 40 are shown.
    const int visible =
        m_prefixLength +
        static_cast<int>(static_cast<float>(glyphs - m_prefixLength) * (1.0f - m_remainingTime / m_duration));
    if (visible != m_visibleCharacters)
        SetVisibleCharacters(visible);
    if (m_typingCue.empty())
        return;
    // The cue waits out the delay unless the whole reveal is no longer than it: a count of 12
    // lasts 13 * 0.011 = 0.143 seconds, under 0.15, so it sounds at once.
    if (m_soundDelay <= 0.0f || m_duration <= m_soundDelay) {
        m_soundAccumulator += dt * m_typingRate;
        const int k = static_cast<int>(m_soundAccumulator);
        // The first pass plays straight away, as k is 0 and the index -1. Later cues come as k
        // goes up, about 0.05 seconds apart at a rate of 20.
        if (m_lastSoundedIndex < k) {
            PlayTypingCue();
            m_lastSoundedIndex = std::min(m_textLength, k);
        }
    } else {
        m_soundDelay -= dt;
    }
}

void ComplexLabel::FinishTyping()
{
    SetVisibleCharacters(-1);
    if (!remainingText.empty()) {
        typingState = kPageFinished;
        pageFinished.Emit();
    } else {
        typingState = kFinished;
        textFinished.Emit();
    }
}

void ComplexLabel::SkipTyping()
{
    if (typingState == kTyping && !m_typingCue.empty() && m_lastSoundedIndex < 0)
        PlayTypingCue();
    m_text.Clear();
    m_dirty = true;
    typingState = kFinished;
}

void ComplexLabel::SetFont(Font* font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_dirty = true;
}

void ComplexLabel::Layout()
{
    const fpRect& rect = GetScreenRect();
    if (RectsDiffer(rect, m_lastLayoutRect)) {
        m_lastLayoutRect = rect;
        m_dirty = true;
    }
    // With no font the dirty flag stays set, so the text is laid out once SetFont supplies one.
    if (m_font == nullptr || !m_dirty)
        return;
    m_dirty = false;
    m_transform = fpMatrix4::Identity();
    // Goes into LayoutText holding the marker and comes back holding the text that did not fit.
    remainingText = m_marker;
    m_layout.reset();
    if (GetContext() == nullptr || GetContext()->assetHandler == nullptr)
        return;
    m_layout = LayoutText(*GetContext()->assetHandler, *m_font, GetDisplayText(), rect, m_textAlignment, m_lineMode,
                          &remainingText);
    // A new layout, for example after a resize, takes over the current count so the reveal carries
    // on where it was.
    if (m_layout)
        m_layout->SetVisibleCharacters(m_visibleCharacters);
}

void ComplexLabel::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    Layout();
    UpdateTyping(info.dt);
}

void ComplexLabel::Draw(DrawContext& context)
{
    if (hidden || clipped)
        return;
    MenuItem::Draw(context);
    Layout();
    DrawLaidOutText(*this, m_layout.get(), m_transform, context);
}

} // namespace vek
