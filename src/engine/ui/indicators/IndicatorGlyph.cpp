/*
 * Shows one input as a glyph: a sprite from the button set if it has one, otherwise a key cap made
 * of a frame and the input's display name. The constructor picks the form and measures it; for a
 * key cap, Draw multiplies that size by the scale. Sprites take position, scale and alpha in
 * Update, while key caps read them afresh in Draw, so a moved sprite needs Update or SyncTransform
 * first.
 */
#include "engine/ui/indicators/IndicatorGlyph.h"

#include "engine/foundation/color/Color4.h"
#include "engine/foundation/math/Polygon.h"
#include "engine/graphics/textures/Frame.h"
#include "engine/graphics/batches/QuadBatch.h"
#include "engine/graphics/sprites/SpriteManager.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/runtime/assets/AssetHandler.h"
#include "engine/runtime/input/IInputHandler.h"
#include "engine/ui/indicators/IndicatorTransform.h"
#include "engine/ui/menus/MenuComponents.h"
#include "engine/ui/menus/MenuItemDesc.h"

namespace vek {
namespace {

const fpRect kTextBox(0.0f, 0.0f, 200.0f, 200.0f);

} // namespace

IndicatorGlyph::IndicatorGlyph(const MenuComponents& context, const std::string& name,
                               const SpriteManager* buttonSet, const Font* font)
{
    if (buttonSet != nullptr && buttonSet->HasSprite(name)) {
        sprite = buttonSet->CreateSprite(name);
        sprite->Reset();
    } else if (font != nullptr && context.assetHandler != nullptr) {
        // Only a key cap draws the frame.
        keyFrame = std::make_shared<Frame>(*context.assetHandler, kKeyFrameName, fpRect(), ColorWhite());
        frameBorder = fpVector2(keyFrame->GetLeftBorder() + keyFrame->GetRightBorder(),
                                keyFrame->GetTopBorder() + keyFrame->GetBottomBorder());
        std::string label;
        // Without an input handler the label stays empty, and the cap is laid out around no text.
        if (context.inputHandler != nullptr)
            context.inputHandler->GetInputDisplayName(name, label);
        text = LayoutTextLine(*context.assetHandler, *font, label, kTextBox, kAlignNorthWest);
    }
    ComputeSize();
}

IndicatorGlyph IndicatorGlyph::MakePlus(const SpriteManager& buttonSet)
{
    IndicatorGlyph plus;
    plus.sprite = buttonSet.CreateSprite(kPlusSprite);
    if (plus.sprite) {
        plus.sprite->Reset();
        plus.ComputeSize();
        // Only the measured size is multiplied; the scale the sprite is drawn at is untouched.
        plus.size = plus.size * kPlusGrowth;
    }
    return plus;
}

bool IndicatorGlyph::FindBoundsShape()
{
    std::vector<fpVector2> points;
    if (!sprite->GetShapePoints("bounds", points, false, true) &&
        !sprite->GetTypedShapePoints(points, false, true))
        return false;
    // An existing polygon is refilled in place, so holders of the shared pointer see the new
    // shape.
    if (bounds)
        bounds->SetPoints(std::move(points));
    else
        bounds = std::make_shared<Polygon>(std::move(points));
    return true;
}

void IndicatorGlyph::ComputeSize()
{
    // Stays zero when there is neither a shape, a marked child nor a text.
    size = fpVector2();
    if (sprite) {
        if (FindBoundsShape()) {
            const fpRect box = bounds->GetBounds();
            size = fpVector2(box.width, box.height);
        } else if (const Sprite* marked = sprite->FindActiveMarkedChild()) {
            size = marked->GetImage().GetNaturalSize();
        }
    } else if (text) {
        size = fpVector2(text->GetWidth(), text->GetHeight()) + frameBorder;
    }
}

void IndicatorGlyph::SyncTransform()
{
    if (!sprite)
        return;
    const fpVector2 position = anchor + offset;
    const fpVector2 rootScale(scale, scale);
    if (position == sprite->GetPosition() && rootScale == sprite->GetRootScale())
        return;
    sprite->SetPosition(position);
    sprite->SetRootScale(rootScale);
    sprite->dirty = true;
}

void IndicatorGlyph::Update(float dt)
{
    if (!sprite)
        return;
    SyncTransform();
    if (sprite->color.a != alpha) {
        sprite->SetColor(Color4(1.0f, 1.0f, 1.0f, alpha));
        sprite->dirty = true;
    }
    sprite->Update(dt);
}

void IndicatorGlyph::Refresh()
{
    if (sprite)
        sprite->Update(0.0f);
}

void IndicatorGlyph::Draw(QuadBatch& batch) const
{
    if (sprite) {
        sprite->Draw(batch);
        return;
    }
    if (!text)
        return;
    const uint32_t keyColor = Color4::ToPackedPremultiplied(Color4(1.0f, 1.0f, 1.0f, alpha));
    const fpVector2 centre = anchor + offset;
    if (keyFrame) {
        // The scaled text sits in the content area; the borders keep their size around it.
        const fpVector2 content(size.x * scale - frameBorder.x, size.y * scale - frameBorder.y);
        // With text 40 wide, borders 4 and 6 and scale 2, size.x is 50 and content.x is 100 - 10 =
        // 90; the frame starts at centre.x - 45 - 4 and is 100 wide. The centre is thus that of
        // the content, not of the frame, when opposite borders differ.
        keyFrame->rect = fpRect(centre.x - content.x * 0.5f - keyFrame->GetLeftBorder(),
                                centre.y - content.y * 0.5f - keyFrame->GetTopBorder(),
                                content.x + frameBorder.x, content.y + frameBorder.y);
        keyFrame->color = keyColor;
        keyFrame->DrawToBatch(batch);
    }
    const fpVector2 half(text->GetWidth() * 0.5f, text->GetHeight() * 0.5f);
    // The pivot is the middle of the laid-out text, half its size from its origin, so the text
    // grows evenly around the same centre as the content area.
    FontLayout::Draw(*text, batch, keyColor, ScaleAbout(text->GetOrigin() + half, scale, centre));
}

} // namespace vek
