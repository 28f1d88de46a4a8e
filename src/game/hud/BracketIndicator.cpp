/*
 * Keeps a bracket and its glyph row together as one layout part. The owner calls Place with a
 * bar's end point and scale, which moves the node, scales the art and moves the glyphs. The glyph
 * indicator is not handled by the base item, so input, update and drawing are passed on to it
 * here, and PlaceIndicator copies the node's position and colour to it.
 */
#include "game/hud/BracketIndicator.h"

#include "engine/graphics/sprites/Sprite.h"
#include "engine/runtime/system/UpdateInfo.h"
#include "engine/ui/indicators/Indicator.h"
#include "engine/ui/menus/MenuItemDesc.h"

namespace vek {
namespace {

// Glyph rows: ending at the anchor for a mirrored bracket, starting at it otherwise.
constexpr int32_t kRowEndingAtAnchor = 3;
constexpr int32_t kRowStartingAtAnchor = 7;
// The bracket art is drawn at this share of the bar's scale.
constexpr float kArtScale = 0.7f;
// Multiplied by the art's scale in Place, unlike the mirrored shift and the glyph inset, which are
// fixed distances.
constexpr float kGapToBar = 32.0f;
constexpr float kMirroredShift = 100.0f;
constexpr float kGlyphInset = 7.0f;
constexpr float kDimmedAlpha = 0.4f;

} // namespace

BracketIndicator::BracketIndicator(MenuComponents* context, MenuItem* parent, const MenuItemDesc& desc,
                                   Sprite* node)
    : MenuItem(context, parent, desc, node, 0)
{
    m_bracketPanel = FindChild<Panel>("panel_bracket");
    // The sign picks the side; the value itself also multiplies the gap and the inset, so a node
    // scale other than 1 or -1 changes those distances.
    if (node != nullptr)
        m_mirror = node->scaleY;
    if (context != nullptr)
        m_indicator =
            std::make_shared<Indicator>(*context, desc.GetAttribute("action"), "",
                                        m_mirror < 0.0f ? kRowEndingAtAnchor : kRowStartingAtAnchor, 0);
}

BracketIndicator::~BracketIndicator() = default;

fpRect BracketIndicator::GetBounds() const
{
    return m_indicator ? m_indicator->GetBounds() : fpRect();
}

void BracketIndicator::Place(const fpVector2& point, float scale)
{
    const float k = kArtScale * scale;
    // At scale 1 the art scale is 0.7 and the gap 22.4. For a bar ending at x 500, the bracket's
    // left is 522.4, or 377.6 when mirrored by -1, as 477.6 less the shift of 100.
    const float left = point.x + k * kGapToBar * m_mirror;
    const fpRect& rect = GetRect();
    SetRect(fpRect(m_mirror < 0.0f ? left - kMirroredShift : left, point.y - rect.height * 0.5f, rect.width,
                   rect.height));
    if (m_bracketPanel != nullptr && m_bracketPanel->GetLayoutNode() != nullptr) {
        Sprite& art = *m_bracketPanel->GetLayoutNode();
        // The sprite is marked dirty only on a real change, so placing the bracket each frame at
        // one scale costs no rebuild.
        if (art.imageScale.x != k || art.imageScale.y != k) {
            art.imageScale = fpVector2(k, k);
            art.dirty = true;
        }
    }
    if (m_indicator)
        m_indicator->SetScale(k);
    // A zero time step moves the glyphs along at once without advancing their animation.
    PlaceIndicator(0.0f);
}

void BracketIndicator::SetDimmed(bool dimmed)
{
    Sprite* node = GetLayoutNode();
    if (node == nullptr)
        return;
    Color4 color = node->color;
    color.a = dimmed ? kDimmedAlpha : 1.0f;
    node->SetColor(color);
}

bool BracketIndicator::HandleInput(UserInput& input)
{
    // The glyphs see the input only if the base item has not consumed it.
    if (!MenuItem::HandleInput(input) && m_indicator)
        m_indicator->OnInputDeviceChanged(input);
    return false;
}

void BracketIndicator::Update(const UpdateInfo& info)
{
    MenuItem::Update(info);
    // Runs after the base update so that the glyphs take the node's newest place and colour.
    PlaceIndicator(info.dt);
}

void BracketIndicator::Draw(DrawContext& context)
{
    MenuItem::Draw(context);
    // The indicator is drawn by hand, so the hidden flag has to be checked here too.
    if (m_indicator && !hidden)
        m_indicator->Draw(context);
}

void BracketIndicator::PlaceIndicator(float dt)
{
    Sprite* node = GetLayoutNode();
    if (!m_indicator || node == nullptr)
        return;
    const fpRect& rect = GetScreenRect();
    // The row is anchored 7 pixels inside one edge: for a box from x 100 to 140, at 107 with the
    // glyphs running right, or at 133 with them ending there when mirrored.
    m_indicator->SetPosition(
        fpVector2((m_mirror < 0.0f ? rect.x + rect.width : rect.x) + kGlyphInset * m_mirror,
                  rect.y + rect.height * 0.5f));
    m_indicator->SetColor(node->worldColor);
    m_indicator->Update(dt);
}

} // namespace vek
