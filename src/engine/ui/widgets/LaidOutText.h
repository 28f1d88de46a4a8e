#pragma once

namespace vek {

class FontLayout;
class MenuItem;
struct DrawContext;
struct fpMatrix4;

// Draws a text widget's layout, when it has one, tinted by the widget's "bounds" colour.
void DrawLaidOutText(const MenuItem& item, const FontLayout* layout, const fpMatrix4& transform,
                     DrawContext& context);

} // namespace vek
