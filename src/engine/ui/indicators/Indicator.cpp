/*
 * Turns an action expression into a row of input glyphs for the current device and places an
 * optional label beside it. Rebuild splits the expression, AddTerm and FindInput resolve its parts
 * to bound inputs, and SetScale then gives the glyphs their offsets in the row. The anchor, colour
 * and scale live in the indicator and are copied to the glyphs, so a change to one of them shows
 * once it has been passed on by a setter, Update or SyncPositions.
 */
#include "engine/ui/indicators/Indicator.h"

#include "engine/foundation/settings/LogHandler.h"
#include "engine/foundation/text/StringUtils.h"
#include "engine/graphics/batches/DrawContext.h"
#include "engine/graphics/text/FontRegistry.h"
#include "engine/graphics/view/Screen.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/assets/AssetLoadError.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/runtime/input/InputContext.h"
#include "engine/runtime/input/InputDevice.h"
#include "engine/runtime/system/System.h"
#include "engine/runtime/system/SystemEvents.h"
#include "engine/ui/indicators/IndicatorButtonSets.h"
#include "engine/ui/indicators/IndicatorTransform.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemDesc.h"

#include <boost/algorithm/string/trim.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace vek {
namespace {

const fpRect kLabelBox(0.0f, 0.0f, 200.0f, 200.0f);
constexpr std::string_view kGamepadPrefix = "Gamepad.";

std::shared_ptr<Font> FindFont(const MenuComponents& context, const char* name)
{
    return context.fontRegistry != nullptr ? context.fontRegistry->FindFont(name) : nullptr;
}

// Gives null when there is no asset handler, no such set, or the set fails to load; the glyphs are
// then made without sprites.
std::shared_ptr<SpriteManager> LoadButtonSet(const MenuComponents& context, const std::string& name)
{
    if (context.assetHandler == nullptr || !IndicatorButtonSetExists(name))
        return nullptr;
    try {
        return context.assetHandler->GetSpriteManager(const_string_ref(name));
    } catch (const AssetLoadError& error) {
        // Key caps still show every input.
        LogHandler::Log(LogChannel::kSystem, LogHandler::kWarning, error.what());
        return nullptr;
    }
}

} // namespace

Indicator::Indicator(const MenuComponents& context, std::string action, std::string label, int32_t alignment,
                     int32_t bindingIndex)
    : m_context(&context), m_action(std::move(action)), m_label(std::move(label)),
      m_deviceKind(System::GetInputDevice()), m_alignment(alignment), m_bindingIndex(bindingIndex)
{
    Rebuild();
    // A binding change only sets the flag; the rebuild waits for the next OnInputDeviceChanged.
    // The flag also starts out true, so the first input rebuilds even on the same device.
    if (SystemEvents* events = SystemEvents::Instance())
        m_bindingsConnection =
            events->GetChannel(SystemEvents::kControlBindingsChanged).Connect([this] { m_dirty = true; });
}

Indicator::~Indicator() = default;

void Indicator::SetText(const std::string& label)
{
    m_label = label;
    Rebuild();
}

bool Indicator::OnInputDeviceChanged(const UserInput& input)
{
    if (input.device != m_deviceKind || m_dirty) {
        m_deviceKind = input.device;
        m_dirty = false;
        Rebuild();
    }
    // The input is never consumed, so other receivers still get it.
    return false;
}

// Builds everything anew from the action, the device kind and the label. For "A+B/C" the terms are
// "A" and "B/C", giving the glyphs of A, a plus, then those of B or C. The plus is a sprite of the
// button set, so without a set there is none.
void Indicator::Rebuild()
{
    m_buttonSet = LoadButtonSet(*m_context, GetIndicatorButtonSetName(m_deviceKind));
    const std::shared_ptr<Font> labelFont = FindFont(*m_context, kLabelFont);
    m_glyphs.clear();
    m_inputName.clear();
    const std::vector<std::string> terms = SplitString(m_action, "+");
    for (size_t i = 0; i < terms.size(); ++i) {
        AddTerm(terms[i]);
        if (i + 1 < terms.size() && m_buttonSet)
            m_glyphs.push_back(IndicatorGlyph::MakePlus(*m_buttonSet));
    }
    // New glyphs have no place in the row yet; setting the unchanged scale again computes their
    // offsets.
    SetScale(m_scale);
    m_labelLayout.reset();
    if (!m_label.empty() && labelFont && m_context->assetHandler != nullptr)
        m_labelLayout = LayoutTextLine(*m_context->assetHandler, *labelFont, m_label, kLabelBox, kAlignNorthWest);
}

void Indicator::AddTerm(const std::string& term)
{
    std::vector<std::string> inputs;
    for (const std::string& alternative : SplitString(term, "/")) {
        // Trimming allows spaces around the separator, as in "B / C"; an alternative without a
        // matching binding is dropped.
        std::string input = FindInput(boost::algorithm::trim_copy(alternative));
        if (!input.empty())
            inputs.push_back(std::move(input));
    }
    // Set by the first term that finds an input; later terms leave it alone.
    if (m_inputName.empty() && !inputs.empty())
        m_inputName = inputs.front();
    if (inputs.size() == 1) {
        AddGlyph(inputs.front());
        return;
    }
    if (inputs.empty())
        return;
    // Two inputs "X" and "Y" become "X / Y", which is looked up as one combined sprite. If the set
    // has none, each input gets a glyph of its own.
    std::string joined = inputs.front();
    for (size_t i = 1; i < inputs.size(); ++i)
        joined += " / " + inputs[i];
    if (m_buttonSet && m_buttonSet->HasSprite(joined)) {
        AddGlyph(joined);
        return;
    }
    for (const std::string& input : inputs)
        AddGlyph(input);
}

std::string Indicator::FindInput(const std::string& action) const
{
    if (m_context->inputHandler == nullptr)
        return {};
    const std::shared_ptr<InputContext> controls = m_context->inputHandler->GetContext(kContextName);
    if (!controls)
        return {};
    std::vector<std::string> bindings;
    controls->GetBindings(action, bindings);
    // Bindings of the other device class are passed over without being counted. With "Space",
    // "Gamepad.A", "Enter" and index 1, a keyboard gets "Enter"; index 2 finds nothing and gives
    // an empty string.
    const bool gamepad = IsGamepadDevice(m_deviceKind);
    int32_t count = 0;
    for (const std::string& input : bindings) {
        if (input.starts_with(kGamepadPrefix) != gamepad)
            continue;
        if (count++ == m_bindingIndex)
            return input;
    }
    return {};
}

// An input is showable with a sprite of its own or a non-empty display name for a key cap;
// AddGlyph silently leaves out the rest.
bool Indicator::CanShowInput(const std::string& name) const
{
    if (name.empty())
        return false;
    if (m_buttonSet && m_buttonSet->HasSprite(name))
        return true;
    std::string text;
    return m_context->inputHandler != nullptr && m_context->inputHandler->GetInputDisplayName(name, text) &&
           !text.empty();
}

void Indicator::AddGlyph(const std::string& name)
{
    if (CanShowInput(name))
        m_glyphs.emplace_back(*m_context, name, m_buttonSet.get(), FindFont(*m_context, kKeyFont).get());
}

void Indicator::SetScale(float scale)
{
    m_scale = scale;
    float width = 0.0f;
    for (const IndicatorGlyph& glyph : m_glyphs)
        width += glyph.size.x * scale;
    // Offsets are glyph centres relative to the anchor. Widths 40 and 20 at scale 1 make a row of
    // 60: centred, it starts at -30 and the centres are -10 and 20; ending at the anchor, they are
    // -40 and -10.
    if (m_alignment == kAlignNorth || m_alignment == kAlignEast) {
        float x = m_alignment == kAlignNorth ? -width * 0.5f : -width;
        for (IndicatorGlyph& glyph : m_glyphs) {
            glyph.offset.x = x + glyph.size.x * scale * 0.5f;
            x += glyph.size.x * scale;
        }
    } else if (m_alignment == kAlignWest) {
        // Filled from the far end inwards, so the first glyph stands rightmost: widths 40 and 20
        // give centres 40 and 10.
        float x = width;
        for (IndicatorGlyph& glyph : m_glyphs) {
            glyph.offset.x = x - glyph.size.x * scale * 0.5f;
            x -= glyph.size.x * scale;
        }
    }
    for (IndicatorGlyph& glyph : m_glyphs) {
        glyph.anchor = m_anchor;
        glyph.scale = scale;
        glyph.SyncTransform();
    }
}

void Indicator::Update(float dt)
{
    for (IndicatorGlyph& glyph : m_glyphs) {
        glyph.anchor = m_anchor;
        // The Color4 overload of SetColor only stores the colour, so its alpha reaches the glyphs
        // here.
        glyph.alpha = m_color.a;
        glyph.scale = m_scale;
        glyph.Update(dt);
    }
}

fpRect Indicator::GetGlyphBounds() const
{
    // With no glyphs, a zero-sized rectangle at the anchor still gives the label something to sit
    // against.
    if (m_glyphs.empty())
        return {m_anchor.x, m_anchor.y, 0.0f, 0.0f};
    // Starting from opposite extremes lets the first glyph set both corners. The upper one needs
    // -max(), as min() for a float is the smallest positive value.
    fpVector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    fpVector2 high(-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    for (const IndicatorGlyph& glyph : m_glyphs) {
        const fpVector2 centre = glyph.anchor + glyph.offset;
        const fpVector2 half = glyph.size * (glyph.scale * 0.5f);
        low = fpVector2(std::min(low.x, centre.x - half.x), std::min(low.y, centre.y - half.y));
        high = fpVector2(std::max(high.x, centre.x + half.x), std::max(high.y, centre.y + half.y));
    }
    return fpRect::FromCorners(low, high);
}

fpVector2 Indicator::GetLabelPosition() const
{
    if (!m_labelLayout)
        return {};
    const fpVector2 label(m_labelLayout->GetWidth() * m_scale, m_labelLayout->GetHeight() * m_scale);
    const fpRect glyphs = GetGlyphBounds();
    // Widens the glyph box so that the label fits beside it on any side. Glyphs at (100, 100)
    // sized 40 by 40 and a label of 60 by 20 give a gap of 62 and a box at (38, 80) sized 164 by
    // 80; a label at its left edge ends at 98, 2 short of the glyphs.
    const float gap = label.x + glyphs.height / 20.0f;
    const fpRect around(glyphs.x - gap, glyphs.y - label.y, glyphs.width + 2.0f * gap,
                        glyphs.height + 2.0f * label.y);
    return around.Align(label, m_alignment);
}

fpRect Indicator::GetLabelRect() const
{
    if (!m_labelLayout)
        return {};
    const fpVector2 position = GetLabelPosition() + m_labelLayout->GetOrigin();
    return {position.x, position.y, m_labelLayout->GetWidth() * m_scale, m_labelLayout->GetHeight() * m_scale};
}

fpRect Indicator::GetBounds() const
{
    const fpRect glyphs = GetGlyphBounds();
    if (!m_labelLayout)
        return glyphs;
    const fpRect label = GetLabelRect();
    return fpRect::FromCorners(
        fpVector2(std::min(glyphs.x, label.x), std::min(glyphs.y, label.y)),
        fpVector2(std::max(glyphs.Right(), label.Right()), std::max(glyphs.Bottom(), label.Bottom())));
}

void Indicator::Draw(DrawContext& context)
{
    if (!m_placed || context.quadBatch == nullptr)
        return;
    QuadBatch& batch = *context.quadBatch;
    for (const IndicatorGlyph& glyph : m_glyphs)
        glyph.Draw(batch);
    if (!m_labelLayout)
        return;
    // Snapped for drawing only; GetLabelRect reports the unsnapped position, so the two can differ
    // by a fraction of a pixel.
    const fpVector2 position = SnapToPixel(GetLabelPosition());
    FontLayout::Draw(*m_labelLayout, batch, Color4::ToPackedPremultiplied(m_color),
                     ScaleAbout(m_labelLayout->GetOrigin(), m_scale, position + m_labelLayout->GetOrigin()));
}

void Indicator::SyncPositions()
{
    for (IndicatorGlyph& glyph : m_glyphs) {
        glyph.anchor = m_anchor;
        glyph.SyncTransform();
    }
}

void Indicator::RefreshSprites()
{
    for (IndicatorGlyph& glyph : m_glyphs)
        glyph.Refresh();
}

// Ignores whether the indicator was placed and leaves out the label. Sprites are refreshed first,
// which Draw leaves to a separate RefreshSprites call.
void Indicator::DrawGlyphs(QuadBatch& batch)
{
    for (IndicatorGlyph& glyph : m_glyphs) {
        glyph.Refresh();
        glyph.Draw(batch);
    }
}

void Indicator::SetPosition(const fpVector2& position)
{
    m_anchor = position;
    m_placed = true;
    SyncPositions();
}

void Indicator::SetColor(uint32_t color)
{
    // The lowest byte is the first component and the highest is alpha: 0x80FF0000 gives 0, 0, 1
    // and an alpha of 128 / 255, about 0.5.
    m_color = Color4(static_cast<float>(color & 0xFFu) / 255.0f, static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>((color >> 16) & 0xFFu) / 255.0f, static_cast<float>(color >> 24) / 255.0f);
    for (IndicatorGlyph& glyph : m_glyphs) {
        glyph.alpha = m_color.a;
        // A step of zero time applies the new alpha at once, without waiting for the next Update.
        glyph.Update(0.0f);
    }
}

} // namespace vek
